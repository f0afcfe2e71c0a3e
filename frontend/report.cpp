#include "frontend/report.h"

#include <cinttypes>
#include <cstdio>

#include "frontend/settings.h"
#include "search/search.h"

namespace tchess {

void consoleiteration(const iterationinfo& info) {
    if (disppv == 0) return;
    std::printf("%d %d %d %" PRId64 " ", info.depth, info.value, info.seconds, info.nodes);
    // The line names no promotion piece.
    for (int i = info.pv->count; i >= 1; i--) {
        const move& m = info.pv->moves[i];
        std::printf("%c%d%c%d ", 'a' + (m.from % 16), m.from / 16 + 1, 'a' + (m.to % 16),
                    m.to / 16 + 1);
    }
    std::printf("\n");
}

void consoleend(const searchend& end) {
    if (disppv != 0) std::printf("Exit move = %d.%d\n", end.depth, end.searched);
    if (end.hopeless) std::printf("TarnwickChess thinking about resigning\n");
    if (end.resigns) {
        std::printf("TarnwickChess resigns\n");
        std::printf("resign\n");
    }
}

void consolereports() {
    reportiteration = consoleiteration;
    reportend = consoleend;
}

} // namespace tchess
