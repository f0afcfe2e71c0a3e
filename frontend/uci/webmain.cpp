// The engine's entry in the browser build. The page's worker hands it one
// UCI line at a time through webcommand; the answers are printed as at the
// console and reach the page line by line. A "go" returns only when its
// search is over, on the engine's own clock: nothing reaches a worker busy
// in a call, so the page ends a search early by ending the worker.
#include <cstdio>

#include <emscripten/emscripten.h>

#include "engine/initgame.h"
#include "frontend/uci/uci.h"

// One UCI command line, with or without its newline; 0 after "quit".
extern "C" EMSCRIPTEN_KEEPALIVE int webcommand(const char* line) {
    return tchess::ucicommand(line) ? 1 : 0;
}

// What the console program does before its first command; the page's
// first line is then "uci".
int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    tchess::initgamelater();
    return 0;
}
