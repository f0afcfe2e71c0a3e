#include "strong/play.h"

#include <memory>
#include <new>

#include "movegen/movegen.h"
#include "search/limits.h"
#include "search/search.h"
#include "strong/searcher.h"
#include "strong/techniques.h"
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
    s.stopped = false;
    s.loadgame(side);
    // What was learnt for the last move mostly still holds, at half weight.
    for (auto& bySide : s.history)
        for (auto& byFrom : bySide)
            for (int& h : byFrom) h /= 2;
    for (plyentry& e : s.stack) e.killers[0] = e.killers[1] = 0;

    s.rootbest = root.moves[0];
    int value = 0, completed = 0;
    const int deepest = lastdepth();
    toline(line, &s.rootbest, 1);
    for (int depth = 1; depth <= deepest; depth++) {
        s.seldepth = 0;
        progress.depth = depth;
        progress.currentnumber = 0;
        int delta = 20;
        int alpha = -infinite, beta = infinite;
        if (enabled.aspiration && depth >= 5 && !ismate(value)) {
            alpha = value - delta;
            beta = value + delta;
        }
        int v = 0;
        for (;;) {
            s.partial = false;
            s.rootmoves = 0;
            v = pvs(s, alpha, beta, depth, 0, false);
            if (s.stopped) break;
            if (v <= alpha) {
                beta = (alpha + beta) / 2;
                alpha = v - delta < -infinite ? -infinite : v - delta;
            } else if (v >= beta) {
                beta = v + delta > infinite ? infinite : v + delta;
            } else {
                break;
            }
            delta += delta / 2;
            if (delta > 600) alpha = -infinite, beta = infinite;
        }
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
        tchess::nodes = s.nodes;
        progress.seldepth = s.seldepth;
        if (reportiteration) {
            const int64_t ms = searchms();
            const iterationinfo info = {depth, v,       static_cast<int32_t>(ms / 1000),
                                        ms,    s.nodes, &line};
            reportiteration(info);
        }
        if (limits.softms > 0 && searchms() >= limits.softms) break;
        // A mate proven with room to spare will not come nearer.
        if (ismate(v) && depth >= 2 * (mate - (v < 0 ? -v : v)) + 2) break;
    }
    tchess::nodes = s.nodes;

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
