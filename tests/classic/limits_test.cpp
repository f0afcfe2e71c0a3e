// The ways a search ends besides its own rules: a stop request from the
// poll hook, a node limit, a hard deadline; and that hooks which never stop
// it leave every node of the search as it was.
#include "frontend/settings.h"
#include "movegen/movegen.h"
#include "search/limits.h"
#include "classic/search.h"
#include "testutil.h"

namespace tchess {
namespace {

const char* const kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

struct outcome {
    int64_t nodes;
    move best;
    int value;
    int iterations;
    searchend end;
};

int iterations;
searchend lastend;
int polls, stopafter;

void countiteration(const iterationinfo&) {
    iterations++;
}
void keepend(const searchend& e) {
    lastend = e;
}
void stopper() {
    if (++polls == stopafter) stopsearch = 1;
}

outcome run(const searchlimits& l, void (*poll)()) {
    const int side = testing::setup(kiwipete);
    compplayer = side;
    limits = l;
    reporting.poll = poll;
    reporting.iteration = countiteration;
    reporting.end = keepend;
    iterations = polls = 0;
    nodes = 0;
    resigncounter = 0;
    const int value = findbestmove(side);
    reporting.poll = nullptr;
    reporting.iteration = nullptr;
    reporting.end = nullptr;
    return {nodes, bmove, value, iterations, lastend};
}

searchlimits depthonly(int depth) {
    searchlimits l;
    l.depth = depth;
    return l;
}

TEST(Limits, PollThatNeverStopsLeavesTheSearchAsItWas) {
    stopafter = -1;
    const outcome quiet = run(depthonly(5), nullptr);
    const outcome polled = run(depthonly(5), stopper);
    EXPECT_GT(polls, 10); // it was asked, often
    EXPECT_EQ(quiet.nodes, polled.nodes);
    EXPECT_EQ(quiet.best.from, polled.best.from);
    EXPECT_EQ(quiet.best.to, polled.best.to);
    EXPECT_EQ(quiet.value, polled.value);
    EXPECT_EQ(polled.end.stopped, 0);
}

TEST(Limits, StopRequestKeepsTheBestMoveOfTheFinishedWork) {
    stopafter = -1;
    // Stopped deep inside the sixth iteration: what stands is a move the
    // finished iterations chose, with a sane value, and no hopeless count.
    const outcome deep = run(depthonly(6), nullptr);
    const outcome stopped = run(depthonly(6), [] {
        if (nodes > 20000) stopsearch = 1;
    });
    EXPECT_EQ(stopped.end.stopped, 1);
    EXPECT_LT(stopped.nodes, deep.nodes);
    EXPECT_LT(stopped.nodes, 20000 + pollinterval);
    EXPECT_GE(stopped.iterations, 2); // depths 1 and 2 cost far less
    EXPECT_GT(stopped.value, -800);
    EXPECT_EQ(stopped.end.hopeless, 0);
    EXPECT_NE(stopped.best.from, emptymove.from);
}

TEST(Limits, NodeLimitStopsAtThatCount) {
    searchlimits l = depthonly(8);
    l.nodes = 12345;
    const outcome o = run(l, nullptr);
    EXPECT_EQ(o.end.stopped, 1);
    EXPECT_EQ(o.nodes, 12345);
}

TEST(Limits, StopBeforeTheFirstIterationStillLeavesALegalMove) {
    searchlimits l = depthonly(8);
    l.nodes = 1;
    const outcome o = run(l, nullptr);
    EXPECT_EQ(o.end.stopped, 1);
    movelist legal;
    testing::setup(kiwipete);
    genmoves(white, legal);
    bool found = false;
    for (int i = 0; i <= legal.last; i++)
        found |= legal.moves[i].from == o.best.from && legal.moves[i].to == o.best.to;
    EXPECT_TRUE(found);
}

TEST(Limits, SoftLimitEndsTheDeepeningAfterAnIteration) {
    searchlimits l = depthonly(31);
    l.softms = 1; // spent by the end of the first real iteration
    const outcome o = run(l, nullptr);
    EXPECT_EQ(o.end.stopped, 0);
    EXPECT_LT(o.iterations, 8);
}

// Both styles end every search through endsearch: a value at or below -800
// is hopeless, the count of hopeless searches in a row is kept, and the
// third of them in a row, not the fourth, resigns; the rest of the report
// is passed on as given.
TEST(Limits, EndsearchCountsHopelessSearchesInARow) {
    struct step {
        int value;
        bool stopped;
        int hopeless, resigns, counter;
    };
    const step steps[] = {
        {-800, false, 1, 0, 1}, {-5000, true, 1, 0, 2}, {-799, false, 0, 0, 0},
        {-800, false, 1, 0, 1}, {-800, false, 1, 0, 2}, {-801, true, 1, 1, 3},
        {-900, false, 1, 0, 4}, {0, false, 0, 0, 0},
    };
    const int saved = resigncounter;
    resigncounter = 0;
    reporting.end = keepend;
    pvlist line;
    int depth = 1;
    for (const step& c : steps) {
        stopsearch = c.stopped ? 1 : 0;
        lastend = searchend{};
        endsearch(depth, depth + 10, c.value, &line);
        EXPECT_EQ(lastend.depth, depth);
        EXPECT_EQ(lastend.searched, depth + 10);
        EXPECT_EQ(lastend.value, c.value);
        EXPECT_EQ(lastend.hopeless, c.hopeless) << c.value << " at " << depth;
        EXPECT_EQ(lastend.resigns, c.resigns) << c.value << " at " << depth;
        EXPECT_EQ(lastend.stopped, c.stopped ? 1 : 0);
        EXPECT_EQ(lastend.pv, &line);
        EXPECT_EQ(resigncounter, c.counter) << c.value << " at " << depth;
        depth++;
    }
    // Without a hook it still counts.
    reporting.end = nullptr;
    endsearch(1, 1, -900, &line);
    EXPECT_EQ(resigncounter, 1);
    stopsearch = 0;
    resigncounter = saved;
}

} // namespace
} // namespace tchess
