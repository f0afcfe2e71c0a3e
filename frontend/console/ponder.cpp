#include "frontend/console/ponder.h"

#include <cstdio>
#include <cstring>

#include "frontend/display.h"
#include "frontend/console/expect.h"
#include "frontend/console/gameloop.h"
#include "frontend/input.h"
#include "frontend/console/interpreter.h"
#include "frontend/console/listen.h"
#include "frontend/console/report.h"
#include "frontend/settings.h"
#include "frontend/setup.h"
#include "frontend/uci/uciposition.h"
#include "movegen/movegen.h"
#include "search/limits.h"
#include "classic/search.h"
#include "engine/engine.h"

namespace tchess {

bool ponderon = false;

namespace {

enum class state { idle, pondering, hit, missed };
state now = state::idle;
move predicted;
bool clocked = false; // the real move has a clock, which starts at the hit

// What a ponder search found, and for which position.
struct ponderfind {
    bool found = false;
    move m;
    int32_t key0 = 0, key1 = 0;
    int resigns = 0;
    bool quietly = false; // ended before the hit: nothing of its end was said
};
ponderfind kept;

bool among(const char* word, const char* const* words) {
    for (; *words; words++)
        if (!std::strcmp(word, *words)) return true;
    return false;
}

const char* const atonce[] = {"post", "nopost", "time", "otim", "hard", "ping", nullptr};

// The word names the predicted move (a promotion by its letter, a queen
// without one).
bool names(const char* word, const move& m) {
    int from, to;
    if (m.special == castling) {
        movelist only;
        only.moves[++only.last] = m;
        if (castlingword(only, word)) return true;
        return typedsquares(word, from, to) && castlingtyped(m, from, to);
    }
    if (!typedsquares(word, from, to) || from != m.from || to != m.to) return false;
    if (m.special < 2 || m.special > 5) return word[4] == '\0' || word[4] == '\n';
    return typedpromotion(word) == m.special;
}

void hit() {
    now = state::hit;
    engineclockstarts();
    startlistening();
    // The move was foreseen: the time spent pondering counts toward it.
    // The target is counted from the search's start, and a search already
    // past it moves at once with its last finished iteration; the hard
    // limit, which guards the clock, runs from now, as the clock does.
    const int64_t spent = searchms();
    searchlimits& run = theengine().running();
    const int32_t depth = run.depth;
    run = movelimits();
    if (run.hardms > 0) run.hardms += spent;
    if (!clocked) run.depth = depth;
    if (run.softms > 0 && spent >= run.softms && progress.depth > 1) theengine().stop();
}

void miss() {
    now = state::missed;
    theengine().stop();
}

void ponderpoll() {
    // Once the move is hit the search is the game's own, heard as any.
    if (now == state::hit) return xboardpoll();
    if (now != state::pondering) return;
    char line[linesize], word[linesize];
    while (peekline(line)) {
        if (!wholeline(line)) return miss(); // refused in turn
        if (!firstword(line, word)) {
            takeline(line);
            continue;
        }
        if (names(word, predicted)) {
            takeline(line);
            return hit();
        }
        if (!std::strcmp(word, "hint")) {
            takeline(line);
            char text[6] = "";
            movetext(predicted, text, false);
            std::printf("Hint: %s\n", text);
            continue;
        }
        if (!std::strcmp(word, "draw")) {
            takeline(line);
            if (takedraw()) std::printf("offer draw\n");
            continue;
        }
        if (!std::strcmp(word, "?")) { // nothing to move now
            takeline(line);
            continue;
        }
        if (among(word, atonce)) {
            takeline(line);
            carryout(line);
            if (!ponderon) return miss();
            continue;
        }
        if (!std::strcmp(word, "easy")) {
            takeline(line);
            carryout(line);
        }
        return miss(); // the interpreter's, in turn
    }
    if (inputended()) miss();
}

} // namespace

bool ponderturn(int side, move& played) {
    if (!ponderon || theengine().style() != playstyle::strong || xboard == 0 || analyzing != 0 || gameover ||
        humanboth != 0 || compboth != 0 || side == compplayer)
        return false;
    move reply;
    if (!expectedreply(side, reply)) return false;
    kept.found = false;

    // The reply played and recorded as the game loop would, so that the
    // search sees the game's positions behind it.
    const int p = board.flags.ply;
    if (p + 1 >= maxgameply) return false;
    oldmoves[p] = reply;
    flaglist[p] = board.flags;
    playmove(side, reply);
    const int us = opponent[side];
    movelist ours;
    genmoves(us, ours);
    if (ours.last < 0) {
        unplaymove(side, reply);
        board.flags = flaglist[p];
        return false;
    }

    searchlimits wanted = movelimits();
    clocked = wanted.softms > 0 || wanted.hardms > 0;
    if (clocked) {
        wanted.softms = wanted.hardms = 0;
        wanted.depth = 31;
    }
    predicted = reply;
    now = state::pondering;
    const int resigns = resigncounter;
    startlistening();
    theengine().go(us, wanted, gamereports(ponderpoll));
    const bool ended = now == state::pondering; // the search ended by itself
    const bool ishit = now == state::hit;
    now = state::idle;
    const bool keep = (ended || ishit) && stopwhy != stopcause::command && stopwhy != stopcause::quit;
    if (keep) {
        kept = {true, bmove, board.flags.hashkey[0], board.flags.hashkey[1], resigncounter, ended};
    }
    resigncounter = resigns;
    unplaymove(side, reply);
    board.flags = flaglist[p];
    if (!ishit) {
        // A search that ended by itself waits for the move it was for.
        if (stopwhy == stopcause::movenow) stopwhy = stopcause::nostop;
        return false;
    }
    played = reply;
    return true;
}

bool ponderingon(move& reply) {
    if (now != state::pondering) return false;
    reply = predicted;
    return true;
}

bool ponderquiet() {
    return now == state::pondering || now == state::missed;
}

bool ponderedmove(int side, move& m) {
    if (!kept.found) return false;
    kept.found = false;
    if (board.flags.hashkey[0] != kept.key0 || board.flags.hashkey[1] != kept.key1) return false;
    // A resignation must be said before the move: a search on the move's
    // own time says it.
    if (kept.quietly && kept.resigns == 3) return false;
    movelist legal;
    genmoves(side, legal);
    for (int i = 0; i <= legal.last; i++)
        if (samemove(legal.moves[i], kept.m)) {
            m = kept.m;
            resigncounter = kept.resigns;
            return true;
        }
    return false;
}

void forgetponder() {
    kept.found = false;
}

} // namespace tchess
