// A search stopped from outside in the middle of an iteration: the values
// of a cut iteration are bounds, so the move played is the last finished
// iteration's, unless the cut iteration has proved another move better with
// an exact value. The stops are node limits, or a stop request from the
// poll between root moves, so each falls at a chosen point of one and the
// same search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/display.h"
#include "frontend/settings.h"
#include "search/limits.h"
#include "classic/search.h"
#include "testutil.h"

namespace tchess {
namespace {

// The first passes at depths 3 and 6 fail low; at depth 6 (-530 against a
// window from -530, the depth-5 value less 50) f3d4 comes out ahead of
// c4c5, the depth-5 move, and the wide repeat then settles on c4c5.
const char* const tactical = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
constexpr unsigned seed = 1;
constexpr int depth = 6;

struct pass {
    int depth, value;
    int64_t nodes;                 // at its end
    move first;                    // the root move of its line
    std::vector<int64_t> boundary; // nodes at the end of each root move
};

std::vector<pass> passes;
std::vector<int64_t> boundary;
int rootply;
searchend lastend;
move endmove; // the root move of the line reported at the end

int64_t stopbetween; // stop between root moves once this many are evaluated

void atpoll() {
    // Between root moves the board is back at the root.
    if (board.flags.ply != rootply) return;
    boundary.push_back(nodes);
    if (nodes == stopbetween) stopsearch = 1;
}
void atiteration(const iterationinfo& i) {
    passes.push_back({i.depth, i.value, i.nodes, i.pv->moves[i.pv->count], boundary});
    boundary.clear();
}
void atend(const searchend& e) {
    lastend = e;
    endmove = e.pv && e.pv->count > 0 ? e.pv->moves[e.pv->count] : emptymove;
}

// One search of the position from a fresh game, stopped after `stopat`
// evaluations (0: not stopped), or, with `between`, at the end of the root
// move that ends there.
void run(int64_t stopat, bool between = false) {
    const int side = testing::setup(tactical, seed);
    compplayer = side;
    limits = searchlimits{};
    limits.depth = depth;
    limits.nodes = between ? 0 : stopat;
    stopbetween = between ? stopat : -1;
    resigncounter = 0;
    nodes = 0;
    rootply = board.flags.ply;
    passes.clear();
    boundary.clear();
    reporting.poll = atpoll;
    reporting.iteration = atiteration;
    reporting.end = atend;
    findbestmove(side);
    reporting.poll = nullptr;
    reporting.iteration = nullptr;
    reporting.end = nullptr;
    // Nothing of the stop may reach the next test's search.
    stopsearch = 0;
    limits = searchlimits{};
}

std::string name(const move& m) {
    char t[8];
    movetext(m, t, true);
    return t;
}

// Stops in the middle of every root move of a pass and after each: what
// must stand.
int stopinside(const pass& finished, const pass& failed, const pass& p, int64_t from) {
    int stops = 0;
    const int repeatbeta = failed.value + 2;
    for (size_t k = 0; k < 2 * p.boundary.size(); k++) {
        const size_t i = k / 2;
        const bool between = k % 2 == 1;
        const int64_t to = p.boundary[i];
        const int64_t stopat = between ? to : from + (to - from) / 2;
        if (between) from = to;
        if (!between && to - stopat < 1) continue; // no node inside this move to stop at
        run(stopat, between);
        stops++;
        const std::string where = "depth " + std::to_string(p.depth) +
                                  (&p == &failed ? " failed pass" : " repeat") +
                                  (between ? ", after root move " : ", inside root move ") +
                                  std::to_string(i + 1) + ", node " + std::to_string(stopat) +
                                  ": " + name(bmove);
        EXPECT_EQ(nodes, stopat) << where;
        EXPECT_EQ(lastend.stopped, 1) << where;
        EXPECT_TRUE(equalmoves(endmove, bmove)) << where << ": the line reported is another's";
        EXPECT_EQ(lastend.value, bmove.score) << where;
        if (&p == &failed) {
            // Nothing in a failed pass is more than a bound.
            EXPECT_TRUE(equalmoves(bmove, finished.first)) << where;
            EXPECT_EQ(bmove.score, finished.value) << where;
        } else if (equalmoves(bmove, finished.first)) {
            // With its own value from the repeat once that is exact.
            if (bmove.score != finished.value) { EXPECT_LT(bmove.score, repeatbeta) << where; }
        } else {
            // Another move only with an exact value of the repeat, above the
            // most the failed pass left for the finished move.
            EXPECT_GT(bmove.score, finished.value - 50) << where;
            EXPECT_LT(bmove.score, repeatbeta) << where;
        }
    }
    return stops;
}

TEST(Stop, InsideAFailedLowIterationPlaysTheLastFinishedMove) {
    run(0);
    const std::vector<pass> whole = passes;
    int failedlow = 0, misleading = 0, stops = 0;
    for (size_t k = 1; k + 1 < whole.size(); k++) {
        const pass &finished = whole[k - 1], &failed = whole[k], &repeat = whole[k + 1];
        if (repeat.depth != failed.depth || failed.value > finished.value - 50) continue;
        ASSERT_EQ(failed.depth, finished.depth + 1);
        ASSERT_EQ(failed.boundary.size(), repeat.boundary.size());
        failedlow++;
        if (!equalmoves(failed.first, finished.first)) misleading++;
        stops += stopinside(finished, failed, failed, finished.nodes);
        stops += stopinside(finished, failed, repeat, failed.nodes);
    }
    // The shape the comment above describes.
    EXPECT_GE(failedlow, 2);
    EXPECT_GE(misleading, 1) << "no failed pass whose bounds would pick another move";
    EXPECT_GE(stops, 40); // inside and after six root moves in each of four passes
}

} // namespace
} // namespace tchess
