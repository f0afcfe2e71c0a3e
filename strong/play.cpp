#include "strong/play.h"

#include <memory>
#include <new>

#include "movegen/movegen.h"
#include "search/limits.h"
#include "search/rootmoves.h"
#include "search/lines.h"
#include "strong/level.h"
#include "strong/searcher.h"
#include "strong/threads.h"
#include "strong/tt.h"
#include "strong/value.h"

namespace tchess {

namespace {

std::unique_ptr<strong::searcher> engine;

// pvlist's layout of a line: the root move at count, the deepest at 1.
void toline(pvlist& line, const move* moves, int n) {
    if (n > pvroom) n = pvroom;
    line.count = n;
    for (int i = 0; i < n; i++) line.moves[n - i] = moves[i];
}

// How deep a search for a mate in n goes before it gives up: a mate in
// one is certain in the first iteration, which prunes nothing; a longer
// one may need the pruned search deeper than its own length, about twice
// as deep and some.
int matedepth(int n) {
    return n == 1 ? 1 : 4 * n + 8;
}

int lastdepth() {
    const bool clock = limits.softms > 0 || limits.hardms > 0;
    int asked = limits.depth < 1 ? 1 : limits.depth;
    if (limits.mate > 0 && matedepth(limits.mate) < asked) asked = matedepth(limits.mate);
    if (asked > strong::deepest) asked = strong::deepest;
    // With a clock, the front ends' 31 (Classic's deepest) sets no depth.
    return !clock || asked < 31 || limits.mate > 0 ? asked : strong::deepest;
}

} // namespace

namespace strong {

void rootmatefound(searcher& s, int depth, int value) {
    if (!reporting.line) return;
    pvlist found;
    toline(found, s.pv[0], s.pvlength[0]);
    const int64_t ms = searchms();
    tchess::nodes = s.nodes + helpernodes();
    progress.seldepth = s.seldepth;
    const iterationinfo info = {depth, value,         static_cast<int32_t>(ms / 1000),
                                ms,    tchess::nodes, &found};
    reporting.line(info);
}

void rootboundfound(searcher& s, int depth, int value, bool failedhigh) {
    if (!reporting.line) return;
    // A fail high has the line of the move that did it; a fail low has no
    // line of its own, and the last iteration's stands.
    pvlist found;
    if (failedhigh && s.pvlength[0] > 0)
        toline(found, s.pv[0], s.pvlength[0]);
    else if (s.nlines > 0)
        found = s.lines[0].line;
    else
        return;
    if (found.count == 0) return;
    const int64_t ms = searchms();
    tchess::nodes = s.nodes + helpernodes();
    iterationinfo info = {depth, value,         static_cast<int32_t>(ms / 1000),
                          ms,    tchess::nodes, &found};
    info.bound = failedhigh ? lowerbound : upperbound;
    reporting.line(info);
}

} // namespace strong

void strongnewgame() {
    strong::clearhash();
    strong::clearhelpers();
    strong::restartdraws();
    if (engine) {
        engine->clearhistory();
        engine->clearvalues();
    }
}

int strongbestmove(int side, const strongplay& how) {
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
        const int value = root.last < 0 ? nomovevalue(side, -mate) : 0;
        bmove = root.last < 0 ? emptymove : root.moves[0];
        bmove.score = value;
        if (root.last >= 0) toline(line, &bmove, 1);
        endsearch(0, 0, value, &line);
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

    // The lines asked for, no more than there are moves to begin them.
    const int legal = root.last + 1;
    restrictroot(root);
    const int choices = root.last + 1;
    // A list that names every legal move, or none, leaves the root whole.
    const bool narrowed = choices < legal;
    const int wanted = how.multipv < 1 ? 1 : how.multipv;
    // A level chooses among a few lines whatever is shown.
    const bool levelled = how.level.limited;
    const int searched = levelled && wanted < levellines ? levellines : wanted;
    const int nlines = searched < choices ? searched : choices;
    const int shown = wanted < nlines ? wanted : nlines;
    const int64_t budget = levelled ? levelnodes(how.level.elo) : 0;
    const int64_t startnodes = s.nodes;
    s.stopat = INT64_MAX;
    s.nfinished = 0;
    s.nlines = 0;
    s.nrootskip = 0;
    s.rootrestricted = narrowed;
    s.mating = limits.mate > 0 ? limits.mate : 0;

    s.rootbest = root.moves[0];
    int value = 0, completed = 0;
    const int lastiteration = lastdepth();
    toline(line, &s.rootbest, 1);
    // A level's nodes are its strength: it searches on one thread.
    startwatch(s);
    starthelpers(s, !levelled);
    for (int depth = 1; depth <= lastiteration; depth++) {
        progress.depth = depth;
        progress.currentnumber = 0;
        // Each line is searched with the moves of the better ones left out.
        int found = 0;
        for (; found < nlines; found++) {
            s.nrootskip = found;
            s.rootrestricted = found > 0 || narrowed;
            const int centre = found == 0 ? value : s.lines[found].value;
            // A line with no value of its own yet is searched in a full window.
            const int v = searchiteration(s, depth, centre, found == 0 || found < s.nlines);
            if (s.stopped) {
                // Only the best line's pass judges every move.
                if (found == 0 && s.partial) {
                    s.rootbest = s.partialbest;
                    value = s.partialvalue;
                    toline(line, s.partialpv, s.partialline);
                }
                break;
            }
            s.rootskip[found] = packmove(s.pv[0][0]);
            s.lines[found].value = v;
            toline(s.lines[found].line, s.pv[0], s.pvlength[0]);
            if (found == 0) {
                completed = depth;
                value = v;
                s.rootbest = s.pv[0][0];
                line = s.lines[0].line;
            }
        }
        if (s.stopped) break;
        s.nlines = found;
        // A later pass, with fewer moves to look at, may value its line
        // above an earlier one's: lines are shown, and the best played, by
        // value.
        stablesort(s.lines, found, [](const searcher::rootline& a, const searcher::rootline& b) {
            return a.value > b.value;
        });
        const searcher::rootline& top = s.lines[0];
        value = top.value;
        if (top.line.count > 0) s.rootbest = top.line.moves[top.line.count];
        line = top.line;
        tchess::nodes = s.nodes + helpernodes();
        progress.seldepth = s.seldepth;
        if (levelled) {
            s.nfinished = found < levellines ? found : levellines;
            for (int k = 0; k < s.nfinished; k++) s.finished[k] = s.lines[k];
            // The first iteration is always finished: a level has lines to
            // choose from however small its budget.
            s.stopat = startnodes + budget;
        }
        if (reporting.iteration) {
            const int64_t ms = searchms();
            for (int k = 0; k < shown; k++) {
                iterationinfo info = {depth, s.lines[k].value, static_cast<int32_t>(ms / 1000),
                                      ms,    tchess::nodes,    &s.lines[k].line};
                if (shown > 1) info.multipv = k + 1;
                reporting.iteration(info);
            }
        }
        if (levelled && s.nodes >= s.stopat) break;
        if (deepeningdone(s, depth, s.rootbest, value)) break;
        // A mate proven with room to spare will not come nearer.
        if (ismate(value) && depth >= 2 * (mate - (value < 0 ? -value : value)) + 2) break;
        // The mate sought: the full-width search has proven it.
        if (s.mating > 0 && matein(value) > 0 && matein(value) <= s.mating) break;
    }
    stophelpers();
    tchess::nodes = s.nodes + helpernodes();
    s.stopat = INT64_MAX;
    s.mating = 0;
    if (levelled && s.nfinished > 0) {
        int values[levellines];
        for (int k = 0; k < s.nfinished; k++) values[k] = s.finished[k].value;
        const int k = levelchoice(values, s.nfinished, how.level.elo);
        if (k > 0 && s.finished[k].line.count > 0) {
            const searcher::rootline& chosen = s.finished[k];
            s.rootbest = chosen.line.moves[chosen.line.count];
            value = chosen.value;
            line = chosen.line;
            // The last line shown was the best one; a front end that pins
            // the last line to the move (xboard's move list) must see the
            // line of the move played.
            if (reporting.iteration && shown == 1) {
                const int64_t ms = searchms();
                const iterationinfo info = {completed, value,         static_cast<int32_t>(ms / 1000),
                                            ms,        tchess::nodes, &line};
                reporting.iteration(info);
            }
        }
    }

    endsearch(completed, s.rootmoves, value, &line);
    bmove = s.rootbest;
    bmove.score = value;
    return value;
}

} // namespace tchess
