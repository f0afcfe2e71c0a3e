// Perft to depths that keep the suite quick; the deep counts run under the
// "slow" label.
#include "perftcase.h"

namespace tchess::testing {
namespace {

const perftcase quick[] = {
    {"Start", nullptr, 1, 20},
    {"Start", nullptr, 2, 400},
    {"Start", nullptr, 3, 8902},
    {"Start", nullptr, 4, 197281},
    {"Start", nullptr, 5, 4865609},
    {"Kiwipete", kiwipete, 1, 48},
    {"Kiwipete", kiwipete, 2, 2039},
    {"Kiwipete", kiwipete, 3, 97862},
    {"Kiwipete", kiwipete, 4, 4085603},
    {"Position3", position3, 5, 674624},
    {"Position4", position4, 4, 422333},
    {"Position4Mirrored", position4mirrored, 4, 422333},
    {"Position5", position5, 4, 2103487},
    {"Position6", position6, 3, 89890},
    {"MostMoves", "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", 1, 218},
};

// Rooks that are not the castling rook leaving the a- or h-file: a second
// rook on the home file (or a third, standing where a promoted one would be
// listed), and rooks promoted on the corner file. Each count is Debian's
// stockfish's; every one but the last two differed while any rook leaving
// the file took the right away.
const perftcase castling[] = {
    {"SecondRookOnTheAFile", "4k3/8/8/R7/8/8/8/R3K3 w Q - 0 1", 3, 3065},
    {"SecondRookOnTheAFile", "4k3/8/8/R7/8/8/8/R3K3 w Q - 0 1", 4, 17488},
    {"BlackSecondRookOnTheAFile", "r3k3/8/8/8/r7/8/8/4K3 b q - 0 1", 3, 3065},
    {"SecondRookOnTheHFile", "4k3/8/8/7R/8/8/8/4K2R w K - 0 1", 3, 2850},
    {"TwoRooksOnBothAFiles", "r3k2r/r7/8/8/8/8/R7/R3K2R w KQkq - 0 1", 3, 25584},
    {"TwoRooksOnBothAFiles", "r3k2r/r7/8/8/8/8/R7/R3K2R w KQkq - 0 1", 4, 743720},
    {"TwoRooksOnBothHFiles", "r3k2r/7r/8/8/8/8/7R/R3K2R b KQkq - 0 1", 3, 25177},
    {"TwoRooksOnBothHFiles", "r3k2r/7r/8/8/8/8/7R/R3K2R b KQkq - 0 1", 4, 718960},
    {"ThreeRooksOnTheAFile", "4k3/8/8/8/8/R7/R7/R3K3 w Q - 0 1", 3, 4062},
    {"ThreeRooksOnTheAFile", "4k3/8/8/8/8/R7/R7/R3K3 w Q - 0 1", 4, 22274},
    {"RookFacingTheCornerRook", "r3k3/8/8/R7/8/8/8/R3K3 w Qq - 0 1", 4, 103779},
    {"PromotedRookOnH8", "4k3/7P/8/8/8/8/8/4K2R w K - 0 1", 5, 205499},
    {"BlackPromotedRookOnA1", "r3k3/8/8/8/8/8/p7/4K3 b q - 0 1", 5, 238690},
    // The corner rook going out and back does not bring the right back.
    {"CornerRookOutAndBack", "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", 5, 145232},
    {"PromotionsBesideTheCorners", "r3k2r/1P4P1/8/8/8/8/1p4p1/R3K2R w KQkq - 0 1", 4, 764007},
};

class Perft : public ::testing::TestWithParam<perftcase> {};
TEST_P(Perft, MatchesThePublishedCount) {
    runperft(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Published, Perft, ::testing::ValuesIn(quick), perftname);
INSTANTIATE_TEST_SUITE_P(CastlingRights, Perft, ::testing::ValuesIn(castling), perftname);

TEST(PerftDivide, RootCountsAddUpToTheTotal) {
    freshgame();
    perftdivision division;
    EXPECT_EQ(perftdivide(white, 3, division), 8902u);
    ASSERT_EQ(division.count, 20);
    uint64_t sum = 0;
    for (int i = 0; i < division.count; i++) sum += division.leaves[i];
    EXPECT_EQ(sum, 8902u);
}

} // namespace
} // namespace tchess::testing
