// The strong evaluation is colour-blind: a position and its mirror (ranks
// reversed, colours exchanged, the other side to move) get the same value,
// and it depends on nothing but the position.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

#include "strong/evaluate.h"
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

} // namespace
} // namespace tchess::testing
