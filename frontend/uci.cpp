#include "frontend/uci.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/bookplay.h"
#include "frontend/input.h"
#include "frontend/stylechoice.h"
#include "frontend/ucigo.h"
#include "frontend/ucilag.h"
#include "frontend/uciposition.h"
#include "frontend/ucistate.h"
#include "frontend/ucitext.h"
#include "search/transtable.h"
#include "strong/threads.h"
#include "strong/level.h"
#include "strong/nnue.h"
#include "strong/tt.h"

namespace tchess {

// Shared with the go code, which reads multipv, moveoverhead and debugmode from it and sets
// quitting when a quit is heard during a search.
ucisession session;

namespace {

// Used both for the range offered in the option line and for the check in setoption, so the two
// agree.
constexpr int maxmultipv = 256;

// Overwritten by each line read: the tokens cut from a command point into it and do not outlive
// that command.
char bigline[ucilinesize];

// UCI is the strong style's home: it plays unless the command line chose,
// from the first "uci" on.
bool entered = false;

// The table the next strong search will have: the one held; before the
// first search has sized one, the default it will then take, or, while
// the Classic style plays, the size kept for the Strong style.
int keptmb() {
    const int held = strong::hashsizemb();
    if (held > 0) return held;
    return style == playstyle::strong ? strong::defaulthashmb : askedhashmb();
}

void ucianswer() {
    if (!entered) modestyle(playstyle::strong);
    entered = true;
    // Rating lists and front ends tell versions apart by the name.
    std::printf("id name Tarnwick Chess %s\n", TCHESS_VERSION);
    std::printf("id author Bexmoor\n");
    std::printf("option name Style type combo default %s var Strong var Classic\n",
                stylename(style));
    // Classic's table is fixed at 2,000,000 entries; Hash sizes Strong's.
    std::printf("option name Hash type spin default %d min 1 max %d\n", askedhashmb(),
                strong::maxhashmb);
    // Only the strong style searches on more than one.
    std::printf("option name Threads type spin default %d min 1 max %d\n", strong::threadcount(),
                strong::maxthreads());
    std::printf("option name Move Overhead type spin default 30 min 0 max 5000\n");
    std::printf("option name Ponder type check default false\n");
    std::printf("option name MultiPV type spin default 1 min 1 max %d\n", maxmultipv);
    std::printf("option name UCI_LimitStrength type check default false\n");
    std::printf("option name UCI_AnalyseMode type check default false\n");
    std::printf("option name UCI_Elo type spin default %d min %d max %d\n", playlevel{}.elo, minelo,
                maxelo);
    std::printf("option name Clear Hash type button\n");
    std::printf("option name Seed type spin default 0 min 0 max 2147483647\n");
    std::printf("option name OwnBook type check default %s\n", ownbook ? "true" : "false");
    std::printf("option name BookFile type string default %s\n",
                bookfile().empty() ? "<empty>" : bookfile().c_str());
    std::printf("option name UseNNUE type check default %s\n",
                strong::usenetwork ? "true" : "false");
    std::printf("option name EvalFile type string default <builtin>\n");
    std::printf("uciok\n");
}

// A check option's value, true or false; anything else is told and changes
// nothing.
bool checkvalue(const char* name, const char* value, size_t len, bool& to) {
    if (value && (sameword(value, len, "true") || sameword(value, len, "false"))) {
        to = sameword(value, len, "true");
        return true;
    }
    char text[2 * linesize];
    std::snprintf(text, sizeof text, "%s is true or false, not %.*s", name, static_cast<int>(len),
                  value ? value : "");
    infostring(text);
    return false;
}

// OwnBook true|false, BookFile PATH: a file that cannot be used is told
// at once, and so is a book the classic style will not play from.
void bookoption(bool own, const token& v) {
    char text[2 * linesize];
    if (own) {
        if (!checkvalue("OwnBook", v.at, v.len, ownbook)) return;
    } else {
        const std::string path(v.at ? v.at : "", v.len);
        std::string error;
        if (!choosebook(path.c_str(), error)) {
            std::snprintf(text, sizeof text, "%s; playing without a book", error.c_str());
            infostring(text);
            return;
        }
    }
    if (ownbook && !bookfile().empty() && style != playstyle::strong)
        infostring("the Classic style plays without a book: the Strong style uses it");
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
            session.moveoverhead = n;
        } else {
            std::snprintf(text, sizeof text, "Move Overhead takes 0 to 5000 ms, not %.*s",
                          static_cast<int>(valuelen), value ? value : "");
            infostring(text);
        }
    } else if (sameword(namestart, namelen, "MultiPV")) {
        if (value && number(v, n) && n >= 1 && n <= maxmultipv) {
            session.multipv = static_cast<int>(n);
        } else {
            std::snprintf(text, sizeof text, "MultiPV takes 1 to %d, not %.*s", maxmultipv,
                          static_cast<int>(valuelen), value ? value : "");
            infostring(text);
        }
    } else if (sameword(namestart, namelen, "UCI_LimitStrength")) {
        checkvalue("UCI_LimitStrength", value, valuelen, level.limited);
    } else if (sameword(namestart, namelen, "UCI_AnalyseMode")) {
        checkvalue("UCI_AnalyseMode", value, valuelen, session.analysing);
    } else if (sameword(namestart, namelen, "UCI_Elo")) {
        if (value && number(v, n) && n >= minelo && n <= maxelo) {
            level.elo = static_cast<int>(n);
        } else {
            std::snprintf(text, sizeof text, "UCI_Elo takes %d to %d, not %.*s", minelo, maxelo,
                          static_cast<int>(valuelen), value ? value : "");
            infostring(text);
        }
    } else if (sameword(namestart, namelen, "Ponder")) {
        // The front end decides when to ponder; nothing to set here.
    } else if (sameword(namestart, namelen, "Clear Hash")) {
        clearhashes();
    } else if (sameword(namestart, namelen, "Style")) {
        playstyle s;
        if (!value || !readstyle(value, valuelen, s)) {
            std::snprintf(text, sizeof text, "Style is Strong or Classic, not %.*s",
                          static_cast<int>(valuelen), value ? value : "");
            infostring(text);
        } else if (choosestyle(s) == sizing::nomemory) {
            std::snprintf(text, sizeof text, "no memory for a %d MB table: it keeps %d MB",
                          askedhashmb(), keptmb());
            infostring(text);
        }
    } else if (sameword(namestart, namelen, "Seed")) {
        if (value && number(v, n) && n >= 0 && n <= 2147483647) {
            if (n == 0)
                clockseed();
            else
                fixseed(static_cast<unsigned>(n));
            seedbook(static_cast<uint64_t>(n));
            seedlevel(static_cast<unsigned>(n));
        } else {
            infostring("Seed takes 0 to 2147483647");
        }
    } else if (sameword(namestart, namelen, "Threads")) {
        if (!value || !number(v, n) || n < 1 || n > strong::maxthreads()) {
            std::snprintf(text, sizeof text, "Threads takes 1 to %d, not %.*s",
                          strong::maxthreads(), static_cast<int>(valuelen), value ? value : "");
            infostring(text);
        } else if (!strong::setthreads(static_cast<int>(n))) {
            std::snprintf(text, sizeof text, "cannot start %d threads: searching on %d",
                          static_cast<int>(n), strong::threadcount());
            infostring(text);
        }
    } else if (sameword(namestart, namelen, "OwnBook") ||
               sameword(namestart, namelen, "BookFile")) {
        bookoption(sameword(namestart, namelen, "OwnBook"), v);
    } else if (sameword(namestart, namelen, "UseNNUE")) {
        // The table's static values are the other evaluation's.
        if (checkvalue("UseNNUE", value, valuelen, strong::usenetwork)) strong::clearhash();
    } else if (sameword(namestart, namelen, "EvalFile")) {
        const char* error = nullptr;
        const std::string path(value ? value : "", valuelen);
        if (path.empty() || path == "<builtin>") {
            strong::nnue::usebuiltin();
            strong::clearhash();
        } else if (strong::nnue::loadnetwork(path.c_str(), &error)) {
            strong::clearhash();
        } else {
            std::snprintf(text, sizeof text, "EvalFile %.*s: %s; the network in use is kept",
                          static_cast<int>(valuelen), value, error);
            infostring(text);
        }
    } else if (sameword(namestart, namelen, "Hash")) {
        const sizing result = value && number(v, n) ? askhashsize(n) : sizing::outofrange;
        if (result == sizing::outofrange) {
            std::snprintf(text, sizeof text, "Hash takes 1 to %d MB, not %.*s", strong::maxhashmb,
                          static_cast<int>(valuelen), value ? value : "");
            infostring(text);
        } else if (result == sizing::nomemory) {
            std::snprintf(text, sizeof text, "no memory for a %.*s MB table: it keeps %d MB",
                          static_cast<int>(valuelen), value, keptmb());
            infostring(text);
        }
    } else {
        std::snprintf(text, sizeof text, "unknown option %.*s", static_cast<int>(namelen),
                      namestart);
        infostring(text);
    }
}

