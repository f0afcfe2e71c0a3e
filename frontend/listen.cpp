#include "frontend/listen.h"

#include <cstring>

#include "frontend/input.h"
#include "frontend/interpreter.h"
#include "search/limits.h"

namespace tchess {

stopcause stopwhy = stopcause::nostop;
int stoplines = 0;

namespace {

bool among(const char* word, const char* const* words) {
    for (; *words; words++)
        if (!std::strcmp(word, *words)) return true;
    return false;
}

// "go" asks for what is already so: the engine plays the side to move.
const char* const thinkingwords[] = {"post", "nopost", "easy", "hard",
                                     "time", "otim",   "go",   nullptr};
const char* const analysiswords[] = {"post", "nopost", "easy", "hard", "time",
                                     "otim", "ping",   ".",    nullptr};
const char* const stopwords[] = {"force", "new",      "result", "undo",    "remove",
                                 "edit",  "setboard", "exit",   "analyze", nullptr};

void stop(stopcause why, int lines = 0) {
    stopwhy = why;
    stoplines = lines;
    stopsearch = 1;
}

// Carries out the waiting lines, in order, as long as each is one of
// `words` (or blank).
void carryoutnext(const char* const* words) {
    char line[linesize], word[linesize];
    while (peekline(0, line)) {
        if (firstword(line, word) && !among(word, words)) return;
        takeline(line);
        carryout(line);
    }
}

// "quit" waits, or the input has ended with every line read. Lines still
// to be read when it ended are commands the sender gave before it went (a
// script piped in, a front end's last words): they are carried out first.
bool quitwaiting() {
    char line[linesize], word[linesize];
    int waiting = 0;
    for (; peekline(waiting, line); waiting++)
        if (firstword(line, word) && !std::strcmp(word, "quit")) return true;
    return waiting == 0 && inputended();
}

} // namespace

void startlistening() {
    stopwhy = stopcause::nostop;
    stoplines = 0;
}

void consolepoll() {
    if (stopwhy != stopcause::nostop || !inputwaiting()) return;
    if (quitwaiting()) stop(stopcause::quit);
}

void xboardpoll() {
    if (stopwhy != stopcause::nostop || !inputwaiting()) return;
    carryoutnext(thinkingwords);
    if (quitwaiting()) return stop(stopcause::quit);
    char line[linesize], word[linesize];
    for (int i = 0; peekline(i, line); i++) {
        if (!firstword(line, word)) continue;
        if (!std::strcmp(word, "?")) {
            if (i == 0) takeline(line);
            return stop(stopcause::movenow);
        }
        if (among(word, stopwords)) return stop(stopcause::command, i + 1);
    }
    // Nobody is left to wait for a deeper search: the move, then the rest.
    if (inputended()) stop(stopcause::movenow);
}

void analyzepoll() {
    if (stopwhy != stopcause::nostop || !inputwaiting()) return;
    carryoutnext(analysiswords);
    if (quitwaiting()) return stop(stopcause::quit);
    char line[linesize];
    if (peekline(0, line)) stop(stopcause::command, 1);
}

} // namespace tchess
