// The UCI clock arithmetic: worked cases, and the promises of the header
// over a grid of clocks, increments, controls and reserves.
#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/timeman.h"

namespace {

using namespace tchess;

struct plancase {
    int64_t left, increment;
    int32_t movestogo;
    int64_t overhead, soft, hard;
};

TEST(TimeManager, WorkedCases) {
    const plancase cases[] = {
        // A minute, sudden death: (60000 - 30) / 25, five times that at most.
        {60000, 0, 0, 30, 2398, 11990},
        // The same with half a second back per move: 2398 + 375.
        {60000, 500, 0, 30, 2773, 13865},
        // The reserve is this move's alone: three seconds still give a
        // tenth of a second to think (it was 1 ms when the reserve was
        // kept for a hundred moves to come).
        {3000, 0, 0, 30, 118, 590},
        {500, 0, 0, 30, 18, 90},
        // Forty moves in five minutes: (300000 - 30) / 41.
        {300000, 0, 40, 30, 7316, 36580},
        // The last move before the control: half the clock at most as the
        // target, three quarters as the limit, never all of it.
        {10000, 0, 1, 30, 4985, 7477},
        // An increment larger than the clock: still half of it at most.
        {1000, 5000, 0, 30, 485, 727},
        // A clock inside the reserve: a move at once.
        {30, 0, 0, 30, 1, 1},
        {20, 0, 0, 30, 1, 1},
        {0, 0, 0, 30, 1, 1},
        {-500, 0, 0, 30, 1, 1},
        // No reserve at all.
        {3000, 0, 0, 0, 120, 600},
        // More moves to go than counted: 100000 / 51.
        {100000, 0, 500, 0, 1960, 9800},
    };
    for (const plancase& c : cases) {
        const timeplan p = clockplan(c.left, c.increment, c.movestogo, c.overhead);
        EXPECT_EQ(p.softms, c.soft) << c.left << " " << c.increment << " " << c.movestogo;
        EXPECT_EQ(p.hardms, c.hard) << c.left << " " << c.increment << " " << c.movestogo;
    }
}

// Classic's even share: the target over forty moves (or those to the
// control), half of it to deepen, three times it at most.
TEST(TimeManager, ClassicsEvenShare) {
    const plancase cases[] = {
        // (60000 - 30) / 40; the reserve once, not for every move to come.
        {60000, 0, 0, 30, 749, 4497},
        {60000, 0, 0, 0, 750, 4500},
        // (600000 + 39 * 5000) / 40.
        {600000, 5000, 0, 0, 9937, 59625},
        {300000, 0, 40, 30, 3749, 22497},
        {10000, 0, 1, 30, 2492, 7477},
        {3000, 0, 0, 30, 37, 222},
        {30, 0, 0, 30, 1, 1},
        {-500, 0, 0, 30, 1, 1},
    };
    for (const plancase& c : cases) {
        const timeplan p = evenshareplan(c.left, c.increment, c.movestogo, c.overhead);
        EXPECT_EQ(p.softms, c.soft) << c.left << " " << c.increment << " " << c.movestogo;
        EXPECT_EQ(p.hardms, c.hard) << c.left << " " << c.increment << " " << c.movestogo;
    }
}

// The reserve, or a tenth of a short move time: "go movetime 30" with the
// default overhead of 30 still searches 27 ms.
TEST(TimeManager, MovetimeIsAHardLimitLessASmallMargin) {
    struct fixedcase {
        int64_t movetime, overhead, hard;
    };
    const fixedcase cases[] = {{1000, 30, 970}, {1000, 0, 1000},   {300, 30, 270},
                               {100, 30, 90},   {30, 30, 27},      {10, 30, 9},
                               {5, 30, 5},      {0, 30, 1},        {-5, 30, 1},
                               {60000, 5000, 55000}, {20000, 5000, 18000}};
    for (const fixedcase& c : cases) {
        const timeplan p = movetimeplan(c.movetime, c.overhead);
        EXPECT_EQ(p.hardms, c.hard) << c.movetime << " " << c.overhead;
        EXPECT_EQ(p.softms, c.hard) << c.movetime << " " << c.overhead;
    }
}

TEST(TimeManager, TheHeaderPromisesHoldEverywhere) {
    const int64_t clocks[] = {-1,  0,    1,    2,     29,    30,     31,     45,     100,
                              999, 1000, 5000, 30000, 60000, 180000, 900000, 7200000};
    const int64_t increments[] = {0, 1, 100, 1000, 5000, 60000};
    const int32_t togo[] = {0, 1, 2, 3, 10, 40, 50, 51, 1000};
    const int64_t overheads[] = {0, 10, 30, 100, 1000, 5000};
    struct planner {
        const char* name;
        timeplan (*plan)(int64_t, int64_t, int32_t, int64_t);
    };
    for (const planner& f : {planner{"clockplan", clockplan}, planner{"evenshareplan", evenshareplan}})
        for (int64_t left : clocks)
            for (int64_t inc : increments)
                for (int32_t mtg : togo)
                    for (int64_t over : overheads) {
                        const timeplan p = f.plan(left, inc, mtg, over);
                        const int64_t usable = left - over;
                        SCOPED_TRACE(::testing::Message() << f.name << " " << left << " " << inc
                                                          << " " << mtg << " " << over);
                        EXPECT_GE(p.softms, 1);
                        EXPECT_LE(p.softms, p.hardms);
                        if (usable >= 1) {
                            EXPECT_LE(p.hardms, usable);
                            // Never the whole clock, on the last move before
                            // a control least of all.
                            if (usable >= 4) { EXPECT_LE(p.hardms, usable * 3 / 4); }
                        } else {
                            EXPECT_EQ(p.hardms, 1);
                        }
                        if (f.plan == clockplan && mtg == 0 && usable >= 2) {
                            // A 25th of the clock at least, half at most,
                            // and three quarters of the increment while it fits.
                            EXPECT_GE(p.softms, std::max<int64_t>(usable / 25, 1));
                            EXPECT_LE(p.softms, usable / 2);
                            EXPECT_GE(p.softms, std::min(usable / 25 + inc * 3 / 4, usable / 2));
                        }
                        // More time or more increment never plans less.
                        const timeplan longer = f.plan(left + 1000, inc, mtg, over);
                        const timeplan richer = f.plan(left, inc + 100, mtg, over);
                        EXPECT_GE(longer.softms, p.softms);
                        EXPECT_GE(longer.hardms, p.hardms);
                        EXPECT_GE(richer.softms, p.softms);
                        EXPECT_GE(richer.hardms, p.hardms);
                    }
}

TEST(TimeManager, NoIterationTheHardLimitWouldCut) {
    // 100 ms after 25 ms: four times as long again, ending at 700 ms.
    EXPECT_TRUE(worthdeepening(300, 100, 25, 700));
    EXPECT_FALSE(worthdeepening(300, 100, 25, 699));
    // The growth is taken as 2 at least and 8 at most.
    EXPECT_TRUE(worthdeepening(300, 100, 100, 500));
    EXPECT_FALSE(worthdeepening(300, 100, 100, 499));
    EXPECT_TRUE(worthdeepening(300, 100, 1, 1100));
    EXPECT_FALSE(worthdeepening(300, 100, 1, 1099));
    // Unknown growth: four.
    EXPECT_TRUE(worthdeepening(100, 50, 0, 300));
    EXPECT_FALSE(worthdeepening(100, 50, 0, 299));
    // Iterations too quick to measure always fit.
    EXPECT_TRUE(worthdeepening(0, 0, 0, 1));
}

TEST(TimeManager, TighterTakesEachLimitsMinimum) {
    const timeplan t = tighter({10, 500}, {20, 300});
    EXPECT_EQ(t.softms, 10);
    EXPECT_EQ(t.hardms, 300);
}

} // namespace
