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

class PerftDeep : public ::testing::TestWithParam<perftcase> {};
TEST_P(PerftDeep, MatchesThePublishedCount) {
    runperft(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Published, PerftDeep, ::testing::ValuesIn(deep), perftname);

} // namespace
} // namespace tchess::testing
