// A level's choice among root lines: never below its margin, never a line
// to being mated, the best when mate is in hand or at the top level, and
// the same draws from the same seed.
#include <gtest/gtest.h>

#include <vector>

#include "strong/level.h"
#include "strong/value.h"

namespace {

using namespace tchess;
using namespace tchess::strong;

struct choicecase {
    const char* name;
    std::vector<int> values; // best first
    int elo;
    int highest; // the worst rank it may ever choose
};

const choicecase cases[] = {
    {"top level plays the best but for a near tie", {50, 40, 30, 20}, maxelo, 0},
    {"a line beyond the margin is never drawn", {0, -10, -400, -900}, minelo, 1},
    {"mate in hand is played", {mate - 5, 300, 290, 280}, minelo, 0},
    {"a line to being mated is never drawn", {0, -5, -mate + 4, -10}, minelo, 1},
    {"one line", {30}, minelo, 0},
    {"mid level keeps within its narrower margin", {0, -60, -90, -100}, 1700, 1},
};

TEST(Level, ChoiceStaysWithinTheMargin) {
    for (const choicecase& c : cases) {
        seedlevel(7);
        restartdraws();
        int worst = 0;
        for (int i = 0; i < 500; i++) {
            const int k = levelchoice(c.values.data(), static_cast<int>(c.values.size()), c.elo);
            ASSERT_GE(k, 0) << c.name;
            if (k > worst) worst = k;
        }
        EXPECT_LE(worst, c.highest) << c.name;
    }
}

TEST(Level, LowLevelsDoChooseOtherLines) {
    const int values[] = {20, 10, 0, -20};
    seedlevel(3);
    restartdraws();
    int others = 0;
    for (int i = 0; i < 500; i++) others += levelchoice(values, 4, minelo) != 0;
    // Not a rule of thumb: the margin makes second-best lines likely.
    EXPECT_GT(others, 100);
    EXPECT_LT(others, 450);
}

TEST(Level, TheSameSeedDrawsTheSameChoices) {
    const int values[] = {20, 15, 10, 5};
    std::vector<int> first, second, other;
    for (auto [s, out] : {std::pair{11u, &first}, std::pair{11u, &second}, std::pair{12u, &other}}) {
        seedlevel(s);
        restartdraws();
        for (int i = 0; i < 64; i++) out->push_back(levelchoice(values, 4, 1400));
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

TEST(Level, BudgetsGrowWithTheLevelAndMarginsShrink) {
    for (int elo = minelo; elo < maxelo; elo += 100) {
        EXPECT_LT(levelnodes(elo), levelnodes(elo + 100)) << elo;
        EXPECT_GE(levelmargin(elo), levelmargin(elo + 100)) << elo;
    }
    // The top level gives away no more than a near tie.
    EXPECT_LE(levelmargin(maxelo), 10);
}

} // namespace
