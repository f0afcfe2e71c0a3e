// The FEN loader: piece-list layout, material, castling rights, the en
// passant square, the move counters, and rejection of malformed text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "boardcheck.h"
#include "movetext.h"
#include "testutil.h"
#include "textname.h"

namespace tchess::testing {
namespace {

constexpr const char* startfen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The slot rules of the piece lists: king 0, queen 1, rooks 2 and 3,
// bishops 4 and 5, knights 6 and 7, pawn of file f at 8 + f, as far as a
// side has such pieces; anything more sits in some other free slot.
::testing::AssertionResult laidout(int c) {
    const int32_t* t = piecetable[c];
    auto type = [&](int slot) { return t[slot] < 0 ? 0 : board.squares[t[slot]].piece; };
    int count[7] = {}, pawnfiles[8] = {};
    for (int s = 0; s < 128; s++) {
        const square& q = board.squares[s];
        if ((s & 0x88) || q.color != c) continue;
        count[q.piece]++;
        if (q.piece == pawn) pawnfiles[s & 7]++;
    }
    auto slotsholding = [&](int piece, int a, int b) {
        return (type(a) == piece) + (type(b) == piece);
    };
    if (type(0) != king) return ::testing::AssertionFailure() << "slot 0 is not the king";
    if (count[queen] && type(1) != queen) return ::testing::AssertionFailure() << "no queen at 1";
    if (slotsholding(rook, 2, 3) != std::min(count[rook], 2))
        return ::testing::AssertionFailure() << "rooks not at 2 and 3";
    if (slotsholding(knight, 6, 7) != std::min(count[knight], 2))
        return ::testing::AssertionFailure() << "knights not at 6 and 7";
    if (slotsholding(bishop, 4, 5) < std::min(count[bishop], 1))
        return ::testing::AssertionFailure() << "no bishop at 4 or 5";
    for (int file = 0; file < 8; file++)
        if (pawnfiles[file] && (type(8 + file) != pawn || (t[8 + file] & 7) != file))
            return ::testing::AssertionFailure()
                   << "no pawn of file " << file << " at " << 8 + file;
    return ::testing::AssertionSuccess();
}

class FenLayout : public ::testing::TestWithParam<const char*> {};

TEST_P(FenLayout, PiecesTakeTheirSlotsAndTheKeysAndCountsAreExact) {
    ASSERT_NE(setup(GetParam()), 0);
    EXPECT_TRUE(consistent(false));
    EXPECT_TRUE(sameflags(flaglist[board.flags.ply], board.flags));
    EXPECT_TRUE(laidout(white));
    EXPECT_TRUE(laidout(black));
}

INSTANTIATE_TEST_SUITE_P(
    Positions, FenLayout,
    ::testing::Values(startfen, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
                      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
                      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
                      // fifteen queens: the king still takes slot 0, though last on its rank
                      "k7/8/8/8/8/8/QQQQQQQQ/QQQQQQQK b - - 0 1", "4k3/8/8/8/8/P7/P7/4K3 w - - 0 1",
                      "4k3/8/8/8/8/8/8/RRRRK3 w - - 0 1", "4k3/8/8/8/8/8/8/B1B1K3 w - - 0 1",
                      "4k3/8/8/8/8/8/8/4K3 w - - 0 1"),
    textname);

TEST(LoadFen, MaterialIsThePieceValuesLessForty) {
    const struct {
        const char* fen;
        int white, black;
    } cases[] = {
        {startfen, 3900, 3900},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", -40, -40},
        {"r3k3/8/8/8/8/8/8/4KB2 w - - 0 1", 280, 460},
        {"4k3/8/8/8/8/8/8/QQ2K3 w - - 0 1", 1760, -40},
    };
    for (const auto& c : cases) {
        ASSERT_NE(setup(c.fen), 0);
        EXPECT_EQ(board.flags.material[white], c.white) << c.fen;
        EXPECT_EQ(board.flags.material[black], c.black) << c.fen;
    }
}

TEST(LoadFen, StartTextGivesTheInitialPosition) {
    freshgame();
    const snapshot start = snapshot::take();
    ASSERT_EQ(loadfen(startfen), white);
    for (int s = 0; s < 128; s++) {
        EXPECT_EQ(board.squares[s].piece, start.squares[s].piece) << sqname(s);
        EXPECT_EQ(board.squares[s].color, start.squares[s].color) << sqname(s);
    }
    EXPECT_EQ(std::memcmp(pawnfield, start.pawns, sizeof start.pawns), 0);
    const boardflags& f = board.flags;
    for (int c = 0; c < 3; c++) {
        EXPECT_EQ(f.kcastle[c], start.flags.kcastle[c]);
        EXPECT_EQ(f.qcastle[c], start.flags.qcastle[c]);
        EXPECT_EQ(f.material[c], start.flags.material[c]);
    }
    EXPECT_EQ(f.epsquare, -1);
    EXPECT_EQ(f.hashkey[0], start.flags.hashkey[0]);
    EXPECT_EQ(f.hashkey[1], start.flags.hashkey[1]);
}

// The piece-list table of the initial position gives black's c8 bishop
// index 4 and f8 index 5, as white's c1 and f1; the loader sorts bishops by
// square colour, which swaps black's two.
TEST(LoadFen, StartTextGivesTheInitialPieceLists) {
    freshgame();
    const snapshot start = snapshot::take();
    ASSERT_EQ(loadfen(startfen), white);
    EXPECT_EQ(std::memcmp(piecetable, start.table, sizeof start.table), 0)
        << "black c8 bishop at index " << board.squares[squareat("c8")].index;
    for (int s = 0; s < 128; s++)
        EXPECT_EQ(board.squares[s].index, start.squares[s].index) << sqname(s);
}

// K and Q name the outermost rook of the wing (X-FEN), so a king off the
// e-file castles as in Chess960; a right with no king on its rank, or no
// rook of its colour on that wing, is dropped.
TEST(LoadFen, CastlingRightsOnlyWhereKingAndRookStandOnTheBackRank) {
    const struct {
        const char* fen;
        int k1, q1, k2, q2;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 1, 1, 1, 1},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", 1, 0, 0, 1},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", 0, 0, 0, 0},
        {"r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1", 1, 0, 0, 1},
        {"r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1", 1, 1, 1, 1},
        {"r3k2r/8/8/8/8/8/4K3/R6R w KQkq - 0 1", 0, 0, 1, 1},
        {"r3k2r/8/8/8/8/8/8/R6K w KQkq - 0 1", 0, 1, 1, 1},
        {"1r2k1r1/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 1, 1, 1, 1},
        {"1r2kr2/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 1, 1, 1, 1},
        {"4k3/4r3/8/8/8/8/8/R3K2R w KQkq - 0 1", 1, 1, 0, 0},
        {"r2k3r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", 1, 1, 1, 1},
        {"r6r/3k4/8/8/8/8/8/R3K2R b KQkq - 0 1", 1, 1, 0, 0},
        // the corners hold black pieces, not white rooks
        {"4k3/8/8/8/8/8/8/r3K2b w KQ - 0 1", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ASSERT_NE(setup(c.fen), 0);
        const boardflags& f = board.flags;
        EXPECT_EQ(f.kcastle[white], c.k1) << c.fen;
        EXPECT_EQ(f.qcastle[white], c.q1) << c.fen;
        EXPECT_EQ(f.kcastle[black], c.k2) << c.fen;
        EXPECT_EQ(f.qcastle[black], c.q2) << c.fen;
    }
}

// The rook a right belongs to, by file letter (Shredder-FEN) or by K and Q
// (the outermost rook of the wing, X-FEN), and the text written back: K
// and Q wherever they name the right's rook, its file where they would not.
TEST(LoadFen, CastlingRightsNameTheirRooksAndAreWrittenBack) {
    const struct {
        const char* fen;
        const char* rooks; // white king's side, queen's side, black's: "--" for no right
        const char* written;
    } cases[] = {
        {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", "h1f1h8f8",
         "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq - 2 9"},
        {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq - 2 9", "h1f1h8f8",
         "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq - 2 9"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1", "h1a1h8a8",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        // two rooks on one wing: Q is the outer one, a file letter either
        {"4k3/8/8/8/8/8/8/1RR1K3 w Q - 0 1", "--b1----", "4k3/8/8/8/8/8/8/1RR1K3 w Q - 0 1"},
        {"4k3/8/8/8/8/8/8/1RR1K3 w C - 0 1", "--c1----", "4k3/8/8/8/8/8/8/1RR1K3 w C - 0 1"},
        {"4k3/8/8/8/8/8/8/1RR1K3 w B - 0 1", "--b1----", "4k3/8/8/8/8/8/8/1RR1K3 w Q - 0 1"},
        {"1r2k1rr/8/8/8/8/8/8/4K3 b g - 0 1", "----g8--", "1r2k1rr/8/8/8/8/8/8/4K3 b g - 0 1"},
        // a file letter naming no rook of that colour, or the king's own file
        {"1r2k1rr/8/8/8/8/8/8/4K3 b ae - 0 1", "--------", "1r2k1rr/8/8/8/8/8/8/4K3 b - - 0 1"},
        // the king on the b-file castles to the c-file, on the g-file to g
        {"1k5r/8/8/8/8/8/8/R5K1 w Qk - 0 1", "--a1h8--", "1k5r/8/8/8/8/8/8/R5K1 w Qk - 0 1"},
    };
    for (const auto& c : cases) {
        const int side = setup(c.fen);
        ASSERT_NE(side, 0) << c.fen;
        const boardflags& f = board.flags;
        const int32_t* held[4] = {&f.kcastle[white], &f.qcastle[white], &f.kcastle[black],
                                  &f.qcastle[black]};
        for (int i = 0; i < 4; i++) {
            const std::string want(c.rooks + 2 * i, 2);
            EXPECT_EQ(*held[i] != 0, want != "--") << c.fen << " right " << i;
            if (want != "--") {
                EXPECT_EQ(sqname(castlerook[i < 2 ? white : black][i % 2]), want) << c.fen;
            }
        }
        char text[100];
        writefen(side, text, sizeof text);
        EXPECT_STREQ(text, c.written) << c.fen;
    }
}

TEST(LoadFen, EnPassantSquareIsThePawnsOwnSquare) {
    const struct {
        const char* fen;
        const char* pawn; // nullptr: none
    } cases[] = {
        {"rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3", "d5"},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "e4"},
        {"rnbqkbnr/pppppppp/8/8/P7/8/1PPPPPPP/RNBQKBNR b KQkq a3 0 1", "a4"},
        {"rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 3", nullptr},
    };
    for (const auto& c : cases) {
        ASSERT_NE(setup(c.fen), 0);
        EXPECT_EQ(board.flags.epsquare, c.pawn ? squareat(c.pawn) : -1) << c.fen;
    }
}

// A square with no pawn of the side that moved behind it would let a pawn
// take whatever stands there "en passant": refused or dropped, never kept.
TEST(LoadFen, EnPassantSquareWithoutItsPawnIsNeverKept) {
    for (const char* fen : {"rnbqkbnr/pppppppp/8/8/4N3/8/PPPPPPPP/R1BQKBNR b KQkq e3 0 1",
                            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq e3 0 1",
                            "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e6 0 1",
                            "rnbqkbnr/pppp1ppp/8/8/4p3/8/PPPPPPPP/RNBQKBNR b KQkq e3 0 1",
                            "4k3/8/8/8/4P3/8/4P3/4K3 b - e3 0 1",    // e2 not left
                            "4k3/8/8/8/4P3/4N3/8/4K3 b - e3 0 1"}) { // e3 not crossed
        freshgame();
        if (loadfen(fen)) { EXPECT_EQ(board.flags.epsquare, -1) << fen; }
    }
}

TEST(LoadFen, PlyAndIrrevplyComeFromTheCounters) {
    const struct {
        const char* fen;
        int ply, irrevply;
    } cases[] = {
        {startfen, 0, 0},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 1, 1},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 14, 13},
        {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 18, 18},
        {"4k3/8/8/8/8/8/8/4K3 b - - 37 60", 119, 82},
        // A clock the move number leaves no room for is kept: the game is
        // taken to have begun that many plies back.
        {"4k3/8/8/8/8/8/8/4K2R w - - 99 40", 100, 1},
        {"4k3/8/8/8/8/8/8/4K2R b - - 99 40", 99, 0},
        {"4k3/8/8/8/8/8/8/4K2R w - - 120 1", 120, 0},
        {"4k3/8/8/8/8/8/8/4K2R b - - 0 1", 1, 1},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 0, 0},
    };
    for (const auto& c : cases) {
        ASSERT_NE(setup(c.fen), 0);
        const boardflags& f = board.flags;
        EXPECT_EQ(f.ply, c.ply) << c.fen;
        EXPECT_EQ(f.irrevply, c.irrevply) << c.fen;
        EXPECT_TRUE(sameflags(flaglist[f.ply], f)) << c.fen;
        // The plies before the text are unknown; none may look like a
        // position of this game to the repetition count.
        for (int p = f.irrevply; p < f.ply; p++)
            EXPECT_TRUE(flaglist[p].hashkey[0] < 0 || flaglist[p].hashkey[0] > 1999999)
                << c.fen << " ply " << p;
    }
}

