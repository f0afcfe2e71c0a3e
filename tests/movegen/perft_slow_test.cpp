// The deep published perft counts: a minute or more of work, under the
// "slow" label so that a developer can leave them out (ctest -LE slow).
#include "perftcase.h"

namespace tchess::testing {
namespace {

const perftcase deep[] = {
    {"Start", nullptr, 6, 119060324},
    {"Kiwipete", kiwipete, 5, 193690690},
    {"Position3", position3, 6, 11030083},
    {"Position4", position4, 5, 15833292},
    {"Position4Mirrored", position4mirrored, 5, 15833292},
    {"Position5", position5, 5, 89941194},
    {"Position6", position6, 5, 164075551},
};

// Debian's stockfish's counts for home files holding two rooks each.
const perftcase deepcastling[] = {
    {"TwoRooksOnBothAFiles", "r3k2r/r7/8/8/8/8/R7/R3K2R w KQkq - 0 1", 5, 22928239},
    {"TwoRooksOnBothHFiles", "r3k2r/7r/8/8/8/8/7R/R3K2R b KQkq - 0 1", 5, 21774228},
};

class PerftDeep : public ::testing::TestWithParam<perftcase> {};
TEST_P(PerftDeep, MatchesThePublishedCount) {
    runperft(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Published, PerftDeep, ::testing::ValuesIn(deep), perftname);
INSTANTIATE_TEST_SUITE_P(CastlingRights, PerftDeep, ::testing::ValuesIn(deepcastling),
                         perftname);

} // namespace
} // namespace tchess::testing
