// The initial position as initboard lays it out, and the keys over it.
#include <gtest/gtest.h>

#include <set>

#include "boardcheck.h"
#include "movetext.h"
#include "testutil.h"

namespace tchess::testing {
namespace {

// The piece lists of the initial position; both colours use the same index.
struct homeentry {
    int index;
    int type;
    const char* whitesq;
    const char* blacksq;
};
constexpr homeentry home[16] = {
    {0, king, "e1", "e8"},   {1, queen, "d1", "d8"},  {2, rook, "a1", "a8"},
    {3, rook, "h1", "h8"},   {4, bishop, "c1", "c8"}, {5, bishop, "f1", "f8"},
    {6, knight, "b1", "b8"}, {7, knight, "g1", "g8"}, {8, pawn, "a2", "a7"},
    {9, pawn, "b2", "b7"},   {10, pawn, "c2", "c7"},  {11, pawn, "d2", "d7"},
    {12, pawn, "e2", "e7"},  {13, pawn, "f2", "f7"},  {14, pawn, "g2", "g7"},
    {15, pawn, "h2", "h7"},
};

TEST(InitBoard, PieceListsAndSquaresFollowTheHomeLayout) {
    freshgame();
    for (const homeentry& e : home) {
        for (int c : {white, black}) {
            const int s = squareat(c == white ? e.whitesq : e.blacksq);
            SCOPED_TRACE(sqname(s));
            EXPECT_EQ(piecetable[c][e.index], s);
            EXPECT_EQ(board.squares[s].piece, e.type);
            EXPECT_EQ(board.squares[s].index, e.index);
            EXPECT_EQ(board.squares[s].color, c);
        }
    }
}

TEST(InitBoard, MiddleRanksAndOffBoardRecordsAreEmpty) {
    freshgame();
    for (int s = 0; s < 128; s++) {
        const bool middle = !(s & 0x88) && (s >> 4) >= 2 && (s >> 4) <= 5;
        if (!middle && !(s & 0x88)) continue;
        const square& q = board.squares[s];
        EXPECT_TRUE(q.piece == 0 && q.index == -1 && q.color == 0) << "record " << s;
    }
}

TEST(InitBoard, HeaderPawnCountsAndConstantRecords) {
    freshgame();
    const boardflags& f = board.flags;
    for (int c : {white, black}) {
        EXPECT_EQ(f.kcastle[c], 1);
        EXPECT_EQ(f.qcastle[c], 1);
        EXPECT_EQ(f.material[c], 3900);
        for (int file = 0; file < 8; file++) EXPECT_EQ(pawnfield[c][file], 1);
    }
    EXPECT_EQ(f.epsquare, -1);
    // The initial position is the first occurrence of the repetition window
    // and the start of the fifty-move count.
    EXPECT_EQ(f.irrevply, 0);
    EXPECT_EQ(flaglist[0].hashkey[0], f.hashkey[0]);
    EXPECT_EQ(flaglist[0].hashkey[1], f.hashkey[1]);
    EXPECT_EQ(flaglist[0].ply, 0);
    EXPECT_EQ(gamestate, 0);
    EXPECT_TRUE(emptysquare.piece == 0 && emptysquare.index == -1 && emptysquare.color == 0);
    EXPECT_TRUE(nocapture.captured == 0 && nocapture.capindex == -1);
    const move none{0, 0, -1, -1, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&emptymove, &none, sizeof none), 0);
    EXPECT_TRUE(consistent(false));
}

TEST(InitBoard, KeyTablesHoldFifteenBitValuesOnTheBoardOnly) {
    freshgame();
    std::set<int32_t> seen;
    for (int j = 0; j < 2; j++)
        for (int r = 0; r < 16; r++)
            for (int s = 0; s < 128; s++) {
                const int32_t v = transtindex[j][r][s];
                if (r >= 14 || (s & 0x88)) {
                    EXPECT_EQ(v, 0) << j << "," << r << "," << s;
                } else {
                    EXPECT_TRUE(v >= 0 && v <= 32767) << j << "," << r << "," << s;
                    seen.insert(v);
                }
            }
    // 1792 draws from 32768 values: a filler that repeats itself shows here.
    EXPECT_GT(seen.size(), 1600u);
}

TEST(InitBoard, KeysAreTheSumOverTheSquares) {
    for (unsigned seed : {1u, 12345u, 4000000000u}) {
        freshgame(seed);
        int32_t key[2], engine[2];
        sumkeys(key);
        computekeys(engine);
        for (int j = 0; j < 2; j++) {
            EXPECT_EQ(board.flags.hashkey[j], key[j]) << "seed " << seed;
            EXPECT_EQ(engine[j], key[j]) << "seed " << seed;
            EXPECT_TRUE(key[j] >= 0 && key[j] <= 1999999);
        }
    }
}

TEST(InitBoard, AgainAfterMovesKeepsOnlyPlyAndSquareScore) {
    freshgame();
    const snapshot start = snapshot::take();
    // A capture, a queen move and a king move: material, pawn counts, keys,
    // rights and the piece lists all move away from the start.
    for (const char* text : {"e2e4", "d7d5", "e4d5", "d8d5", "e1e2"})
        playmove(board.squares[squareat(text)].color, parsemove(text));
    board.flags.squarescore[1] = 17;
    board.flags.squarescore[2] = -9;
    gamestate = 2;
    initboard();

    snapshot expected = start;
    expected.flags.ply = 5;
    expected.flags.squarescore[1] = 17;
    expected.flags.squarescore[2] = -9;
    EXPECT_TRUE(same(snapshot::take(), expected));
    EXPECT_EQ(gamestate, 0);
}

// Key tables whose sums lie within a few hundred of 2,000,000: the keys
// of the start and of every later position must come out of the reduction
// by the remainder, whichever side of the boundary the sum falls.
TEST(InitBoard, KeysWrapAtTwoMillion) {
    freshgame();
    for (int j = 0; j < 2; j++)
        for (int r = 0; r < 14; r++)
            for (int s = 0; s < 128; s++)
                if (!(s & 0x88)) transtindex[j][r][s] = 31250 + (r * 7 + s * (13 + j)) % 21 - 10;
    initboard();
    ASSERT_TRUE(consistent(false));
    bool low = false, high = false;
    for (const char* text : {"e2e4", "d7d5", "e4d5", "d8d5", "b1c3", "d5a5", "d2d4", "c7c6", "g1f3",
                             "c8g4", "f1e2", "e7e6", "e1g1", "b8d7", "c1f4", "e8c8"}) {
        playmove(board.squares[squareat(text)].color, parsemove(text));
        ASSERT_TRUE(consistent()) << text;
        low |= board.flags.hashkey[0] < 1000;
        high |= board.flags.hashkey[0] > 1999000;
    }
    EXPECT_TRUE(low && high) << "the sums never crossed 2,000,000";
}

// With the sanitizers on, a record written past flaglist stops the test.
TEST(PlayMove, RecordsNoHeaderPastTheLastPly) {
    freshgame();
    board.flags.ply = maxplies - 2;
    playmove(white, parsemove("e2e4"));
    EXPECT_TRUE(sameflags(flaglist[maxplies - 1], board.flags));
    playmove(black, parsemove("e7e5"));
    EXPECT_EQ(board.flags.ply, maxplies);
}

} // namespace
} // namespace tchess::testing
