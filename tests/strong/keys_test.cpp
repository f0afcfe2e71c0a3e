// The 64-bit keys: the key kept move by move equals the key computed from
// scratch along long random playouts from positions with every kind of
// move, and the game's keys before the search's root are read back from
// its records, so that a repetition of the game counts in the search.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "position/zobrist.h"
#include "strong/searcher.h"
#include "strong/value.h"
#include "strongutil.h"

namespace tchess::testing {
namespace {

const char* starts[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
};

uint64_t nextrand(uint64_t& state) {
    return zobrist::splitmix(state);
}

TEST(StrongKeys, IncrementalKeyMatchesTheKeyFromScratch) {
    uint64_t seed = 7;
    for (const char* fen : starts) {
        for (int game = 0; game < 20; game++) {
            int side = setup(fen);
            uint64_t key = zobristkey(side);
            std::set<int> kinds;
            for (int ply = 0; ply < 120; ply++) {
                movelist ml;
                genmoves(side, ml);
                if (ml.last < 0) break;
                const move m = ml.moves[nextrand(seed) % (ml.last + 1)];
                kinds.insert(m.special);
                const boardflags before = board.flags;
                playmove(side, m);
                key = zobristafter(key, side, m, before);
                side = opponent[side];
                ASSERT_EQ(key, zobristkey(side)) << fen << " after " << movestring(m);
            }
        }
    }
}

TEST(StrongKeys, SideToMoveAndRightsAreInTheKey) {
    int side = setup("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    const uint64_t both = zobristkey(side);
    EXPECT_NE(both, zobristkey(opponent[side]));
    side = setup("r3k2r/8/8/8/8/8/8/R3K2R w Kkq - 0 1");
    EXPECT_NE(both, zobristkey(side));
    side = setup("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    const uint64_t withep = zobristkey(side);
    side = setup("4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1");
    EXPECT_NE(withep, zobristkey(side));
}

TEST(StrongKeys, GameRecordsGiveTheKeysBeforeTheRoot) {
    int side = setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    std::vector<uint64_t> seen;
    int s = side;
    for (const char* text : {"e2e4", "e7e5", "g1f3", "b8c6", "f3g1", "c6b8", "g1f3"}) {
        seen.push_back(zobristkey(s));
        s = playline(s, {text});
    }
    seen.push_back(zobristkey(s));
    auto searcher = std::make_unique<strong::searcher>();
    const boardtype before = board;
    searcher->loadgame(s);
    EXPECT_EQ(std::memcmp(&before, &board, sizeof board), 0) << "the board changed";
    const int root = board.flags.ply;
    // From the last pawn move (e7e5, ply 2) on, every position is known.
    for (int p = board.flags.irrevply; p <= root; p++) EXPECT_EQ(searcher->keys[p], seen[p]) << p;
    EXPECT_EQ(board.flags.irrevply, 2);
}

TEST(StrongKeys, SearchScoresTheGamesThirdRepetitionAsADraw) {
    // A queen down, White can only hope to repeat: the knight's move
    // brings back the position after its first move of the game.
    const char* fen = "k7/8/8/8/8/8/q7/6KN w - - 0 1";
    strongnewgame();
    int side = setup(fen);
    EXPECT_LT(strongsearch(side, 8), -500) << "no history, no draw";

    // Once before is no draw: Black need not go back to it.
    strongnewgame();
    side = setup(fen);
    side = playline(side, {"h1g3", "a8b8", "g3h1", "b8a8"});
    EXPECT_LT(strongsearch(side, 8), -500) << "a position the game met once is no draw";

    // Twice before, the knight's move is the third time: a draw.
    strongnewgame();
    side = setup(fen);
    side = playline(side, {"h1g3", "a8b8", "g3h1", "b8a8", "h1g3", "a8b8", "g3h1", "b8a8"});
    EXPECT_EQ(strongsearch(side, 8), 0);
    EXPECT_EQ(movestring(bmove), "h1g3");
}

} // namespace
} // namespace tchess::testing
