#include "frontend/uci.h"

#include <cctype>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "eval/squaretable.h"
#include "frontend/gameloop.h"
#include "frontend/input.h"
#include "frontend/setup.h"
#include "frontend/timeman.h"
#include "movegen/movegen.h"
#include "position/position.h"
#include "search/limits.h"
#include "search/search.h"
#include "search/transtable.h"

namespace tchess {

namespace {

constexpr const char* startfen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// A whole command line: a game of many moves sent as one "position" line.
constexpr size_t ucilinesize = 1 << 17;
char bigline[ucilinesize];

// Options.
int64_t moveoverhead = 30;
bool debugmode = false;

// The position of the last "position" command: its base text and how many
// of its moves stand on the board after the base's ply. A later command
// that only adds moves plays just those, so the game's history counts,
// phase and square tables carry on from move to move as in a game.
char basefen[linesize] = "";
bool havebase = false;
int baseply = 0;
int applied = 0;
int tomove = white;

// The search under way.
using clock = std::chrono::steady_clock;
clock::time_point gotime;
bool searching = false;
bool infinite = false;  // "go infinite": bestmove waits for stop
bool pondering = false; // "go ponder" until ponderhit
bool stopheard = false;
bool quitting = false;
bool fromstdin = false; // uciloop drives: the end of input is a quit
timeplan ponderplan = {0, 0};
bool ponderclock = false; // the ponder search has a clock for after ponderhit

// The hard limits wait for the first iteration, so that even the shortest
// search plays a move it has valued and shows its line.
int64_t pendinghardms = 0;
int64_t pendingnodes = 0;
bool limitsarmed = false;

void armlimits() {
    limitsarmed = true;
    if (pendinghardms > 0) limits.hardms = pendinghardms;
    if (pendingnodes > 0) limits.nodes = pendingnodes;
}

// A search on the clock begins no iteration its hard limit would cut.
bool predicting = false;
int64_t lastiterationend = 0, lastiterationms = 0;

// What the reports saw of it.
bool printedpv = false;
move lastfirst;
int lastdepth = 0;
int matemoves = 0; // the last mate length the board confirmed, signed
searchend lastend;
pvlist finalpv; // the line at the end of the search

// The front end's own delay on each move, as its clock shows it: what it
// charged for our last move beyond what we spent from its go (or
// ponderhit) to our bestmove. When it is larger than the Move Overhead it
// takes its place as the reserve, for a front end (or a protocol adaptor,
// or a loaded machine) slower than the option says.
int64_t measuredlag = 0;
bool clockrunning = false; // this search is on the front end's clock
clock::time_point clockstart;
bool havelast = false;
int lastside = none;
int64_t lastleft = 0, lastinc = 0, lastspent = 0;
int64_t thisleft = 0, thisinc = 0;

constexpr int64_t maxlag = 1000; // more is another clock, not a delay

// About 35 years in milliseconds: a clock or increment beyond it tells of
// no delay, and below it the sum here stays inside the 64-bit range.
constexpr int64_t longestclock = int64_t{1} << 40;

bool clocklike(int64_t ms) {
    return ms >= -longestclock && ms <= longestclock;
}

void noteclock(int side, int64_t left) {
    if (!havelast || lastside != side) return;
    if (!clocklike(lastleft) || !clocklike(lastinc) || !clocklike(left) || !clocklike(lastspent))
        return;
    const int64_t lag = lastleft + lastinc - left - lastspent;
    if (lag < 0 || lag > maxlag) return;
    measuredlag = lag > measuredlag ? lag : (3 * measuredlag + lag) / 4;
}

// A bestmove held back until stop or ponderhit.
bool holding = false;
char heldline[64];

// ----------------------------------------------------------------- words

struct token {
    const char* at = nullptr;
    size_t len = 0;
};

bool space(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool nexttoken(const char*& p, token& t) {
    while (*p && space(*p)) p++;
    if (!*p) return false;
    t.at = p;
    while (*p && !space(*p)) p++;
    t.len = static_cast<size_t>(p - t.at);
    return true;
}

bool is(const token& t, const char* word) {
    return std::strlen(word) == t.len && std::strncmp(t.at, word, t.len) == 0;
}

bool sameword(const char* a, size_t n, const char* b) {
    if (std::strlen(b) != n) return false;
    for (size_t i = 0; i < n; i++)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A decimal number, sign allowed, clamped to the 64-bit range it fits.
bool number(const token& t, int64_t& out) {
    size_t i = 0;
    bool negative = false;
    if (i < t.len && (t.at[i] == '+' || t.at[i] == '-')) negative = t.at[i++] == '-';
    if (i == t.len) return false;
    int64_t n = 0;
    for (; i < t.len; i++) {
        if (t.at[i] < '0' || t.at[i] > '9') return false;
        if (n < INT64_MAX / 10 - 10) n = n * 10 + (t.at[i] - '0');
    }
    out = negative ? -n : n;
    return true;
}

constexpr const char* commands[] = {"uci",      "debug",      "isready",  "setoption",
                                    "register", "ucinewgame", "position", "go",
                                    "stop",     "ponderhit",  "quit"};

// The first known command word of the line: unknown words before it are
// skipped, as the protocol asks.
bool findcommand(const char*& p, token& command) {
    token t;
    while (nexttoken(p, t))
        for (const char* c : commands)
            if (is(t, c)) {
                command = t;
                return true;
            }
    return false;
}

// ----------------------------------------------------------------- moves

void ucimovetext(const move& m, char* out) {
    out[0] = static_cast<char>('a' + m.from % 16);
    out[1] = static_cast<char>('1' + m.from / 16);
    out[2] = static_cast<char>('a' + m.to % 16);
    out[3] = static_cast<char>('1' + m.to / 16);
    out[4] = '\0';
    if (m.special > 1) {
        out[4] = " pnbrqk"[m.special];
        out[5] = '\0';
    }
}

bool samemove(const move& a, const move& b) {
    return a.from == b.from && a.to == b.to && a.special == b.special;
}

// The legal move of `side` the word names, in UCI coordinates.
bool findmove(int side, const token& t, move& out) {
    if (t.len != 4 && t.len != 5) return false;
    const char* w = t.at;
    if (w[0] < 'a' || w[0] > 'h' || w[1] < '1' || w[1] > '8' || w[2] < 'a' || w[2] > 'h' ||
        w[3] < '1' || w[3] > '8')
        return false;
    const int from = (w[0] - 'a') + 16 * (w[1] - '1');
    const int to = (w[2] - 'a') + 16 * (w[3] - '1');
    int promotion = 0;
    if (t.len == 5) {
        const char* at = std::strchr("nbrq", std::tolower(static_cast<unsigned char>(w[4])));
        if (!at || !w[4]) return false;
        promotion = knight + static_cast<int>(at - "nbrq");
    }
    movelist legal;
    genmoves(side, legal);
    for (int i = 0; i <= legal.last; i++) {
        const move& m = legal.moves[i];
        if (m.from != from || m.to != to) continue;
        if ((m.special > 1 ? m.special : 0) != promotion) continue;
        out = m;
        return true;
    }
    return false;
}

// ----------------------------------------------------------------- output

void infostring(const char* text) {
    std::printf("info string %s\n", text);
}

// Plies of the line when it ends in mate on the board, otherwise -1.
int mateline(const pvlist& pv, int side) {
    boardflags saved[pvroom + 1];
    int played = 0, s = side;
    for (int i = pv.count; i >= 1 && played <= pvroom; i--) {
        saved[played++] = board.flags;
        playmove(s, pv.moves[i]);
        s = opponent[s];
    }
    movelist replies;
    genmoves(s, replies);
    const bool mate = replies.last < 0 && incheck(s, piecetable[s][0]);
    for (int k = played - 1; k >= 0; k--) {
        s = opponent[s];
        unplaymove(s, pv.moves[pv.count - k]);
        board.flags = saved[k];
    }
    return mate && played == pv.count ? pv.count : -1;
}

// "cp V", or "mate N" in moves from the line (negative when mated).
void scoretext(int value, const pvlist* pv, char* out, size_t size) {
    if (value < 10000 && value > -10000) {
        std::snprintf(out, size, "cp %d", value);
        return;
    }
    // A line to mate ends with the mating move: 2N - 1 plies when tchess
    // mates in N, 2N when it is mated in N. A line cut short (by a table
    // hit) is not confirmed on the board; a confirmed length from earlier
    // in the search then stands in for it.
    const int confirmed = pv ? mateline(*pv, tomove) : -1;
    int n;
    if (confirmed < 0 && matemoves != 0 && (matemoves > 0) == (value > 0)) {
        n = matemoves;
    } else {
        const int plies = confirmed >= 0 ? confirmed : (pv ? pv->count : 0);
        n = (plies + 1) / 2;
        if (n < 1) n = 1;
        if (value < 0) n = -n;
        if (confirmed >= 0) matemoves = n;
    }
    std::snprintf(out, size, "mate %d", n);
}

void printinfo(int depth, int value, int64_t ms, int64_t n, const pvlist* pv, const move* only) {
    char score[32];
    scoretext(value, pv, score, sizeof score);
    char text[32 + 6 * (pvroom + 2) + 128];
    const int64_t nps = n * 1000 / (ms > 0 ? ms : 1);
    int len = std::snprintf(text, sizeof text,
                            "info depth %d score %s time %" PRId64 " nodes %" PRId64 " nps %" PRId64
                            " pv",
                            depth, score, ms, n, nps);
    char mt[6];
    if (pv && pv->count > 0) {
        for (int i = pv->count; i >= 1; i--) {
            ucimovetext(pv->moves[i], mt);
            len += std::snprintf(text + len, sizeof text - static_cast<size_t>(len), " %s", mt);
        }
        lastfirst = pv->moves[pv->count];
    } else {
        ucimovetext(*only, mt);
        len += std::snprintf(text + len, sizeof text - static_cast<size_t>(len), " %s", mt);
        lastfirst = *only;
    }
    std::printf("%s\n", text);
    printedpv = true;
}

void uciiteration(const iterationinfo& info) {
    lastdepth = info.depth;
    if (!limitsarmed) armlimits();
    const int64_t took = info.ms - lastiterationend;
    if (predicting && limits.hardms > 0 &&
        !worthdeepening(info.ms, took, lastiterationms, limits.hardms)) {
        // The root search looks at the soft target right after this.
        limits.softms = info.ms > 0 ? info.ms : 1;
        if (debugmode) infostring("no deeper iteration: the hard limit would cut it short");
    }
    lastiterationend = info.ms;
    lastiterationms = took;
    // Every root move lost at once: nothing to show until the end.
    if (info.pv->count == 0) return;
    printinfo(info.depth, info.value, info.ms, info.nodes, info.pv, nullptr);
}

void uciend(const searchend& end) {
    lastend = end;
    finalpv.count = 0;
    if (end.pv) finalpv = *end.pv;
}

void bestmoveout(const char* line) {
    std::printf("%s\n", line);
    if (clockrunning) {
        lastspent = std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - clockstart)
                        .count();
        lastleft = thisleft;
        lastinc = thisinc;
        lastside = tomove;
        havelast = true;
    } else {
        havelast = false;
    }
    clockrunning = false;
}

void releasebestmove() {
    if (!holding) return;
    holding = false;
    bestmoveout(heldline);
}

// ----------------------------------------------------------------- input during a search

void ponderhit() {
    if (!pondering) return;
    pondering = false;
    if (ponderclock) {
        clockrunning = true;
        clockstart = clock::now();
    }
    if (ponderclock && searching) {
        // The clock runs for us from now on.
        const int64_t now = searchms();
        limits.softms = now + ponderplan.softms;
        pendinghardms = now + ponderplan.hardms;
        if (limitsarmed) limits.hardms = pendinghardms;
    }
}

void debugcommand(const char* p) {
    token t;
    if (!nexttoken(p, t)) {
        infostring(debugmode ? "debug on" : "debug off");
        return;
    }
    if (is(t, "on")) debugmode = true;
    if (is(t, "off")) debugmode = false;
}

// A whole line that can be carried out while the search runs; false for
// the commands that wait for its end.
bool duringsearch(const char* line) {
    const char* p = line;
    token command;
    if (!findcommand(p, command)) {
        token t;
        const char* q = line;
        if (nexttoken(q, t)) {
            char text[linesize + 32];
            std::snprintf(text, sizeof text, "unknown command %.*s", static_cast<int>(t.len), t.at);
            infostring(text);
        }
        return true;
    }
    if (is(command, "isready")) {
        std::printf("readyok\n");
    } else if (is(command, "stop")) {
        stopheard = true;
        stopsearch = 1;
    } else if (is(command, "ponderhit")) {
        ponderhit();
    } else if (is(command, "quit")) {
        quitting = true;
        stopsearch = 1;
    } else if (is(command, "debug")) {
        debugcommand(p);
    } else if (is(command, "register")) {
    } else {
        return false;
    }
    return true;
}

bool wholeline(const char* piece) {
    const size_t n = std::strlen(piece);
    return n < linesize - 1 || piece[n - 1] == '\n';
}

void ucipoll() {
    if (!inputwaiting()) return;
    char line[linesize];
    // The waiting lines in order, as long as each can be carried out now:
    // behind one that waits for the end of the search, even a stop waits
    // its turn, so that a script's commands act as they would one by one.
    while (peekline(0, line)) {
        if (!wholeline(line) || !duringsearch(line)) break;
        takeline(line);
        if (quitting) return;
    }
    if (fromstdin && !peekline(0, line) && inputended()) {
        quitting = true;
        stopsearch = 1;
    }
}

// ----------------------------------------------------------------- commands

void ucianswer() {
    std::printf("id name Tarnwick Chess\n");
    std::printf("id author Bexmoor\n");
    std::printf("option name Move Overhead type spin default 30 min 0 max 5000\n");
    std::printf("option name Ponder type check default false\n");
    std::printf("option name Clear Hash type button\n");
    std::printf("option name Seed type spin default 0 min 0 max 2147483647\n");
    std::printf("uciok\n");
}

void cleartable() {
    for (transentry& e : transtable) {
        e.depth = -100;
        e.bound = 99;
    }
}

void setoption(const char* p) {
    // setoption name N... [value V...]: the name may hold blanks.
    token t;
    if (!nexttoken(p, t) || !is(t, "name")) {
        infostring("setoption needs a name");
        return;
    }
    const char* namestart = nullptr;
    const char* nameend = nullptr;
    const char* value = nullptr;
    while (nexttoken(p, t)) {
        if (is(t, "value")) {
            value = p;
            while (*value && space(*value)) value++;
            break;
        }
        if (!namestart) namestart = t.at;
        nameend = t.at + t.len;
    }
    if (!namestart) {
        infostring("setoption needs a name");
        return;
    }
    const size_t namelen = static_cast<size_t>(nameend - namestart);
    size_t valuelen = value ? std::strlen(value) : 0;
    while (valuelen > 0 && space(value[valuelen - 1])) valuelen--;
    token v = {value, valuelen};
    int64_t n = 0;
    char text[2 * linesize];

    if (sameword(namestart, namelen, "Move Overhead")) {
        if (value && number(v, n) && n >= 0 && n <= 5000) {
            moveoverhead = n;
        } else {
            std::snprintf(text, sizeof text, "Move Overhead takes 0 to 5000 ms, not %.*s",
                          static_cast<int>(valuelen), value ? value : "");
            infostring(text);
        }
    } else if (sameword(namestart, namelen, "Ponder")) {
        // The front end decides when to ponder; nothing to set here.
    } else if (sameword(namestart, namelen, "Clear Hash")) {
        cleartable();
    } else if (sameword(namestart, namelen, "Seed")) {
        if (value && number(v, n) && n >= 0 && n <= 2147483647) {
            if (n == 0)
                clockseed();
            else
                fixseed(static_cast<unsigned>(n));
        } else {
            infostring("Seed takes 0 to 2147483647");
        }
    } else if (sameword(namestart, namelen, "Hash")) {
        infostring("the table is fixed at 2000000 entries (24 MB); Hash is not an option");
    } else {
        std::snprintf(text, sizeof text, "unknown option %.*s", static_cast<int>(namelen),
                      namestart);
        infostring(text);
    }
}

void freshgame() {
    havelast = false;
    measuredlag = 0;
    newgame();
    board.flags.squarescore[white] = board.flags.squarescore[black] = 0;
    flaglist[0] = board.flags;
    havebase = false;
    applied = 0;
    baseply = 0;
    tomove = white;
}

void position(const char* p) {
    token t;
    char fen[linesize];
    size_t fenlen = 0;
    if (!nexttoken(p, t)) {
        infostring("position needs startpos or fen");
        return;
    }
    if (is(t, "startpos")) {
        std::snprintf(fen, sizeof fen, "%s", startfen);
        fenlen = std::strlen(fen);
        const char* q = p;
        if (nexttoken(q, t) && is(t, "moves")) p = q;
    } else if (is(t, "fen")) {
        fen[0] = '\0';
        bool toolong = false;
        for (;;) {
            const char* q = p;
            if (!nexttoken(q, t)) {
                p = q;
                break;
            }
            p = q;
            if (is(t, "moves")) break;
            if (fenlen + t.len + 2 >= sizeof fen) {
                toolong = true;
                continue;
            }
            if (fenlen) fen[fenlen++] = ' ';
            std::memcpy(fen + fenlen, t.at, t.len);
            fenlen += t.len;
            fen[fenlen] = '\0';
        }
        if (toolong || fenlen == 0) {
            infostring(toolong ? "bad fen: the text is too long" : "bad fen: no text");
            return;
        }
    } else {
        char text[linesize + 64];
        std::snprintf(text, sizeof text, "position needs startpos or fen, not %.*s",
                      static_cast<int>(t.len), t.at);
        infostring(text);
        return;
    }
    // p now stands before the moves, if any.

    // Does the new command only add moves to the position set now?
    bool extend = havebase && !std::strcmp(fen, basefen);
    const char* moves = p;
    if (extend) {
        const char* q = p;
        for (int i = 0; i < applied; i++) {
            char mt[6];
            ucimovetext(oldmoves[baseply + i], mt);
            if (!nexttoken(q, t) || !is(t, mt)) {
                extend = false;
                break;
            }
        }
        if (extend) moves = q;
    }
    if (!extend) {
        const char* error = nullptr;
        const int side = setupgame(fen, &error);
        if (!side) {
            char text[2 * linesize];
            std::snprintf(text, sizeof text, "bad fen %s: %s", fen, error ? error : "");
            infostring(text);
            return;
        }
        std::snprintf(basefen, sizeof basefen, "%s", fen);
        havebase = true;
        baseply = board.flags.ply;
        applied = 0;
        tomove = side;
    }

    while (nexttoken(moves, t)) {
        move m;
        char text[linesize + 64];
        if (board.flags.ply >= maxgameply - 1) {
            infostring("the game is too long: the moves from here are not played");
            return;
        }
        if (!findmove(tomove, t, m)) {
            std::snprintf(text, sizeof text, "illegal move %.*s: the position is set before it",
                          static_cast<int>(t.len), t.at);
            infostring(text);
            return;
        }
        const int ply = board.flags.ply;
        oldmoves[ply] = m;
        flaglist[ply] = board.flags;
        playmove(tomove, m);
        tomove = opponent[tomove];
        applied++;
    }
}

struct goparams {
    bool infinite = false, ponder = false;
    static constexpr int64_t absent = INT64_MIN;
    int64_t wtime = absent, btime = absent, winc = 0, binc = 0, movetime = absent;
    int64_t movestogo = 0, depth = 0, nodes = 0, mate = 0;
};

goparams readgo(const char* p) {
    goparams g;
    token t, v;
    int64_t n = 0;
    const auto value = [&](int64_t& out) {
        const char* q = p;
        if (nexttoken(q, v) && number(v, n)) {
            out = n;
            p = q;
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
            infostring("searchmoves is not supported: every move is searched");
            const char* q = p;
            move m;
            while (nexttoken(q, v) && findmove(tomove, v, m)) p = q;
        }
    }
    return g;
}

void finishgo(const char* line) {
    if (quitting || !(infinite || pondering) || stopheard) {
        // A ponder search stopped was not on our clock after all.
        if (pondering) clockrunning = false;
        bestmoveout(line);
        return;
    }
    holding = true;
    std::snprintf(heldline, sizeof heldline, "%s", line);
}

void go(const char* p) {
    gotime = clock::now();
    const goparams g = readgo(p);
    infinite = g.infinite;
    pondering = g.ponder;
    stopheard = false;

    movelist legal;
    genmoves(tomove, legal);
    if (legal.last < 0) {
        const bool mated = incheck(tomove, piecetable[tomove][0]);
        std::printf(mated ? "info depth 0 score mate 0\n" : "info depth 0 score cp 0\n");
        finishgo("bestmove 0000");
        return;
    }

    limits = searchlimits{};
    limits.seconds = notimelimit;
    limits.depth = 31;
    if (g.depth > 0) limits.depth = static_cast<int32_t>(g.depth > 31 ? 31 : g.depth);
    if (g.mate > 0) {
        const int64_t plies = 2 * g.mate - 1;
        if (plies < limits.depth) limits.depth = static_cast<int32_t>(plies);
    }
    pendingnodes = g.nodes > 0 ? g.nodes : 0;
    pendinghardms = 0;
    limitsarmed = false;

    const int64_t left = tomove == white ? g.wtime : g.btime;
    const int64_t inc = tomove == white ? g.winc : g.binc;
    bool timed = false;
    timeplan plan = {0, 0};
    clockrunning = false;
    if (left != goparams::absent) {
        noteclock(tomove, left);
        thisleft = left;
        thisinc = inc;
        clockrunning = !pondering && !infinite;
        clockstart = gotime;
        plan = clockplan(left, inc,
                         static_cast<int32_t>(g.movestogo > maxmovestogo
                                                  ? maxmovestogo
                                                  : (g.movestogo < 0 ? 0 : g.movestogo)),
                         moveoverhead > measuredlag ? moveoverhead : measuredlag);
        timed = true;
    }
    if (g.movetime != goparams::absent) {
        const timeplan fixed = movetimeplan(g.movetime, moveoverhead);
        plan = timed ? tighter(plan, fixed) : fixed;
        timed = true;
    }
    ponderclock = pondering && timed;
    ponderplan = plan;
    // A fixed move time is spent; a clock is saved where it would be wasted.
    predicting = left != goparams::absent;
    lastiterationend = lastiterationms = 0;
    if (timed && !pondering && !infinite) {
        // The front end's clock started when it sent "go".
        const int64_t spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - gotime).count();
        limits.softms = plan.softms - spent < 1 ? 1 : plan.softms - spent;
        pendinghardms = plan.hardms - spent < 1 ? 1 : plan.hardms - spent;
    }
    if (timed && debugmode) {
        char text[128];
        std::snprintf(text, sizeof text, "time soft %" PRId64 " hard %" PRId64 " ms", plan.softms,
                      plan.hardms);
        infostring(text);
    }

    void (*const oldpoll)() = searchpoll;
    void (*const olditeration)(const iterationinfo&) = reportiteration;
    void (*const oldend)(const searchend&) = reportend;
    searchpoll = ucipoll;
    reportiteration = uciiteration;
    reportend = uciend;

    printedpv = false;
    lastdepth = 0;
    matemoves = 0;
    lastend = searchend{};
    finalpv.count = 0;
    compplayer = tomove; // the square tables judge the mating phase from its side
    nodes = transhits = transadds = 0;
    searching = true;
    findbestmove(tomove);
    searching = false;

    searchpoll = oldpoll;
    reportiteration = olditeration;
    reportend = oldend;

    // A search stopped inside an iteration may have changed its mind since
    // the last line; and the shortest search has printed none.
    const pvlist* line = &finalpv;
    const bool lineleads = line->count > 0 && samemove(line->moves[line->count], bmove);
    if (!printedpv || !samemove(lastfirst, bmove)) {
        const int depth = lastend.depth > 0 ? lastend.depth : (lastdepth > 0 ? lastdepth : 1);
        printinfo(depth, bmove.score, searchms(), nodes, lineleads ? line : nullptr, &bmove);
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

} // namespace

bool ucicommand(const char* line) {
    const char* p = line;
    token command;
    if (!findcommand(p, command)) {
        const char* q = line;
        token t;
        if (nexttoken(q, t)) {
            char text[linesize + 32];
            std::snprintf(text, sizeof text, "unknown command %.*s",
                          static_cast<int>(t.len < linesize ? t.len : linesize), t.at);
            infostring(text);
        }
        return true;
    }
    if (holding && !is(command, "isready") && !is(command, "debug") && !is(command, "register")) {
        // The front end has moved on: the held move ends the search first.
        releasebestmove();
        if (is(command, "stop") || is(command, "ponderhit")) return true;
    }

    if (is(command, "uci")) {
        // A console game may have been played before: UCI starts from the
        // initial position.
        if (!havebase) position("startpos");
        ucianswer();
    } else if (is(command, "isready")) {
        std::printf("readyok\n");
    } else if (is(command, "debug")) {
        debugcommand(p);
    } else if (is(command, "setoption")) {
        setoption(p);
    } else if (is(command, "register")) {
    } else if (is(command, "ucinewgame")) {
        freshgame();
    } else if (is(command, "position")) {
        position(p);
    } else if (is(command, "go")) {
        go(p);
    } else if (is(command, "stop") || is(command, "ponderhit")) {
        // Nothing is being searched.
    } else if (is(command, "quit")) {
        quitting = true;
    }
    return !quitting;
}

void uciloop() {
    fromstdin = true;
    quitting = false;
    char piece[linesize];
    for (;;) {
        size_t n = 0;
        bool got = false;
        while (readline(piece)) {
            got = true;
            const size_t len = std::strlen(piece);
            if (n + len < ucilinesize) {
                std::memcpy(bigline + n, piece, len);
                n += len;
            }
            if (len < linesize - 1 || piece[len - 1] == '\n') break;
        }
        bigline[n] = '\0';
        if (!got) break; // the end of input
        if (!ucicommand(bigline)) break;
    }
    // The front end has gone: a held move has nobody to go to, but every
    // go still ends in its bestmove.
    releasebestmove();
    fromstdin = false;
}

} // namespace tchess
