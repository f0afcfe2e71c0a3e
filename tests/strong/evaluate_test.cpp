// The strong evaluation is colour-blind: a position and its mirror (ranks
// reversed, colours exchanged, the other side to move) get the same value,
// and it depends on nothing but the position. Its trace gives the same
// value from the weight table; it knows the endings no one can win, scales
// the drawish ones, and drives the bare king to the right corner.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

#include "strong/evaluate.h"
#include "strong/weighttable.h"
#include "strongutil.h"

namespace tchess::testing {
namespace {

// The colour-flipped mirror of a FEN position.
std::string mirrored(const std::string& fen) {
    std::istringstream in(fen);
    std::string placement, side, castling, ep, half, full;
    in >> placement >> side >> castling >> ep >> half >> full;
    std::string ranks[8];
    int r = 0;
    for (char c : placement) {
        if (c == '/')
            r++;
        else
            ranks[r] += c;
    }
    auto swapcase = [](char c) {
        return std::isupper(static_cast<unsigned char>(c))
                   ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                   : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    };
    std::string out;
    for (int i = 7; i >= 0; i--) {
        for (char c : ranks[i])
            out += std::isdigit(static_cast<unsigned char>(c)) ? c : swapcase(c);
        if (i) out += '/';
    }
    char rights[5] = "-";
    int n = 0;
    for (const char* c = "KQkq"; *c; c++)
        if (castling.find(swapcase(*c)) != std::string::npos) rights[n++] = *c;
    if (n) rights[n] = '\0';
    if (ep != "-") ep[1] = ep[1] == '3' ? '6' : '3';
    std::ostringstream text;
    text << out << (side == "w" ? " b " : " w ") << rights << ' ' << ep << ' ' << half << ' '
         << full;
    return text.str();
}

const char* positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r1bq1rk1/pp1nbppp/2p1p3/3n2B1/2BP4/2N1PN2/PP3PPP/2RQK2R w K - 1 10",
    "r2q1rk1/3nbppp/p2pbn2/1p2p3/4P1P1/1NN1BP2/PPPQ3P/2KR1B1R w - - 0 12",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/pp3k2/2p2p2/3p2p1/3P2P1/2P2P2/PP3K2/8 b - - 0 1",
    "8/8/8/4k3/8/8/8/3QK3 w - - 0 1",
    "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "6k1/1P3ppp/8/8/8/8/5PPP/6K1 b - - 0 1",
    // passed pawns free, blocked and guarded; backward pawns
    "4k3/8/1P6/2P1p3/4P3/3p4/8/4K3 w - - 0 1",
    "8/5k2/8/pP6/P3p3/4P3/3K4/8 b - - 0 1",
    "6k1/5ppp/3p4/2pP4/2P5/8/5PPP/6K1 w - - 0 1",
    // knight outposts, rooks on the seventh, open files by the king
    "r5k1/1R3ppp/3p4/2pNp3/2P1P3/8/5PPP/6K1 w - - 0 1",
    "1r4k1/5p1p/6p1/3n4/8/5P2/PP4PP/1R4K1 b - - 0 1",
    // drawish and won endings
    "8/4kb2/8/3p4/3P4/4B3/4K3/8 w - - 0 1",
    "8/8/3k4/8/8/2NB4/8/4K3 b - - 0 1",
    "8/8/8/3k4/8/8/4K2R/8 w - - 0 1",
    "8/3k4/8/2b5/8/8/7R/3K4 w - - 0 1",
};

TEST(StrongEvaluation, MirrorGetsTheSameValue) {
    for (const char* fen : positions) {
        const int side = setup(fen);
        ASSERT_NE(side, 0);
        const int value = strong::evaluate(side);
        EXPECT_EQ(strong::evaluate(side), value) << "not repeatable: " << fen;
        const std::string flipped = mirrored(fen);
        const int other = setup(flipped);
        ASSERT_NE(other, 0) << flipped;
        EXPECT_NE(other, side);
        EXPECT_EQ(strong::evaluate(other), value) << fen << " against " << flipped;
    }
}

TEST(StrongEvaluation, MaterialCountsForItsOwner) {
    // White a queen up, from either side's point of view.
    const int side = setup("3qk3/8/8/8/8/8/8/3QK2Q w - - 0 1");
    const int value = strong::evaluate(side);
    EXPECT_GT(value, 700);
    board.flags.epsquare = -1;
    EXPECT_LT(strong::evaluate(black), -700);
}

TEST(StrongEvaluation, TraceGivesTheValueFromTheTable) {
    static strong::evaltrace trace;
    const strong::score* w = strong::weightarray(strong::weighttable);
    for (const char* fen : positions) {
        const int side = setup(fen);
        const int value = strong::evaluatetraced(side, trace);
        EXPECT_EQ(value, strong::evaluate(side)) << fen;
        double mg = trace.mgfixed, eg = trace.egfixed;
        for (int i = 0; i < strong::nweights; i++) {
            mg += trace.coef[i] * w[i].mg;
            eg += trace.coef[i] * w[i].eg;
        }
        const double white = (mg * trace.phase + eg * (24 - trace.phase)) / 24 * trace.scale / 64;
        EXPECT_NEAR(white, side == tchess::white ? value : -value, 2.0) << fen;
    }
}

struct endingcase {
    const char* fen;
    int scale; // of 64; 0: a draw whatever the weights
};

const endingcase endings[] = {
    {"8/8/3k4/8/8/8/8/4K3 w - - 0 1", 0},             // KK
    {"8/8/3k4/8/8/2N5/8/4K3 b - - 0 1", 0},           // KNK
    {"8/8/3k4/2b5/8/8/8/4K3 w - - 0 1", 0},           // KBK
    {"8/8/3k4/8/8/2NN4/8/4K3 w - - 0 1", 0},          // KNNK
    {"8/8/3k1b2/8/8/2B5/8/4K3 w - - 0 1", 0},         // bishops of one colour
    {"8/8/3kb3/8/8/2B5/8/4K3 w - - 0 1", 16},         // of both colours: no pawns, nothing ahead
    {"8/8/3k4/8/8/2BB4/8/4K3 w - - 0 1", 64},         // two bishops win
    {"8/8/3k4/8/8/2NB4/8/4K3 w - - 0 1", 64},         // bishop and knight win
    {"8/8/3k4/8/8/2P5/8/4K3 w - - 0 1", 64},          // a pawn can queen
    {"8/8/3k4/8/8/8/7R/4K3 w - - 0 1", 64},           // KRK
    {"8/3k4/8/2b5/8/8/7R/3K4 w - - 0 1", 16},         // KR v KB: a minor ahead, no pawns
    {"8/3k4/8/2r5/8/8/7R/3KB3 w - - 0 1", 16},        // KRB v KR
    {"r7/3k4/8/8/8/8/7Q/3K4 w - - 0 1", 64},          // KQ v KR: more than a minor
    {"8/4kb2/8/3p4/3P4/4B3/1P2K3/8 w - - 0 1", 32},   // bishops of opposite colours
    {"8/4k3/5b2/3p4/3P4/4B3/1P2K3/8 w - - 0 1", 64},  // of one colour, a pawn up
    {"8/4kb2/8/3p4/3P4/4B3/1P2K3/3R4 w - - 0 1", 64}, // opposite, with a rook beside
};

TEST(StrongEvaluation, EndingsAreScaledOrDrawn) {
    static strong::evaltrace trace;
    for (const endingcase& c : endings) {
        for (const std::string& fen : {std::string(c.fen), mirrored(c.fen)}) {
            const int side = setup(fen);
            const int value = strong::evaluatetraced(side, trace);
            EXPECT_EQ(trace.scale, c.scale) << fen;
            if (c.scale == 0) { EXPECT_EQ(value, 0) << fen; }
        }
    }
}

TEST(StrongEvaluation, KnightAloneDrawsAtAnyDepth) {
    for (int depth = 1; depth <= 8; depth++) {
        setup("8/8/3k4/8/8/2N5/8/4K3 w - - 0 1");
        EXPECT_EQ(strongsearch(white, depth), 0) << "depth " << depth;
    }
}

TEST(StrongEvaluation, BishopAndKnightDriveToTheBishopsCorner) {
    // A dark-squared bishop mates on a1 or h8: the bare king is worse off
    // in those corners than in a8 or h1.
    const char* right[] = {"8/8/8/8/4N3/2K5/8/k1B5 w - - 0 1", "5B1k/8/5K2/3N4/8/8/8/8 w - - 0 1"};
    const char* wrong[] = {"k7/8/2K5/4N3/8/8/1B6/8 w - - 0 1", "8/8/8/8/3N4/5K2/8/4B2k w - - 0 1"};
    for (const char* r : right)
        for (const char* w : wrong)
            EXPECT_GT(strong::evaluate(setup(r)), strong::evaluate(setup(w))) << r << " " << w;
}

} // namespace
} // namespace tchess::testing