class BadFen : public ::testing::TestWithParam<const char*> {};

TEST_P(BadFen, IsRejectedWithAReasonAndChangesNothing) {
    // Start from a position unlike the initial one, one move in.
    ASSERT_NE(setup("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 3 20"), 0);
    playmove(white, parsemove("e1g1"));
    const snapshot before = snapshot::take();
    boardflags records[48];
    std::memcpy(records, flaglist, sizeof records);
    const int phase = gamestate;

    const char* error = nullptr;
    EXPECT_EQ(loadfen(GetParam(), &error), 0);
    ASSERT_NE(error, nullptr);
    EXPECT_GT(std::strlen(error), 0u);
    EXPECT_TRUE(same(snapshot::take(), before));
    EXPECT_EQ(std::memcmp(records, flaglist, sizeof records), 0);
    EXPECT_EQ(gamestate, phase);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadFen,
    ::testing::Values(
        "", "   ", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1", // seven ranks
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq - 0 1", // nine ranks
        "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/pppppppp//8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", // no side to move
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR white KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkx - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq z3 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - -1 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 0",
        "4k3/8/8/8/8/8/8/4K2R w - - 0 6501",  // beyond the records
        "4k3/8/8/8/8/8/8/4K2R w - - 12999 1", // a clock the records cannot hold
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 extra",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w kq - 0 1",  // no white king
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNK w kq - 0 1",  // two white kings
        "8/8/8/8/8/8/8/8 w - - 0 1",                               // no kings at all
        "rnbqkbnP/pppppppp/8/8/8/8/PPPPPPP1/RNBQKBNR w KQq - 0 1", // pawn on the eighth rank
        "4k3/8/8/8/8/8/8/p3K3 w - - 0 1",                          // pawn on the first rank
        "4k3/8/8/8/8/8/8/r3K3 b - - 0 1",                          // white, not to move, in check
        "k7/8/8/8/8/Q7/QQQQQQQQ/QQQQQQQK b - - 0 1"),              // seventeen white pieces
    textname);

TEST(LoadFen, NoTextIsRejected) {
    ASSERT_NE(setup(startfen), 0);
    const snapshot before = snapshot::take();
    EXPECT_EQ(loadfen(nullptr), 0);
    EXPECT_TRUE(same(snapshot::take(), before));
}

} // namespace
} // namespace tchess::testing
