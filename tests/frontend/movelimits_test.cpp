// The limits of a computer move, in-process from the settings: Classic's
// clock everywhere, and in xboard mode the hard stop (twice the allotment
// plus a second, the N seconds of st N, a quarter of a game's clock, all
// but a tenth of the move's own clock under st).
#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/console/gameloop.h"
#include "frontend/settings.h"
#include "frontend/setup.h"
#include "frontend/timeman.h"
#include "search/limits.h"
#include "engine/engine.h"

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
    const searchlimits limits = movelimits();
    EXPECT_EQ(limits.hardms, c.hardms);
    EXPECT_EQ(limits.seconds, c.seconds); // Classic's rule unchanged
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

// The strong style's plan: the millisecond manager over the clock "time"
// sends (moves to the control and increment from "level"), or over the
// fixed time, with the protocol's bounds on top; without a clock only the
// depth setting.
namespace {

using namespace tchess;

struct strongcase {
    const char* name;
    int xboardmode, seconds, fixed, clock, moves, incms;
    timeplan plan;
};
void PrintTo(const strongcase& c, std::ostream* os) {
    *os << c.name;
}

// A plan under the quarter-of-the-clock bound.
timeplan quartered(timeplan p, int64_t clockms) {
    p.hardms = std::min(p.hardms, clockms / 4);
    p.softms = std::min(p.softms, p.hardms);
    return p;
}

const strongcase strongcases[] = {
    {"consoleNoClockDepthOnly", 0, notimelimit, 0, -1, 0, 0, {0, 0}},
    {"consoleSecondsAsAFixedTime", 0, 3, 0, -1, 0, 0, movetimeplan(3000, 0)},
    {"xboardNoClockDepthOnly", 1, notimelimit, 0, -1, 0, 0, {0, 0}},
    {"fiveSecondsSuddenDeath", 1, 0, 0, 500, 0, 0, clockplan(5000, 0, 0, 10)},
    {"movesToTheControl", 1, 7, 0, 30000, 40, 0, clockplan(300000, 0, 40, 10)},
    {"increment", 1, 0, 0, 1000, 0, 2000, quartered(clockplan(10000, 2000, 0, 10), 10000)},
    {"stIsAFixedTime", 1, 2, 1, -1, 0, 0, movetimeplan(2000, 10)},
    {"stWithinItsClock", 1, 2, 1, 200, 0, 0, {1800, 1800}},
    {"emptyClock", 1, 0, 0, 0, 0, 0, clockplan(0, 0, 0, 10)},
};

class StrongLimits : public ::testing::TestWithParam<strongcase> {};

TEST_P(StrongLimits, MillisecondPlan) {
    const strongcase& c = GetParam();
    const int kept[7] = {xboard, maxtime, fixedtime, clockcs, depthsetting, levelmoves, levelincms};
    const playstyle keptstyle = theengine().style();
    // The moves to the control are counted from the game's first ply: a
    // game an earlier test left on the board must not count.
    const int keptply = board.flags.ply, keptfirst = firstply;
    board.flags.ply = firstply = 0;
    theengine().choosestyle(playstyle::strong);
    xboard = c.xboardmode;
    maxtime = c.seconds;
    fixedtime = c.fixed;
    clockcs = c.clock;
    levelmoves = c.moves;
    levelincms = c.incms;
    depthsetting = 6;
    const searchlimits limits = movelimits();
    EXPECT_EQ(limits.softms, c.plan.softms);
    EXPECT_EQ(limits.hardms, c.plan.hardms);
    // A quarter of a game's clock at most on one move.
    if (c.clock > 0 && c.fixed == 0) { EXPECT_LE(limits.hardms, c.clock * 10 / 4); }
    EXPECT_EQ(limits.depth, c.plan.hardms > 0 ? 31 : 6);
    theengine().choosestyle(keptstyle);
    xboard = kept[0];
    maxtime = kept[1];
    fixedtime = kept[2];
    clockcs = kept[3];
    depthsetting = kept[4];
    levelmoves = kept[5];
    levelincms = kept[6];
    board.flags.ply = keptply;
    firstply = keptfirst;
}
INSTANTIATE_TEST_SUITE_P(Settings, StrongLimits, ::testing::ValuesIn(strongcases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
