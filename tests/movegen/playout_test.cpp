// Random legal games from a fixed seed: at every position both generators
// are checked against each other and every legal move is made and taken
// back, so castling, en passant and promotions turn up in numbers no
// hand-built case reaches.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "boardcheck.h"
#include "movetools.h"
#include "testutil.h"

namespace tchess::testing {
namespace {

using record = std::tuple<int, int, int, int, int, int, int, int>;

std::multiset<record> records(const movelist& ml, bool capturesonly) {
    std::multiset<record> out;
    for (int i = 0; i <= ml.last; i++) {
        const move& m = ml.moves[i];
        if (capturesonly && m.captured <= 0) continue;
        out.insert({m.piece, m.index, m.from, m.to, m.captured, m.capindex, m.special, m.score});
    }
    return out;
}

// The list as the single-piece generators give it, each candidate tried by
// making it and testing the king: the whole-side generator must give the
// same moves in the same order, whatever trials it leaves out.
movelist fulltrial(int side) {
    movelist ml;
    for (int k = 0; k < 16; k++) {
        const int sq = piecetable[side][k];
        if (sq < 0) continue;
        switch (board.squares[sq].piece) {
        case pawn:
            pawnmoves(side, ml, sq);
            break;
        case knight:
            knightmoves(side, ml, sq);
            break;
        case bishop:
            bishopmoves(side, ml, sq);
            break;
        case rook:
            rookmoves(side, ml, sq);
            break;
        case queen:
            bishopmoves(side, ml, sq);
            rookmoves(side, ml, sq);
            break;
        case king:
            kingmoves(side, ml, sq);
            break;
        }
    }
    sortcaptures(ml);
    return ml;
}

::testing::AssertionResult samelist(const movelist& a, const movelist& b) {
    if (a.last != b.last)
        return ::testing::AssertionFailure() << a.last + 1 << " moves vs " << b.last + 1;
    for (int i = 0; i <= a.last; i++)
        if (std::memcmp(&a.moves[i], &b.moves[i], sizeof(move)) != 0)
            return ::testing::AssertionFailure()
                   << movename(a.moves[i]) << " vs " << movename(b.moves[i]) << " at " << i;
    return ::testing::AssertionSuccess();
}

// Everything one position must satisfy; fails the test at the first fault.
void checkposition(int side, const movelist& ml) {
    const snapshot before = snapshot::take();
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i <= ml.last; i++) {
        const move& m = ml.moves[i];
        SCOPED_TRACE(movename(m));
        const square& p = board.squares[m.from];
        ASSERT_TRUE(p.color == side && p.piece == m.piece && p.index == m.index);
        ASSERT_EQ(static_cast<uint32_t>(m.score), movehist[sq64(m.to)][sq64(m.from)]);
        ASSERT_TRUE(seen.insert({m.from * 128 + m.to, m.special}).second) << "listed twice";

        const boardflags saved = board.flags;
        playmove(side, m);
        ASSERT_TRUE(consistent());
        ASSERT_EQ(incheck(side, piecetable[side][0]), 0) << "leaves its own king attacked";
        unplaymove(side, m);
        board.flags = saved;
        ASSERT_TRUE(same(snapshot::take(), before));
    }

    ASSERT_TRUE(samelist(ml, fulltrial(side)));
    ASSERT_EQ(countmoves(side), ml.last + 1);
    ASSERT_TRUE(same(snapshot::take(), before)) << "after countmoves";
    inlined::kingwatch w;
    inlined::watchking(side, w);
    ASSERT_EQ(w.checked, incheck(side, piecetable[side][0]));

    movelist caps;
    gencaptures(side, caps);
    ASSERT_TRUE(same(snapshot::take(), before)) << "after gencaptures";
    ASSERT_TRUE(inorder(caps));
    for (int i = 0; i <= caps.last; i++) ASSERT_NE(caps.moves[i].captured, king);
    ASSERT_EQ(records(caps, false), records(ml, true));
}

TEST(Playout, ThousandsOfRandomPositions) {
    const char* starts[] = {
        nullptr, // the initial position from initboard
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 0 1",
        "8/PPP4k/8/8/8/8/4Kppp/8 w - - 0 1",                         // promotions on both sides
        "4k3/1p1p1p1p/8/P1P1P1P1/1p1p1p1p/8/P1P1P1P1/4K3 w - - 0 1", // en passant for both
    };
    std::mt19937 rng(20240917);
    int positions = 0, castlings = 0, enpassants = 0, promotions = 0; // listed
    for (int game = 0; positions < 4000; game++) {
        const char* fen = starts[game % std::size(starts)];
        int side = white;
        if (fen)
            side = setup(fen);
        else
            freshgame();
        ASSERT_NE(side, 0);
        // Uneven history counts, so the second key of the order is tested too.
        for (auto& row : movehist)
            for (uint32_t& h : row) h = rng() % 8;

        for (int ply = 0; ply < 150; ply++, positions++) {
            const snapshot before = snapshot::take();
            movelist ml;
            genmoves(side, ml);
            ASSERT_TRUE(same(snapshot::take(), before)) << "after genmoves";
            ASSERT_TRUE(inorder(ml));
            checkposition(side, ml);
            if (HasFatalFailure()) {
                ADD_FAILURE() << "game " << game << " ply " << ply;
                return;
            }
            if (ml.last < 0) break;
            // Half the time a castling, en passant, promotion or double step
            // when there is one: a uniform choice rarely plays them.
            auto special = [](const move& m) {
                const int d = m.to > m.from ? m.to - m.from : m.from - m.to;
                return m.special != 0 || (m.piece == king && d == 2) ||
                       (m.piece == pawn && d == 32);
            };
            std::vector<move> specials;
            for (int i = 0; i <= ml.last; i++)
                if (special(ml.moves[i])) specials.push_back(ml.moves[i]);
            const move m = !specials.empty() && rng() % 2 ? specials[rng() % specials.size()]
                                                          : ml.moves[rng() % (ml.last + 1)];
            for (const move& t : specials) {
                castlings += t.piece == king;
                enpassants += t.special == -1;
                promotions += t.special > 0;
            }
            playmove(side, m);
            side = opponent[side];
        }
    }
    // Each special move listed above was made and taken back: enough of
    // them must have come up for the games to have tested them.
    EXPECT_GT(castlings, 25);
    EXPECT_GT(enpassants, 25);
    EXPECT_GT(promotions, 25);
}

} // namespace
} // namespace tchess::testing
