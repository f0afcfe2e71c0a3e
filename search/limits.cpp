#include "search/limits.h"

#include <chrono>

#include "movegen/attack.h"
#include "search/lines.h"

namespace tchess {

searchlimits limits;
volatile int stopsearch = 0;
int64_t nodecap = 0;
searchprogress progress;
reporter reporting;
int64_t nodes;
int64_t nextpoll = pollinterval;
int resigncounter;

namespace {
std::chrono::steady_clock::time_point searchstart;
}

void startclock() {
    searchstart = std::chrono::steady_clock::now();
}

int64_t searchms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 searchstart)
        .count();
}

namespace {
// The node count the search may not pass: limits.nodes or nodecap (0: none).
int64_t nodebound() {
    int64_t bound = limits.nodes;
    if (nodecap > 0 && (bound == 0 || nodecap < bound)) bound = nodecap;
    return bound;
}
} // namespace

void armpoll() {
    nextpoll = nodes + pollinterval;
    const int64_t bound = nodebound();
    if (bound > 0 && nextpoll > bound) nextpoll = bound;
}

void freshlimits() {
    limits = searchlimits{};
    stopsearch = 0;
    nodes = 0;
    nextpoll = pollinterval;
    progress = searchprogress{};
}

void endsearch(int depth, int searched, int value, const pvlist* pv) {
    const bool hopeless = value <= hopelessvalue;
    resigncounter = hopeless ? resigncounter + 1 : 0;
    if (reporting.end) {
        const searchend end = {depth,           searched, value, hopeless, resigncounter == 3,
                               stopsearch != 0, pv};
        reporting.end(end);
    }
}

int nomovevalue(int side, int matedvalue) {
    return incheck(side, piecetable[side][0]) ? matedvalue : 0;
}

void pollsearch() {
    armpoll();
    const int64_t bound = nodebound();
    if (bound > 0 && nodes >= bound) stopsearch = 1;
    if (limits.hardms > 0 && searchms() >= limits.hardms) stopsearch = 1;
    if (reporting.poll) reporting.poll();
}

} // namespace tchess
