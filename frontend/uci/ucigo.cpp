#include "frontend/uci/ucigo.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/bookplay.h"
#include "frontend/input.h"
#include "frontend/settings.h"
#include "frontend/timeman.h"
#include "frontend/uci/uciinfo.h"
#include "frontend/uci/ucilag.h"
#include "frontend/uci/uciposition.h"
#include "frontend/uci/ucistate.h"
#include "movegen/movegen.h"
#include "position/position.h"
#include "search/limits.h"
#include "search/rootmoves.h"
#include "classic/search.h"
#include "engine/bookplay.h"
#include "engine/engine.h"
#include "strong/value.h"

namespace tchess {

namespace {


// The go under way, everything its hooks keep: each go starts from a
// fresh one, so nothing of the search before reaches it.
struct gostate {
    uciclock::time_point gotime;
    bool searching = false;
    bool infinite = false;    // "go infinite": bestmove waits for stop
    bool pondering = false;   // "go ponder" until ponderhit
    bool stopheard = false;
    timeplan ponderplan = {0, 0};
    bool ponderclock = false; // the ponder search has a clock for after ponderhit
    // The hard limits wait for the first iteration, so that even the
    // shortest search plays a move it has valued and shows its line. From
    // then on the node count is looked at when it reaches the limit, not at
    // the next regular poll: a limit beyond the first iteration is met
    // exactly.
    int64_t pendinghardms = 0;
    int64_t pendingnodes = 0;
    bool limitsarmed = false;
    // A search on the clock begins no iteration its hard limit would cut.
    bool predicting = false;
    int64_t lastiterationend = 0, lastiterationms = 0;
    // What the search reported at its end, and its last finished depth.
    int lastdepth = 0;
    searchend lastend{};
    pvlist finalpv{}; // the line at the end of the search
    // Progress between the lines of finished iterations: the root move
    // searched, once the search has run a second, and a line at least once
    // a second however long an iteration takes.
    int64_t lastshownms = 0;
    int showndepth = 0, shownnumber = 0;
    // A line waits for the end of the search before the one looked at.
    bool linewaits = false;
};
gostate thisgo;

void armlimits() {
    thisgo.limitsarmed = true;
    searchlimits& run = theengine().running();
    if (thisgo.pendinghardms > 0) run.hardms = thisgo.pendinghardms;
    if (thisgo.pendingnodes > 0) {
        run.nodes = thisgo.pendingnodes;
        armpoll();
        if (nodes >= thisgo.pendingnodes) theengine().stop();
    }
}

// A bestmove held back until stop or ponderhit.
bool holding = false;
char heldline[64];

void progresslines() {
    if (theengine().style() != playstyle::strong || progress.depth == 0) return;
    const int64_t ms = searchms();
    if (ms < 1000) return;
    char mt[6];
    if (progress.currentnumber > 0 &&
        (progress.currentnumber != thisgo.shownnumber || progress.depth != thisgo.showndepth)) {
        thisgo.shownnumber = progress.currentnumber;
        thisgo.showndepth = progress.depth;
        ucimovetext(progress.current, mt);
        std::printf("info depth %d currmove %s currmovenumber %d\n", progress.depth, mt,
                    progress.currentnumber);
    }
    if (ms - thisgo.lastshownms < 1000) return;
    thisgo.lastshownms = ms;
    std::printf("info depth %d seldepth %d time %" PRId64 " nodes %" PRId64 " nps %" PRId64
                " hashfull %d\n",
                progress.depth, progress.seldepth > progress.depth ? progress.seldepth : progress.depth,
                ms, nodes, nodes * 1000 / ms, theengine().hashfull());
}

void uciiteration(const iterationinfo& info) {
    thisgo.lastshownms = info.ms;
    thisgo.lastdepth = info.depth;
    if (!thisgo.limitsarmed) armlimits();
    const int64_t took = info.ms - thisgo.lastiterationend;
    searchlimits& run = theengine().running();
    if (thisgo.predicting && run.hardms > 0 &&
        !worthdeepening(info.ms, took, thisgo.lastiterationms, run.hardms)) {
        // The root search looks at the soft target right after this.
        run.softms = info.ms > 0 ? info.ms : 1;
        if (session.debugmode) infostring("no deeper iteration: the hard limit would cut it short");
    }
    thisgo.lastiterationend = info.ms;
    thisgo.lastiterationms = took;
    // Every root move lost at once: nothing to show until the end.
    if (info.pv->count == 0) return;
    printinfo(info.depth, info.value, info.ms, info.nodes, info.pv, nullptr, info.multipv);
}

// A mate found inside an iteration, or the bound its window failed on,
// shown before the iteration ends.
void uciline(const iterationinfo& info) {
    // Several lines are ranked by finished iterations alone.
    if (info.bound && theengine().options().multipv > 1) return;
    thisgo.lastshownms = info.ms;
    printinfo(info.depth, info.value, info.ms, info.nodes, info.pv, nullptr,
              theengine().options().multipv > 1 ? 1 : 0, info.bound);
}

void uciend(const searchend& end) {
    thisgo.lastend = end;
    thisgo.finalpv.count = 0;
    if (end.pv) thisgo.finalpv = *end.pv;
}

void bestmoveout(const char* line) {
    std::printf("%s\n", line);
    clockmoved(session.tomove);
}

} // namespace

void releasebestmove() {
    if (!holding) return;
    holding = false;
    bestmoveout(heldline);
}

bool holdingbestmove() {
    return holding;
}

void debugcommand(const char* p) {
    token t;
    if (!nexttoken(p, t)) {
        infostring(session.debugmode ? "debug on" : "debug off");
        return;
    }
    if (is(t, "on")) session.debugmode = true;
    if (is(t, "off")) session.debugmode = false;
}

namespace {

// What is heard while the search runs.
void ponderhit() {
    if (!thisgo.pondering) return;
    thisgo.pondering = false;
    if (thisgo.ponderclock) clockon();
    if (thisgo.ponderclock && thisgo.searching) {
        // The clock runs for us from now on, and the time spent pondering
        // counts toward the move: the target from the search's start (one
        // already past it moves now), the hard limit from now.
        const int64_t now = searchms();
        thisgo.pendinghardms = now + thisgo.ponderplan.hardms;
        theengine().ponderhit(thisgo.ponderplan.softms, thisgo.limitsarmed ? thisgo.pendinghardms : 0);
        if (thisgo.lastdepth > 0 && now >= thisgo.ponderplan.softms) theengine().stop();
    }
}

// Carries out a whole line out of turn, as the search runs, when it is one
// of the commands heard at once; false for those that wait their turn.
// An unknown line is answered at once only when nothing waits before it.
bool duringsearch(const char* line) {
    const char* p = line;
    token command;
    if (!findcommand(p, command)) {
        if (thisgo.linewaits) return false;
        unknowncommand(line);
        return true;
    }
    if (is(command, "isready")) {
        std::printf("readyok\n");
    } else if (is(command, "stop")) {
        thisgo.stopheard = true;
        theengine().stop();
    } else if (is(command, "ponderhit")) {
        ponderhit();
    } else if (is(command, "quit")) {
        session.quitting = true;
        theengine().stop();
    } else if (is(command, "debug")) {
        debugcommand(p);
    } else if (is(command, "register")) {
    } else {
        return false;
    }
    return true;
}

// isready, stop, ponderhit and quit are carried out as they come, however
// many lines wait before them (a position, a go, a setoption sent during
// the search wait for its end, and must not deafen it). Once a stop or a
// quit is heard nothing more is: what comes after it is for after the
// bestmove, so that every answer keeps the order of the commands.
void ucipoll() {
    if (thisgo.stopheard || session.quitting) return;
    if (thisgo.searching) progresslines();
    // Whole lines, as the reader after the search takes them: an isready
    // is heard however many blanks it comes with.
    static char line[ucilinesize];
    int index = 0;
    while (lookahead(line, index, sizeof line)) {
        if (!wholeline(line) || !duringsearch(line)) {
            thisgo.linewaits = true;
            continue;
        }
        droplooked();
        if (thisgo.stopheard || session.quitting) return;
    }
    if (session.fromstdin && inputended()) {
        // Nobody is left to stop the search or to wait for a deeper one:
        // its move now, then the lines still waiting, which the sender gave
        // before it went, and then the program ends.
        thisgo.stopheard = true;
        theengine().stop();
    }
}

struct goparams {
    bool infinite = false, ponder = false;
    static constexpr int64_t absent = INT64_MIN;
    int64_t wtime = absent, btime = absent, winc = 0, binc = 0, movetime = absent;
    int64_t movestogo = 0, depth = absent, nodes = absent, mate = absent;
    int nsearchmoves = 0;
    move searchmoves[maxmoves];
};

bool goword(const token& t) {
    for (const char* w : {"infinite", "ponder", "wtime", "btime", "winc", "binc", "movestogo",
                          "movetime", "depth", "nodes", "mate", "searchmoves"})
        if (is(t, w)) return true;
    return false;
}

// A number written with a fraction or an exponent ("1e5", "2.5e3"), in
// decimal: its value rounded to a whole number. No hexadecimal, no
// infinity.
bool decimalnumber(const token& t, int64_t& out) {
    if (t.len == 0 || t.len > 40) return false;
    char text[41];
    bool digit = false;
    for (size_t i = 0; i < t.len; i++) {
        const char c = t.at[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-')
            return false;
        text[i] = c;
    }
    text[t.len] = '\0';
    if (!digit) return false;
    char* end = nullptr;
    const double d = std::strtod(text, &end);
    if (end != text + t.len || !std::isfinite(d)) return false;
    constexpr double largest = 9.0e18;
    out = static_cast<int64_t>(std::llround(d < -largest ? -largest : (d > largest ? largest : d)));
    return true;
}

goparams readgo(const char* p) {
    goparams g;
    token t, v;
    int64_t n = 0;
    // The value after a limit's word: a whole number, or one in another
    // decimal notation, which is told as read; anything else is left out,
    // and said so, as if the limit had not been given.
    const auto value = [&](int64_t& out) {
        char text[160];
        const int namelen = static_cast<int>(t.len);
        const char* q = p;
        if (!nexttoken(q, v) || goword(v)) {
            std::snprintf(text, sizeof text, "%.*s has no value: left out", namelen, t.at);
            infostring(text);
            return;
        }
        p = q;
        const int valuelen = static_cast<int>(v.len < 40 ? v.len : 40);
        if (number(v, n)) {
            out = n;
        } else if (decimalnumber(v, n)) {
            out = n;
            std::snprintf(text, sizeof text, "%.*s %.*s read as %.*s %" PRId64, namelen, t.at,
                          valuelen, v.at, namelen, t.at, n);
            infostring(text);
        } else {
            std::snprintf(text, sizeof text, "%.*s %.*s is no decimal number: left out", namelen,
                          t.at, valuelen, v.at);
            infostring(text);
        }
    };
    while (nexttoken(p, t)) {
        if (is(t, "infinite"))
            g.infinite = true;
        else if (is(t, "ponder"))
            g.ponder = true;
        else if (is(t, "wtime"))
            value(g.wtime);
        else if (is(t, "btime"))
            value(g.btime);
        else if (is(t, "winc"))
            value(g.winc);
        else if (is(t, "binc"))
            value(g.binc);
        else if (is(t, "movestogo"))
            value(g.movestogo);
        else if (is(t, "movetime"))
            value(g.movetime);
        else if (is(t, "depth"))
            value(g.depth);
        else if (is(t, "nodes"))
            value(g.nodes);
        else if (is(t, "mate"))
            value(g.mate);
        else if (is(t, "searchmoves")) {
            // The list ends at the first word that is no legal move here.
            const char* q = p;
            move m;
            while (nexttoken(q, v) && findmove(session.tomove, v, m)) {
                p = q;
                bool listed = false;
                for (int i = 0; i < g.nsearchmoves; i++)
                    listed = listed || samemove(g.searchmoves[i], m);
                if (!listed && g.nsearchmoves < maxmoves) g.searchmoves[g.nsearchmoves++] = m;
            }
            if (g.nsearchmoves == 0) infostring("searchmoves names no legal move: every move is searched");
        }
    }
    return g;
}

int64_t atleastone(int64_t value, const char* name, const char* unit) {
    if (value == goparams::absent || value >= 1) return value;
    char text[128];
    std::snprintf(text, sizeof text, "%s %" PRId64 " is less than one %s: searching as for %s 1",
                  name, value, unit, name);
    infostring(text);
    return 1;
}

void finishgo(const char* line) {
    if (session.quitting || !(thisgo.infinite || thisgo.pondering) || thisgo.stopheard) {
        // A ponder search stopped was not on our clock after all.
        if (thisgo.pondering) clockoff();
        bestmoveout(line);
        return;
    }
    holding = true;
    std::snprintf(heldline, sizeof heldline, "%s", line);
}

// A position of the book is answered at once, with a move its weights
// draw; the front end is told which and how heavy it was.
bool playbook() {
    booklist list;
    std::string problem;
    bookchoices(session.tomove, list, problem);
    if (!problem.empty()) infostring(problem.c_str());
    bookchoice chosen;
    if (!drawbookmove(list, chosen)) return false;
    char mt[6], text[160];
    ucimovetext(chosen.m, mt);
    std::snprintf(text, sizeof text, "book move %s, weight %d of %" PRId64 " (%d moves in the book)",
                  mt, chosen.weight, list.total, list.count);
    infostring(text);
    std::printf("info depth 0 time 0 nodes 0 pv %s\n", mt);
    clockoff();
    char best[32];
    std::snprintf(best, sizeof best, "bestmove %s", mt);
    finishgo(best);
    return true;
}

} // namespace

void go(const char* p) {
    thisgo = gostate{};
    thisgo.gotime = uciclock::now();
    const goparams g = readgo(p);
    thisgo.infinite = g.infinite;
    thisgo.pondering = g.ponder;
    thisgo.stopheard = false;
    lookfromstart();
    thisgo.linewaits = false;

    if (positionrefused()) {
        infostring("no position to search: the last position command was refused");
        finishgo("bestmove 0000");
        return;
    }
    movelist legal;
    genmoves(session.tomove, legal);
    if (legal.last < 0) {
        const bool mated = incheck(session.tomove, piecetable[session.tomove][0]);
        std::printf(mated ? "info depth 0 score mate 0\n" : "info depth 0 score cp 0\n");
        finishgo("bestmove 0000");
        return;
    }
    // Analysis wants the search's own view, not the book's; so does a front
    // end that asks for several lines or names the moves to choose from.
    if (!thisgo.infinite && !theengine().options().analysing && g.mate == goparams::absent && theengine().options().multipv <= 1 &&
        g.nsearchmoves == 0 &&
        playbook())
        return;

    searchlimits wanted;
    wanted.seconds = notimelimit;
    // No depth asked: as deep as the search goes (Classic stops at 31).
    wanted.depth = strong::deepest;
    // A limit below the shortest search gets the shortest search, and says
    // so: a limit that can never be reached would make a search without end.
    const int64_t plydepth = atleastone(g.depth, "depth", "ply");
    const int64_t mate = atleastone(g.mate, "mate", "move");
    const int64_t nodecount = atleastone(g.nodes, "nodes", "node");
    if (plydepth != goparams::absent)
        wanted.depth = static_cast<int32_t>(plydepth > strong::deepest ? strong::deepest : plydepth);
    if (mate != goparams::absent) {
        // Strong deepens until it has the mate; Classic to the mate's length.
        wanted.mate = static_cast<int32_t>(mate > strong::deepest ? strong::deepest : mate);
        const int64_t plies = 2 * mate - 1;
        if (theengine().style() != playstyle::strong && plies < wanted.depth)
            wanted.depth = static_cast<int32_t>(plies);
    }
    thisgo.pendingnodes = nodecount != goparams::absent ? nodecount : 0;
    thisgo.pendinghardms = 0;
    thisgo.limitsarmed = false;

    const int64_t left = session.tomove == white ? g.wtime : g.btime;
    const int64_t inc = session.tomove == white ? g.winc : g.binc;
    bool timed = false;
    timeplan plan = {0, 0};
    clockoff();
    if (left != goparams::absent) {
        clockgo(session.tomove, left, inc, !thisgo.pondering && !thisgo.infinite, thisgo.gotime);
        const int32_t togo = static_cast<int32_t>(
            g.movestogo > maxmovestogo ? maxmovestogo : (g.movestogo < 0 ? 0 : g.movestogo));
        const int64_t reserve = clockreserve(theengine().options().moveoverhead);
        plan = theengine().style() == playstyle::strong ? clockplan(left, inc, togo, reserve)
                                                        : evenshareplan(left, inc, togo, reserve);
        // Classic's iterations grow five to eight times over, one to the
        // next: the room the hard limit leaves for an iteration begun near
        // the target would let one run to three times it (a twelfth of the
        // game on the first move). Classic's hard limit is the target.
        if (theengine().style() != playstyle::strong) plan.hardms = std::max(plan.softms, std::min(plan.hardms, 2 * plan.softms));
        timed = true;
    }
    if (g.movetime != goparams::absent) {
        const timeplan fixed = movetimeplan(g.movetime, theengine().options().moveoverhead);
        plan = timed ? tighter(plan, fixed) : fixed;
        timed = true;
    }
    thisgo.ponderclock = thisgo.pondering && timed;
    thisgo.ponderplan = plan;
    // A fixed move time is spent; a clock is saved where it would be wasted
    // (the Strong deepening judges its own iterations against the plan).
    thisgo.predicting = left != goparams::absent && theengine().style() != playstyle::strong;
    thisgo.lastiterationend = thisgo.lastiterationms = 0;
    if (timed && !thisgo.pondering && !thisgo.infinite) {
        // The front end's clock started when it sent "go".
        const int64_t spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(uciclock::now() - thisgo.gotime).count();
        wanted.softms = plan.softms - spent < 1 ? 1 : plan.softms - spent;
        thisgo.pendinghardms = plan.hardms - spent < 1 ? 1 : plan.hardms - spent;
    }
    if (timed && session.debugmode) {
        char text[128];
        std::snprintf(text, sizeof text, "time soft %" PRId64 " hard %" PRId64 " ms", plan.softms,
                      plan.hardms);
        infostring(text);
    }

    freshinfo();
    thisgo.lastshownms = 0;
    thisgo.showndepth = thisgo.shownnumber = 0;
    thisgo.lastdepth = 0;
    thisgo.lastend = searchend{};
    thisgo.finalpv.count = 0;
    compplayer = session.tomove; // the square tables judge the mating phase from its side
    if (theengine().options().multipv > 1 && theengine().style() != playstyle::strong)
        infostring("MultiPV needs the Strong style: one line is shown");
    if (theengine().level().limited && theengine().style() != playstyle::strong)
        infostring("UCI_LimitStrength needs the Strong style: it plays at full strength");
    rootmovelist only;
    only.count = g.nsearchmoves;
    for (int i = 0; i < g.nsearchmoves; i++) only.moves[i] = g.searchmoves[i];
    reporter hooks;
    hooks.poll = ucipoll;
    hooks.iteration = uciiteration;
    hooks.line = uciline;
    hooks.end = uciend;
    thisgo.searching = true;
    theengine().go(session.tomove, wanted, hooks, &only);
    thisgo.searching = false;

    if (session.debugmode) {
        char text[96];
        std::snprintf(text, sizeof text, "the search ended after %" PRId64 " nodes%s", nodes,
                      thisgo.lastend.stopped ? ", stopped" : "");
        infostring(text);
    }

    // The last line before bestmove tells the search's whole nodes and
    // time: a search stopped inside an iteration has gone on since its
    // last line, and may have changed its mind; the shortest has shown none.
    const pvlist* line = &thisgo.finalpv;
    const bool lineleads = line->count > 0 && samemove(line->moves[line->count], bmove);
    if (!shownlast(bmove, nodes)) {
        // The depth is that of the last finished iteration: Classic's end
        // report counts the one it broke off.
        const int depth = thisgo.lastdepth > 0 ? thisgo.lastdepth : std::max(1, static_cast<int>(thisgo.lastend.depth));
        // Every line of a search of several lines names its rank; the line
        // of the move played is the best one.
        const int rank = theengine().style() == playstyle::strong && theengine().options().multipv > 1 ? 1 : 0;
        printinfo(depth, bmove.score, searchms(), nodes, lineleads ? line : nullptr, &bmove, rank);
    }

    char text[64], mt[6], pm[6];
    ucimovetext(bmove, mt);
    if (lineleads && line->count >= 2) {
        ucimovetext(line->moves[line->count - 1], pm);
        std::snprintf(text, sizeof text, "bestmove %s ponder %s", mt, pm);
    } else {
        std::snprintf(text, sizeof text, "bestmove %s", mt);
    }
    finishgo(text);
}

} // namespace tchess
