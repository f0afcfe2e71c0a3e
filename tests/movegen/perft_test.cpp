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

class Perft : public ::testing::TestWithParam<perftcase> {};
TEST_P(Perft, MatchesThePublishedCount) {
    runperft(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Published, Perft, ::testing::ValuesIn(quick), perftname);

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