void freshgame() {
    forgetclock();
    freshposition();
}

} // namespace

// An unknown command is reported and still returns true, so that it does not end the loop.
bool ucicommand(const char* line) {
    const char* p = line;
    token command;
    if (!findcommand(p, command)) {
        unknowncommand(line);
        return true;
    }
    // isready, debug and register leave the held move where it is. With any other known command
    // the bestmove is printed before the command acts: a "position" sent after a finished "go
    // infinite" first gets the old search's bestmove.
    if (holdingbestmove() && !is(command, "isready") && !is(command, "debug") &&
        !is(command, "register")) {
        // The front end has moved on: the held move ends the search first.
        releasebestmove();
        // Letting the move out was all these two had to do. A quit goes on to set the flag below.
        if (is(command, "stop") || is(command, "ponderhit")) return true;
    }

    if (is(command, "uci")) {
        // A console game may have been played before: UCI starts from the
        // initial position.
        if (!positionset()) position("startpos");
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
        session.quitting = true;
    }
    // Read from the session rather than returned by the quit branch, because a quit heard inside
    // go sets the same flag and must end the loop too.
    return !session.quitting;
}

void uciloop() {
    session.fromstdin = true;
    session.quitting = false;
    for (;;) {
        if (!readline(bigline, ucilinesize)) break; // the end of input
        if (!wholeline(bigline)) {
            // What fits would be a command that is not the one sent.
            char text[96];
            std::snprintf(text, sizeof text, "a line longer than %zu characters is not read: %.40s",
                          ucilinesize - 2, bigline);
            infostring(text);
            continue;
        }
        if (!ucicommand(bigline)) break;
    }
    // The front end has gone: a held move has nobody to go to, but every
    // go still ends in its bestmove.
    releasebestmove();
    session.fromstdin = false;
}

} // namespace tchess
