// The limits of a computer move, in-process from the settings: the designed
// clock everywhere, and in xboard mode the hard stop (twice the allotment
// plus a second, the N seconds of st N, a quarter of a game's clock, all
// but a tenth of the move's own clock under st).
#include <gtest/gtest.h>

#include "frontend/gameloop.h"
#include "frontend/settings.h"
#include "search/limits.h"

namespace {

using namespace tchess;

struct limitcase {
    const char* name;
    int xboardmode, seconds, fixed, clock;
    int64_t hardms;
};
void PrintTo(const limitcase& c, std::ostream* os) {
    *os << c.name;
}

const limitcase limitcases[] = {
    {"consoleNever", 0, 5, 0, 3000, 0},
    {"consoleNeverUnderSt", 0, 5, 1, -1, 0},
    {"twiceThePlusASecond", 1, 5, 0, -1, 11000},
    {"zeroSecondsOneSecond", 1, 0, 0, -1, 1000},
    {"noLimitNoClock", 1, notimelimit, 0, -1, 0},
    {"noLimitQuarterOfTheClock", 1, notimelimit, 0, 400, 1000},
    {"allotmentBeforeQuarter", 1, 7, 0, 30000, 15000},
    {"quarterBeforeAllotment", 1, 7, 0, 4000, 10000},
    {"stIsTheBound", 1, 20, 1, -1, 20000},
    {"stZeroOneSecond", 1, 0, 1, -1, 1000},
    {"stSpendsItsClockButATenth", 1, 2, 1, 200, 1800},
    {"stItsClockAtLeast50msKept", 1, 1, 1, 30, 250},
    {"stBelowAGreaterClock", 1, 5, 1, 100000, 5000},
    {"emptyClockStillOneMillisecond", 1, 0, 0, 0, 1},
};

class MoveLimits : public ::testing::TestWithParam<limitcase> {};

TEST_P(MoveLimits, HardStop) {
    const limitcase& c = GetParam();
    const int kept[5] = {xboard, maxtime, fixedtime, clockcs, depthsetting};
    xboard = c.xboardmode;
    maxtime = c.seconds;
    fixedtime = c.fixed;
    clockcs = c.clock;
    depthsetting = 6;
    limits.nodes = 99;
    movelimits();
    EXPECT_EQ(limits.hardms, c.hardms);
    EXPECT_EQ(limits.seconds, c.seconds); // the designed rule unchanged
    EXPECT_EQ(limits.depth, 6);
    EXPECT_EQ(limits.nodes, 0);
    EXPECT_EQ(limits.softms, 0);
    xboard = kept[0];
    maxtime = kept[1];
    fixedtime = kept[2];
    clockcs = kept[3];
    depthsetting = kept[4];
}
INSTANTIATE_TEST_SUITE_P(Settings, MoveLimits, ::testing::ValuesIn(limitcases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
