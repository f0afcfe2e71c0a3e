// The engine's entry in the browser build. The page's worker hands it one
// UCI line at a time through webcommand; the answers are printed as at the
// console and reach the page line by line. A "go" returns only when its
// search is over, on the engine's own clock.
#include <cstdio>

#include <emscripten/emscripten.h>

#include "frontend/gameloop.h"
#include "frontend/uci.h"

// One UCI line, without its newline or with it; 0 after "quit".
extern "C" EMSCRIPTEN_KEEPALIVE int webcommand(const char* line) {
    return tchess::ucicommand(line) ? 1 : 0;
}

int main() {
    // Whole lines at once, as the protocol's readers expect.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    tchess::initgame();
    return 0;
}
