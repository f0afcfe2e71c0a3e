#include "frontend/console/report.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "frontend/display.h"
#include "frontend/console/expect.h"
#include "frontend/console/listen.h"
#include "frontend/console/ponder.h"
#include "frontend/settings.h"
#include "classic/search.h"
#include "engine/engine.h"
#include "strong/value.h"

namespace tchess {

namespace {

// "depth value time nodes pv..." with the moves nearest the root first; the
// line names no promotion piece.
void printline(const iterationinfo& info, int64_t time) {
    char text[64 + 8 + 5 * pvroom + 8];
    // The strong style's mates as front ends read them: 100000 + N when
    // mating in N moves, -100000 - N when mated in N.
    int value = info.value;
    if (theengine().style() == playstyle::strong && matein(value) != 0)
        value = matein(value) > 0 ? 100000 + matein(value) : -100000 + matein(value);
    int n = std::snprintf(text, 64, "%d %d %" PRId64 " %" PRId64 " ", info.depth, value, time,
                          info.nodes);
    // Pondering, the line begins with the opponent's move it is played
    // after, in brackets, as front ends show a pondered line.
    move reply;
    if (xboard != 0 && ponderingon(reply)) {
        text[n++] = '(';
        movetext(reply, text + n, false);
        n += static_cast<int>(std::strlen(text + n));
        text[n++] = ')';
        text[n++] = ' ';
    }
    for (int i = info.pv->count; i >= 1; i--) {
        movetext(info.pv->moves[i], text + n, false);
        n += static_cast<int>(std::strlen(text + n));
        text[n++] = ' ';
    }
    text[n++] = '\n';
    std::fwrite(text, 1, static_cast<size_t>(n), stdout);
}

void modeiteration(const iterationinfo& info) {
    if (xboard == 0)
        consoleiteration(info);
    else if (postmode != 0 || analyzing != 0)
        xboarditeration(info);
}

// A search stopped without a move (a command came, or the end) has nothing
// to report: no move follows, and no resignation is counted for it.
void modeend(const searchend& end) {
    rememberline(end);
    if (ponderquiet()) return; // no move of ours yet
    if (analyzing == 0 && stopwhy != stopcause::command && stopwhy != stopcause::quit)
        consoleend(end);
}

} // namespace

void consoleiteration(const iterationinfo& info) {
    if (disppv != 0) printline(info, info.seconds);
}

void xboarditeration(const iterationinfo& info) {
    printline(info, info.ms / 10);
}

bool protocolonly() {
    return xboard != 0 && theengine().style() == playstyle::strong;
}

void consoleend(const searchend& end) {
    if (protocolonly()) {
        if (end.resigns) std::printf("resign\n");
        return;
    }
    if (disppv != 0) std::printf("Exit move = %d.%d\n", end.depth, end.searched);
    if (end.hopeless) std::printf("TarnwickChess thinking about resigning\n");
    if (end.resigns) {
        std::printf("TarnwickChess resigns\n");
        std::printf("resign\n");
    }
}

namespace {
// The reports the game's searches are heard through.
reporter gamehooks;
} // namespace

reporter consolereports() {
    reporter r;
    r.iteration = consoleiteration;
    r.end = consoleend;
    return r;
}

void protocolreports() {
    gamehooks = reporter{};
    gamehooks.iteration = modeiteration;
    gamehooks.end = modeend;
}

reporter gamereports(void (*poll)()) {
    reporter r = gamehooks;
    r.poll = poll;
    return r;
}

} // namespace tchess
