// The strong search under the shared limits: it stops at the node limit
// exactly, at the asked depth, when the poll hook asks it to, reports each
// finished iteration once and in order, and always leaves a legal move.
#include <gtest/gtest.h>

#include <vector>

#include "strong/searcher.h"
#include "strongutil.h"

namespace tchess::testing {
namespace {

const char* middlegame = "r1bq1rk1/pp1nbppp/2p1p3/3n2B1/2BP4/2N1PN2/PP3PPP/2RQK2R w K - 1 10";

std::vector<iterationinfo> iterations;
std::vector<searchend> ends;

void record(const iterationinfo& info) {
    iterations.push_back(info);
}
void recordend(const searchend& end) {
    ends.push_back(end);
}

class StrongLimits : public ::testing::Test {
  protected:
    void SetUp() override {
        iterations.clear();
        ends.clear();
        reporting.iteration = record;
        reporting.end = recordend;
        strongnewgame();
    }
    void TearDown() override {
        reporting.iteration = nullptr;
        reporting.end = nullptr;
        reporting.poll = nullptr;
        limits = searchlimits{};
    }
};

bool islegal(int side, const move& m) {
    movelist ml;
    genmoves(side, ml);
    for (int i = 0; i <= ml.last; i++)
        if (ml.moves[i].from == m.from && ml.moves[i].to == m.to &&
            ml.moves[i].special == m.special)
            return true;
    return false;
}

TEST_F(StrongLimits, NodeLimitStopsAtTheLimit) {
    for (int64_t limit : {1, 700, 5000, 40000}) {
        const int side = setup(middlegame);
        ends.clear();
        strongsearch(side, 31, limit);
        EXPECT_EQ(nodes, limit);
        EXPECT_TRUE(islegal(side, bmove)) << limit;
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_TRUE(ends[0].stopped);
    }
}

TEST_F(StrongLimits, DepthWithoutClockIsTheLastIteration) {
    const int side = setup(middlegame);
    strongsearch(side, 7);
    ASSERT_EQ(iterations.size(), 7u);
    for (size_t i = 0; i < iterations.size(); i++) {
        EXPECT_EQ(iterations[i].depth, static_cast<int>(i + 1));
        ASSERT_NE(iterations[i].pv, nullptr);
        ASSERT_GE(iterations[i].pv->count, 1);
        if (i) { EXPECT_GE(iterations[i].nodes, iterations[i - 1].nodes); }
    }
    // The move played is the last iteration's root move, with its value.
    const pvlist& line = *iterations.back().pv;
    EXPECT_EQ(bmove.from, line.moves[line.count].from);
    EXPECT_EQ(bmove.to, line.moves[line.count].to);
    EXPECT_EQ(bmove.score, iterations.back().value);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].stopped);
    EXPECT_EQ(ends[0].depth, 7);
}

int polls = 0;
void stopafterpolls() {
    if (++polls >= 3) stopsearch = 1;
}

TEST_F(StrongLimits, PollHookStopsTheSearch) {
    const int side = setup(middlegame);
    polls = 0;
    reporting.poll = stopafterpolls;
    strongsearch(side, 31);
    EXPECT_EQ(polls, 3);
    EXPECT_TRUE(islegal(side, bmove));
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].stopped);
    // Stopped within the third poll interval.
    EXPECT_LE(nodes, 3 * pollinterval);
    // The move played is a finished iteration's, unless the unfinished
    // one gave another an exact value.
    ASSERT_FALSE(iterations.empty()) << nodes;
}

TEST_F(StrongLimits, ClockLimitsEndTheSearchWithAMove) {
    // A millisecond cannot hold thirty-one plies of a middlegame: the hard
    // limit stops the search inside an iteration.
    int side = setup(middlegame);
    limits = searchlimits{};
    limits.depth = 31;
    limits.hardms = 1;
    nodes = 0;
    strongbestmove(side);
    EXPECT_TRUE(islegal(side, bmove));
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].stopped);

    // The soft limit lets the running iteration end and starts no other:
    // the search ends by itself, on a finished iteration's move.
    ends.clear();
    iterations.clear();
    side = setup(middlegame);
    limits = searchlimits{};
    limits.depth = 31;
    limits.softms = 1;
    strongbestmove(side);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].stopped);
    ASSERT_FALSE(iterations.empty());
    const pvlist& line = *iterations.back().pv;
    EXPECT_EQ(bmove.from, line.moves[line.count].from);
    EXPECT_EQ(bmove.to, line.moves[line.count].to);
}

TEST_F(StrongLimits, SameSearchSameNodes) {
    int64_t counts[2];
    move played[2];
    for (int run = 0; run < 2; run++) {
        const int side = setup(middlegame);
        strongnewgame();
        strongsearch(side, 9);
        counts[run] = nodes;
        played[run] = bmove;
    }
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_EQ(played[0].from, played[1].from);
    EXPECT_EQ(played[0].to, played[1].to);
}

// The deepening's target on a clock: longer while the best move changes
// or the value falls, shorter when the best move has had most of the
// nodes; always within its bounds.
TEST(StrongClock, TheTargetScalesWithWhatTheIterationsShow) {
    struct signs {
        double instability;
        int drop;
        double share;
    };
    struct scalecase {
        const char* name;
        signs less, more; // `more` gets the longer target
    };
    const scalecase cases[] = {
        {"a change of the best move", {0, 0, 0.5}, {1, 0, 0.5}},
        {"two recent changes over one", {1, 0, 0.5}, {1.5, 0, 0.5}},
        {"a falling value", {0, 0, 0.5}, {0, 40, 0.5}},
        {"a deeper fall", {0, 40, 0.5}, {0, 80, 0.5}},
        {"a best move with fewer nodes", {0, 0, 0.9}, {0, 0, 0.4}},
    };
    for (const scalecase& c : cases) {
        const double less = strong::targetscale(c.less.instability, c.less.drop, c.less.share);
        const double more = strong::targetscale(c.more.instability, c.more.drop, c.more.share);
        EXPECT_LT(less, more) << c.name;
    }
    // A rising value is no fall.
    EXPECT_EQ(strong::targetscale(0, -50, 0.5), strong::targetscale(0, 0, 0.5));
    // A settled search (one move, all the nodes) stops before the target;
    // an unsettled one goes past it.
    EXPECT_LT(strong::targetscale(0, 0, 0.95), 1.0);
    EXPECT_GT(strong::targetscale(1, 20, 0.3), 1.0);
    for (double inst : {0.0, 1.0, 2.0, 100.0})
        for (int drop : {-1000, 0, 50, 1000})
            for (double share : {-1.0, 0.0, 0.5, 1.0, 2.0}) {
                const double f = strong::targetscale(inst, drop, share);
                EXPECT_GE(f, strong::minscale);
                EXPECT_LE(f, strong::maxscale);
            }
}

} // namespace
} // namespace tchess::testing
