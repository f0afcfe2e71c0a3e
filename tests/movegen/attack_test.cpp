// The attack table, the piece attack test and the square attack test,
// against the board geometry and a plain walk over the squares.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "boardcheck.h"
#include "movegen/attack.h"
#include "movetext.h"
#include "testutil.h"
#include "textname.h"

namespace tchess::testing {
namespace {

int sign(int x) {
    return (x > 0) - (x < 0);
}

// The record for a difference of (df files, dr ranks), from the geometry
// alone: which piece types make that step on an empty board, and the unit
// step from the target back towards the attacker.
attackentry geometry(int df, int dr) {
    const int adf = std::abs(df), adr = std::abs(dr);
    attackentry e{0, 0};
    if ((adf == 1 && adr == 2) || (adf == 2 && adr == 1)) e = {1 << knight, 16 * dr + df};
    const bool diagonal = adf == adr, straight = df == 0 || dr == 0;
    if (diagonal || straight) {
        e.step = 16 * sign(dr) + sign(df);
        if (std::max(adf, adr) == 1) e.mask += 1 << king;
        e.mask += diagonal ? (1 << bishop) + (1 << queen) : (1 << rook) + (1 << queen);
    }
    return e;
}

TEST(AttackTable, EveryRecordFollowsFromTheGeometry) {
    freshgame();
    attackentry expected[256] = {};
    for (int dr = -7; dr <= 7; dr++)
        for (int df = -7; df <= 7; df++)
            if (df || dr) expected[128 + 16 * dr + df] = geometry(df, dr);
    for (int i = 0; i < 256; i++) {
        EXPECT_EQ(attacktab[i].mask, expected[i].mask) << "record " << i;
        EXPECT_EQ(attacktab[i].step, expected[i].step) << "record " << i;
    }
}

TEST(AttackTable, HoldsTheCountedRecordsAndNothingOutsideNineTo247) {
    freshgame();
    std::map<int, int> bymask;
    for (int i = 0; i < 256; i++) {
        if (attacktab[i].mask) bymask[attacktab[i].mask]++;
        if (i < 9 || i > 247) {
            EXPECT_TRUE(attacktab[i].mask == 0 && attacktab[i].step == 0) << i;
        }
    }
    const std::map<int, int> expected = {{4, 8}, {104, 4}, {112, 4}, {40, 24}, {48, 24}};
    EXPECT_EQ(bymask, expected);
}

TEST(AttackTable, BuildingItAgainGivesTheSameTable) {
    freshgame();
    attackentry first[256];
    std::memcpy(first, attacktab, sizeof first);
    std::memset(attacktab, 0x5a, sizeof attacktab);
    initattacktab();
    EXPECT_EQ(std::memcmp(first, attacktab, sizeof first), 0);
}

// A plain answer to "does the piece on a attack t": the piece's own steps,
// sliders walking square by square; pawns never count here.
bool plainattack(int a, int t) {
    const int type = board.squares[a].piece;
    const int df = (t & 7) - (a & 7), dr = (t >> 4) - (a >> 4);
    const int adf = std::abs(df), adr = std::abs(dr);
    if (a == t) return false;
    switch (type) {
    case knight:
        return (adf == 1 && adr == 2) || (adf == 2 && adr == 1);
    case king:
        return std::max(adf, adr) == 1;
    case bishop:
    case rook:
    case queen: {
        const bool diagonal = adf == adr, straight = df == 0 || dr == 0;
        if (!((diagonal && type != rook) || (straight && type != bishop))) return false;
        const int step = 16 * sign(dr) + sign(df);
        for (int s = a + step; s != t; s += step)
            if (board.squares[s].piece) return false;
        return true;
    }
    default:
        return false;
    }
}

bool plainincheck(int side, int sq) {
    const int opp = opponent[side];
    for (int s = 0; s < 128; s++) {
        if ((s & 0x88) || board.squares[s].color != opp) continue;
        if (board.squares[s].piece == pawn) {
            const int ahead = s + forward(opp);
            if (((ahead - 1) == sq && ((s & 7) != 0)) || ((ahead + 1) == sq && ((s & 7) != 7)))
                return true;
        } else if (plainattack(s, sq)) {
            return true;
        }
    }
    return false;
}

class AgreesWithAPlainWalk : public ::testing::TestWithParam<const char*> {};

TEST_P(AgreesWithAPlainWalk, ForEveryPieceSquareAndTarget) {
    ASSERT_NE(setup(GetParam()), 0);
    for (int a = 0; a < 128; a++) {
        if (a & 0x88) continue;
        for (int t = 0; t < 128; t++) {
            if (t & 0x88) continue;
            ASSERT_EQ(attacks(a, t), plainattack(a, t) ? 1 : 0) << sqname(a) << " -> " << sqname(t);
        }
    }
    for (int side : {white, black}) {
        for (int sq = 0; sq < 128; sq++) {
            if (sq & 0x88) continue;
            ASSERT_EQ(incheck(side, sq), plainincheck(side, sq) ? 1 : 0)
                << "side " << side << " " << sqname(sq);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, AgreesWithAPlainWalk,
    ::testing::Values("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
                      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
                      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
                      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
                      "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1",
                      "Q6q/8/8/3K4/5k2/8/8/q6Q w - - 0 1"),
    textname);

TEST(Attacks, EdgeCases) {
    const struct {
        const char* fen;
        const char *from, *to;
        int expected;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1", "a8", 1},
        {"4k3/8/8/8/p7/8/8/R3K3 w - - 0 1", "a1", "a8", 0}, // a black piece between
        {"4k3/8/8/8/8/8/N7/R3K3 w - - 0 1", "a1", "a8", 0}, // a white piece between
        {"4k3/p7/8/8/8/8/8/R3K3 w - - 0 1", "a1", "a8", 0}, // next to the target
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1", "a1", 0},
        {"4k3/8/8/8/8/8/5PPP/4KBNR w - - 0 1", "g1", "f3", 1}, // a knight jumps
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "c1", "e2", 0},
        {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", "c1", "e2", 0}, // a knight's step, not a diagonal
        {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", "c1", "h6", 1},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", "d1", "d8", 1},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", "d1", "h5", 1},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", "d1", "a4", 1},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", "d1", "a1", 1},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", "d1", "e3", 0},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", "d1", "h1", 0}, // the king stands between
    };
    for (const auto& c : cases) {
        ASSERT_NE(setup(c.fen), 0);
        EXPECT_EQ(attacks(squareat(c.from), squareat(c.to)), c.expected)
            << c.fen << " " << c.from << c.to;
    }
}

TEST(Attacks, PawnsEmptySquaresAndKings) {
    ASSERT_NE(setup("4k3/8/8/8/4K3/8/4P3/8 w - - 0 1"), 0);
    const int pawnsq = squareat("e2"), emptysq = squareat("a5"), kingsq = squareat("e4");
    for (int t = 0; t < 128; t++) {
        if (t & 0x88) continue;
        EXPECT_EQ(attacks(pawnsq, t), 0) << sqname(t);
        EXPECT_EQ(attacks(emptysq, t), 0) << sqname(t);
        const int df = std::abs((t & 7) - 4), dr = std::abs((t >> 4) - 3);
        EXPECT_EQ(attacks(kingsq, t), std::max(df, dr) == 1 ? 1 : 0) << sqname(t);
    }
}

TEST(InCheck, PawnsAttackForwardAndTheKingItsNeighbours) {
    const struct {
        const char* fen;
        int side;
        const char* square;
        int expected;
    } cases[] = {
        {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", white, "e1", 1},
        {"4k3/8/8/8/8/8/5p2/4K3 w - - 0 1", white, "e1", 1},
        {"4k3/8/8/8/8/8/4p3/4K3 w - - 0 1", white, "e1", 0},
        {"4k3/8/8/8/8/4p3/8/4K3 w - - 0 1", white, "e1", 0},
        {"4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", white, "e1", 0},
        {"4k3/3P4/8/8/8/8/8/4K3 b - - 0 1", black, "e8", 1},
        {"4k3/4P3/8/8/8/8/8/4K3 b - - 0 1", black, "e8", 0},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", white, "d7", 1}, // beside the black king
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", white, "e6", 0},
    };
    for (const auto& c : cases) {
        ASSERT_NE(setup(c.fen), 0);
        EXPECT_EQ(incheck(c.side, squareat(c.square)), c.expected) << c.fen << " " << c.square;
    }
}

// The type is read from the board, so the promoted pawn, still under its
// pawn index, attacks as a queen; the piece it took attacks nothing more.
TEST(InCheck, PromotedPawnAttacksAsItsNewPiece) {
    ASSERT_NE(setup("r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1"), 0);
    EXPECT_EQ(incheck(white, squareat("a1")), 1); // the a8 rook down the a-file
    playmove(white, parsemove("b7a8q"));
    EXPECT_EQ(incheck(black, squareat("e8")), 1);
    EXPECT_EQ(incheck(black, squareat("h1")), 1); // the long diagonal
    EXPECT_EQ(incheck(white, squareat("a1")), 0);
}

} // namespace
} // namespace tchess::testing
