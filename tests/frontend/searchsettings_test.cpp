// The time and depth commands, seen through the search that follows them:
// the thinking lines name each iteration's depth and the exit line the
// depth the deepening stopped at. A limit of 0 seconds stops it after the
// first iteration; without a clock it stops after the depth setting.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtchess.h"
#include "transcript.h"

namespace {

using namespace tchess::testing;

struct settingcase {
    const char* name;
    std::string script; // ends with the command that starts the search
    int lastdepth;
};
void PrintTo(const settingcase& c, std::ostream* os) {
    *os << c.name;
}

const settingcase settingcases[] = {
    {"startUpDepth", "go\n", 4},
    {"sd2", "sd 2\ngo\n", 2},
    {"sd6", "sd 6\ngo\n", 6},
    {"time3999IsZeroSeconds", "time 3999\ngo\n", 1},
    {"st0", "st 0\ngo\n", 1},
    {"stWithoutNumberKeepsLimit", "time 3999\nst\ngo\n", 1},
    {"stNotAtLineStartKeepsLimit", "time 3999\n st 9\ngo\n", 1},
    // A time command without a well-formed number keeps the limit, here
    // none at all or 0 seconds.
    {"timeWithoutNumberKeepsNoLimit", "time\ngo\n", 4},
    {"timeWithWordKeepsNoLimit", "sd 2\ntime abc\ngo\n", 2},
    {"timeWithDoubleSignKeepsNoLimit", "sd 3\ntime --5\ngo\n", 3},
    {"timeWithoutNumberKeepsZeroSeconds", "sd 6\nst 0\ntime\ngo\n", 1},
    {"sdRemovesClock", "time 3999\nsd 2\ngo\n", 2},
    {"sdNotAtLineStartStillRemovesClock", "time 3999\n sd 2\ngo\n", 4},
    {"timeAfterSd", "sd 2\ntime 3999\ngo\n", 1},
    {"goTakesFirstWordOnly", "time 3999\ngo now\n", 1},
};

class SearchSettings : public ::testing::TestWithParam<settingcase> {};

TEST_P(SearchSettings, DeepeningStopsAfterDepth) {
    const settingcase& c = GetParam();
    const runresult r = runtchess({}, c.script);
    EXPECT_TRUE(endedcleanly(r));
    const auto out = splitlines(r.out);
    const auto commands = static_cast<size_t>(std::count(c.script.begin(), c.script.end(), '\n'));
    const std::vector<std::string> prompts(commands, prompt);
    EXPECT_TRUE(sametranscript(out, console(prompts) + std::vector<std::string>{"@board"} +
                                        computerturn(c.lastdepth) +
                                        std::vector<std::string>{"@board", prompt}));
    const auto thinking = thinkinglines(out);
    ASSERT_FALSE(thinking.empty());
    EXPECT_EQ(thinking.front().depth, 1);
    EXPECT_EQ(thinking.back().depth, c.lastdepth);
    for (size_t i = 1; i < thinking.size(); i++)
        EXPECT_LE(thinking[i - 1].depth, thinking[i].depth) << "line " << i;
    const auto moves = computermoves(out);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_TRUE(whitefirst().count(moves[0])) << moves[0];
}

INSTANTIATE_TEST_SUITE_P(Commands, SearchSettings, ::testing::ValuesIn(settingcases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
