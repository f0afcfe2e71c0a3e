#include <algorithm>
#include <ctime>

#include "classic/squaretable.h"
#include "movegen/movegen.h"
#include "search/limits.h"
#include "search/lines.h"
#include "search/rootmoves.h"
#include "classic/search.h"
#include "classic/transtable.h"

namespace tchess {

int maxdepth = 4;
int timeleft;

namespace {

// A move the search may stand by when it is stopped: with its value and
// its line.
struct choice {
    bool set = false;
    move m;
    int value = 0;
    pvlist line;
};

constexpr int unbounded = 30000;

} // namespace

int firstlevel(int side) {
    const std::time_t start = std::time(nullptr);
    startclock();
    armpoll();
    movelist root;
    genmoves(side, root);
    restrictroot(root);
    if (root.last < 0) {
        // Mate or stalemate on the board: nothing to search, nothing to play.
        bmove = emptymove;
        bmove.score = nomovevalue(side, -10000);
        return bmove.score;
    }
    maxdepth = 1;
    int alpha = -900, beta = 10000;
    int previous = 30000, repeat = 0, lowrepeat = 0, elapsed = 0;
    int bestvalue = -10000, searchedmoves = 0;
    bool havebest = false;
    move best = emptymove;
    pvlist line, child;

    // A stop inside an iteration leaves values that are bounds, not values:
    // the move to stand by is then that of the last iteration the clock
    // could have ended on (not one that failed low and waits for its
    // repeat), unless the cut iteration has given another move an exact
    // value above anything it has shown of that move at its depth.
    choice finished, proved;
    int finishedbound = unbounded;
    bool cut = false;

    // Without a working clock the deepening stops after the set depth.
    const int maxtime = limits.seconds;
    const int lastdepth = maxtime >= notimelimit ? std::clamp(limits.depth, 1, 31) : 31;
    while (timeleft != 0 && maxdepth <= lastdepth && !stopsearch) {
        board.flags.squarescore[white] = board.flags.squarescore[black] = 0;
        bestvalue = -10000;
        const int startalpha = alpha;
        searchedmoves = 0;
        proved.set = false;
        for (int i = 0; i <= root.last && timeleft != 0; i++) {
            move& m = root.moves[i];
            const boardflags saved = board.flags;
            const int low = alpha;
            playmove(side, m);
            const int v = -search(side, maxdepth - 1, -beta, -alpha, child);
            if (stopsearch) {
                board.flags = saved;
                unplaymove(side, m);
                break;
            }
            m.score = v;
            if (finished.set && v < beta && equalmoves(m, finished.m))
                finishedbound = v > low ? v : low;
            if (v > bestvalue) {
                bestvalue = v;
                best = m;
                havebest = true;
                pvappend(line, child, m);
                if (bestvalue > alpha) alpha = bestvalue >= beta ? beta - 1 : bestvalue;
            } else if (havebest && bestvalue == -10000 && equalmoves(m, best)) {
                // Mated whatever it plays, so far: the move that stands
                // from before shows its own line of this iteration, not
                // one left from an iteration before.
                pvappend(line, child, m);
            }
            if (v > low && v < beta) {
                // Inside the window, so above every value before it in
                // this pass: best and line were set just now.
                proved.set = true;
                proved.m = m;
                proved.value = v;
                proved.line = line;
            }
            board.flags = saved;
            unplaymove(side, m);
            elapsed = static_cast<int>(std::time(nullptr) - start);
            if (elapsed >= maxtime && maxdepth > 2 && bestvalue >= previous - 10 && lowrepeat == 0)
                timeleft = 0;
            searchedmoves++;
            pollsearch();
            if (stopsearch) break;
        }
        // A stop after the last root move leaves a whole iteration, which
        // stands unless it failed low and waits for its repeat.
        if (stopsearch) {
            cut = searchedmoves <= root.last || (bestvalue <= startalpha && repeat == 0);
            if (cut) break;
        }
        // Equal values keep their order: the move that stood first stays
        // ahead of any that only matched it.
        stablesort(root.moves, root.last + 1,
                   [](const move& a, const move& b) { return a.score > b.score; });
        if (reporting.iteration) {
            const iterationinfo info = {maxdepth, bestvalue, elapsed, searchms(), nodes, &line};
            reporting.iteration(info);
        }
        previous = bestvalue;

        if (bestvalue <= startalpha && repeat == 0) {
            repeat = 1;
            alpha = -10000;
            beta = bestvalue + 2;
            timeleft = 1;
            lowrepeat = 1;
        } else {
            // An iteration the clock could end on: its move stands from now.
            finished.set = true;
            finished.m = best;
            finished.value = bestvalue;
            finished.line = line;
            finishedbound = unbounded;
            if (bestvalue >= beta && repeat == 0) {
                repeat = 1;
                beta = 10000;
                alpha = bestvalue - 2;
            } else {
                maxdepth++;
                repeat = 0;
                lowrepeat = 0;
                alpha = bestvalue - 50;
                beta = bestvalue + 50;
            }
        }
        if (beta <= -900) beta = -890;
        if (alpha > 9999) alpha = 9990;
        if (lowrepeat == 0 && elapsed >= maxtime) timeleft = 0;
        if (bestvalue == 10000) timeleft = 0;
        if (limits.softms > 0 && searchms() >= limits.softms) timeleft = 0;
    }

    const pvlist* played = &line;
    if (cut) {
        const bool better = proved.set && (!finished.set || equalmoves(proved.m, finished.m) ||
                                           proved.value > finishedbound);
        const choice* c = better ? &proved : (finished.set ? &finished : nullptr);
        if (c) {
            best = c->m;
            best.score = c->value;
            bestvalue = c->value;
            havebest = true;
            played = &c->line;
        } else if (havebest) {
            // Cut inside the first iteration: the best of its finished moves.
            bestvalue = best.score;
        }
    }
    endsearch(maxdepth, searchedmoves, bestvalue, played);
    if (!havebest) {
        // Every move loses to a forced mate: play the first one.
        best = root.moves[0];
        best.score = bestvalue;
    }
    bmove = best;
    return best.score;
}

int findbestmove(int side) {
    transtableready();
    if (gamestate <= 2) updatesquaretable();
    timeleft = 1;
    stopsearch = 0;
    return firstlevel(side);
}

} // namespace tchess
