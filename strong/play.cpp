#include "strong/play.h"

#include <memory>
#include <new>

#include "movegen/movegen.h"
#include "search/limits.h"
#include "search/search.h"
#include "strong/searcher.h"
#include "strong/threads.h"
#include "strong/tt.h"
#include "strong/value.h"

namespace tchess {

namespace {

std::unique_ptr<strong::searcher> engine;

// The designed layout of a line: the root move at count, the deepest at 1.
void toline(pvlist& line, const move* moves, int n) {
    if (n > pvroom) n = pvroom;
    line.count = n;
    for (int i = 0; i < n; i++) line.moves[n - i] = moves[i];
}

int lastdepth() {
    const bool clock = limits.softms > 0 || limits.hardms > 0;
    const int asked = limits.depth < 1 ? 1 : limits.depth;
    if (!clock) return asked < strong::maxply - 8 ? asked : strong::maxply - 8;
    return asked < 31 ? asked : strong::maxply - 8;
}

} // namespace

void strongnewgame() {
    strong::clearhash();
    strong::clearhelpers();
    if (engine) {
        engine->clearhistory();
        engine->clearvalues();
    }
}

int strongbestmove(int side) {
    using namespace strong;
    stopsearch = 0;
    startclock();
    armpoll();
    if (!engine) {
        engine.reset(new (std::nothrow) searcher);
        if (engine) engine->clearhistory();
    }
    ensurehash();
    newsearch();

    movelist root;
    genmoves(side, root);
    progress = searchprogress{};
    progress.rootmoves = root.last + 1;
    pvlist line;
    if (root.last < 0 || !engine) {
        // Without a searcher (no memory) the first legal move is played.
        const bool mated = root.last < 0 && incheck(side, piecetable[side][0]);
        const int value = root.last < 0 ? (mated ? -mate : 0) : 0;
        bmove = root.last < 0 ? emptymove : root.moves[0];
        bmove.score = value;
        if (root.last >= 0) toline(line, &bmove, 1);
        const bool hopeless = value <= -800;
        resigncounter = hopeless ? resigncounter + 1 : 0;
        if (reportend) {
            const searchend end = {0,    0, value, hopeless, resigncounter == 3, stopsearch != 0,
                                   &line};
            reportend(end);
        }
        return value;
    }

    searcher& s = *engine;
    s.side = side;
    s.nodes = tchess::nodes;
    s.othernodes = 0;
    // With helpers, a poll every quarter of the interval (in the main
    // search's own nodes) at most.
    s.pollahead = threadcount() > 1 ? pollinterval - pollinterval / 4 : 0;
    s.stopped = false;
    s.loadgame(side);
    s.agehistory();

    s.rootbest = root.moves[0];
    int value = 0, completed = 0;
    const int deepest = lastdepth();
    toline(line, &s.rootbest, 1);
    starthelpers(s);
    for (int depth = 1; depth <= deepest; depth++) {
        s.seldepth = 0;
        progress.depth = depth;
        progress.currentnumber = 0;
        const int v = searchiteration(s, depth, value);
        if (s.stopped) {
            if (s.partial) {
                s.rootbest = s.partialbest;
                value = s.partialvalue;
                toline(line, s.partialpv, s.partialline);
            }
            break;
        }
        completed = depth;
        value = v;
        s.rootbest = s.pv[0][0];
        toline(line, s.pv[0], s.pvlength[0]);
        tchess::nodes = s.nodes + helpernodes();
        progress.seldepth = s.seldepth;
        if (reportiteration) {
            const int64_t ms = searchms();
            const iterationinfo info = {depth,         v,    static_cast<int32_t>(ms / 1000), ms,
                                        tchess::nodes, &line};
            reportiteration(info);
        }
        if (limits.softms > 0 && searchms() >= limits.softms) break;
        // A mate proven with room to spare will not come nearer.
        if (ismate(v) && depth >= 2 * (mate - (v < 0 ? -v : v)) + 2) break;
    }
    stophelpers();
    tchess::nodes = s.nodes + helpernodes();

    const bool hopeless = value <= -800;
    resigncounter = hopeless ? resigncounter + 1 : 0;
    if (reportend) {
        const searchend end = {completed,          s.rootmoves,     value, hopeless,
                               resigncounter == 3, stopsearch != 0, &line};
        reportend(end);
    }
    bmove = s.rootbest;
    bmove.score = value;
    return value;
}

} // namespace tchess
