#include "frontend/uci/uci.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frontend/input.h"
#include "frontend/uci/ucigo.h"
#include "frontend/uci/ucilag.h"
#include "frontend/uci/uciposition.h"
#include "frontend/uci/ucistate.h"
#include "frontend/uci/ucitext.h"
#include "engine/engine.h"
#include "engine/options.h"

namespace tchess {

ucisession session;

namespace {

char bigline[ucilinesize];

// UCI is the strong style's home: it plays unless the command line chose,
// from the first "uci" on.
bool entered = false;

void ucianswer() {
    if (!entered) theengine().modestyle(playstyle::strong);
    entered = true;
    // Rating lists and front ends tell versions apart by the name.
    std::printf("id name Tarnwick Chess %s\n", TCHESS_VERSION);
    std::printf("id author Bexmoor\n");
    const engine& e = theengine();
    for (const option* o = optionsbegin(); o != optionsend(); o++) {
        const std::string initial = o->initial(e);
        switch (o->kind) {
        case optionkind::check:
            std::printf("option name %s type check default %s\n", o->name, initial.c_str());
            break;
        case optionkind::spin:
            std::printf("option name %s type spin default %s min %" PRId64 " max %" PRId64 "\n",
                        o->name, initial.c_str(), o->lowest(e), o->highest(e));
            break;
        case optionkind::combo:
            std::printf("option name %s type combo default %s", o->name, initial.c_str());
            for (const char* const* c = o->choices; *c; c++) std::printf(" var %s", *c);
            std::printf("\n");
            break;
        case optionkind::button:
            std::printf("option name %s type button\n", o->name);
            break;
        case optionkind::string:
            std::printf("option name %s type string default %s\n", o->name,
                        initial.empty() ? "<empty>" : initial.c_str());
            break;
        }
    }
    std::printf("uciok\n");
}

// The value of `o` as UCI writes it (`value` null when none was given):
// false, with the refusal told, for a value the option cannot take.
bool readvalue(const option& o, const char* value, size_t len, optionvalue& out) {
    const engine& e = theengine();
    const int shownlen = static_cast<int>(len);
    const char* shownvalue = value ? value : "";
    char text[2 * linesize];
    out.text.assign(shownvalue, len);
    switch (o.kind) {
    case optionkind::check:
        if (value && (sameword(value, len, "true") || sameword(value, len, "false"))) {
            out.on = sameword(value, len, "true");
            return true;
        }
        std::snprintf(text, sizeof text, "%s is true or false, not %.*s", o.name, shownlen,
                      shownvalue);
        break;
    case optionkind::spin: {
        const token v = {value, len};
        int64_t n = 0;
        if (value && number(v, n) && n >= o.lowest(e) && n <= o.highest(e)) {
            out.number = n;
            return true;
        }
        std::snprintf(text, sizeof text, "%s takes %" PRId64 " to %" PRId64 "%s%s", o.name,
                      o.lowest(e), o.highest(e), o.unit ? " " : "", o.unit ? o.unit : "");
        if (o.namesvalue) {
            const size_t used = std::strlen(text);
            std::snprintf(text + used, sizeof text - used, ", not %.*s", shownlen, shownvalue);
        }
        break;
    }
    case optionkind::combo:
        if (const char* c = value ? choicenamed(o, value, len) : nullptr) {
            out.text = c;
            return true;
        }
        std::snprintf(text, sizeof text, "%s is %s or %s, not %.*s", o.name, o.choices[0],
                      o.choices[1], shownlen, shownvalue);
        break;
    case optionkind::button:
    case optionkind::string:
        return true;
    }
    infostring(text);
    return false;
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

    const option* o = findoption(namestart, namelen);
    if (!o) {
        char text[2 * linesize];
        std::snprintf(text, sizeof text, "unknown option %.*s", static_cast<int>(namelen),
                      namestart);
        infostring(text);
        return;
    }
    optionvalue v;
    if (!readvalue(*o, value, valuelen, v)) return;
    const optionoutcome done = o->set(theengine(), v);
    if (!done.why.empty()) infostring(done.why.c_str());
}

void freshgame() {
    forgetclock();
    freshposition();
}

} // namespace

bool ucicommand(const char* line) {
    const char* p = line;
    token command;
    if (!findcommand(p, command)) {
        unknowncommand(line);
        return true;
    }
    if (holdingbestmove() && !is(command, "isready") && !is(command, "debug") &&
        !is(command, "register")) {
        // The front end has moved on: the held move ends the search first.
        releasebestmove();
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
