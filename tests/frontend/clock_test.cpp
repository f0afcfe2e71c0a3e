// Time limits that the search really runs into, so each case takes its
// limit in seconds or more. The clock is polled after every root move from
// the third iteration on, so the last thinking line reports at least the
// limit, and with a clock no depth setting bounds the deepening. A root
// move is never cut short and a falling value keeps the search going, so
// the overrun can be several seconds; only a limit read many times too
// large (75 seconds for "time 30000") runs into the timeout.
#include <gtest/gtest.h>

#include "runtchess.h"
#include "transcript.h"

namespace {

using namespace tchess::testing;

struct clockcase {
    const char* name;
    std::vector<std::string> args;
    std::string script;
    int seconds;
};
void PrintTo(const clockcase& c, std::ostream* os) {
    *os << c.name;
}

const clockcase clockcases[] = {
    {"tNumberWithTrailingText", {"-t5x", "-pW"}, "", 5},
    {"time30000IsSevenSeconds", {}, "time 30000\ngo\n", 7},
    {"st10", {}, "st 10\ngo\n", 10},
};

class Clock : public ::testing::TestWithParam<clockcase> {};

TEST_P(Clock, SearchStopsAtTheLimit) {
    const clockcase& c = GetParam();
    runoptions o;
    o.timeout = 60;
    const runresult r = runtchess(c.args, c.script, o);
    EXPECT_TRUE(endedcleanly(r));
    const auto out = splitlines(r.out);
    const auto thinking = thinkinglines(out);
    const auto exits = exitlines(out);
    ASSERT_FALSE(thinking.empty());
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_GE(thinking.back().elapsed, c.seconds);
    // Past the limit only the repeat of an iteration that failed low is
    // searched, at the same depth.
    for (size_t i = 0; i + 1 < thinking.size(); i++) {
        if (thinking[i].elapsed >= c.seconds) {
            EXPECT_EQ(thinking[i + 1].depth, thinking[i].depth) << "line " << i;
        }
    }
    EXPECT_GT(exits[0].first, 5);
    ASSERT_EQ(computermoves(out).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Limits, Clock, ::testing::ValuesIn(clockcases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
