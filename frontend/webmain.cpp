// The engine's entry in the browser build. The page's worker hands it one
// UCI line at a time through webcommand; the answers are printed as at the
// console and reach the page line by line. A "go" returns only when its
// search is over, on the engine's own clock: nothing can reach the engine
// while it searches, so the page ends a search early by ending the worker.
#include <unistd.h>

#include <cstdio>

#include <emscripten/emscripten.h>

#include "frontend/gameloop.h"
#include "frontend/uci.h"

// One UCI line, with or without its newline; 0 after "quit".
extern "C" EMSCRIPTEN_KEEPALIVE int webcommand(const char* line) {
    return tchess::ucicommand(line) ? 1 : 0;
}

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // A worker has no standard input: emscripten's stand-in reads as ended
    // at once, which a searching engine takes for its front end gone. An
    // empty pipe in its place is an input where no line ever waits.
    int ends[2];
    close(0);
    if (pipe(ends) != 0 || ends[0] != 0) {
        std::fprintf(stderr, "no standard input for the engine\n");
        return 1;
    }
    tchess::initgame();
    return 0;
}
