#include "frontend/console/listen.h"

#include <cstring>

#include "frontend/input.h"
#include "frontend/console/interpreter.h"
#include "engine/engine.h"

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
    theengine().stop();
}

// Carries out the waiting lines, in order, as long as each is one of
// `words` (or blank).
void carryoutnext(const char* const* words) {
    char line[linesize], word[linesize];
    while (peekline(line)) {
        if (!wholeline(line)) return; // no command: it waits for its refusal
        if (firstword(line, word) && !among(word, words)) return;
        takeline(line);
        carryout(line);
    }
}

bool isquit(const char* line) {
    char word[linesize];
    return wholeline(line) && firstword(line, word) && !std::strcmp(word, "quit");
}

// A "quit" among the lines not looked at yet; each line is looked at once
// in a search, so a long backlog costs nothing at the later polls.
bool quitahead() {
    char line[linesize];
    int index = 0;
    while (lookahead(line, index))
        if (isquit(line)) return true;
    return false;
}

} // namespace

void startlistening() {
    stopwhy = stopcause::nostop;
    stoplines = 0;
    lookfromstart();
}

void consolepoll() {
    // From a file or a pipe every line waits for its prompt, "quit" too,
    // so that a script is carried out in order and its end cuts no move
    // short. A person at a terminal may still end a search with "quit".
    if (stopwhy != stopcause::nostop || !inputterminal()) return;
    if (quitahead()) stop(stopcause::quit);
}

void xboardpoll() {
    if (stopwhy != stopcause::nostop) return;
    carryoutnext(thinkingwords);
    char line[linesize], word[linesize];
    int index = 0;
    stopcause why = stopcause::nostop;
    int lines = 0;
    while (lookahead(line, index)) {
        if (!wholeline(line) || !firstword(line, word)) continue;
        if (!std::strcmp(word, "quit")) return stop(stopcause::quit);
        if (why != stopcause::nostop) continue; // a quit behind it still wins
        if (!std::strcmp(word, "?")) {
            why = stopcause::movenow;
            lines = index;
        } else if (among(word, stopwords)) {
            why = stopcause::command;
            lines = index + 1;
        }
    }
    if (why == stopcause::movenow) {
        if (lines == 0) takeline(line); // the "?" itself, when nothing waits before it
        return stop(stopcause::movenow);
    }
    if (why == stopcause::command) return stop(stopcause::command, lines);
    if (!inputended()) return;
    // Lines still to be read when the input ended are commands the sender
    // gave before it went (a script piped in, a front end's last words):
    // nobody is left to wait for a deeper search, so the move, then they.
    stop(peekline(line) ? stopcause::movenow : stopcause::quit);
}

void analyzepoll() {
    if (stopwhy != stopcause::nostop) return;
    carryoutnext(analysiswords);
    if (quitahead()) return stop(stopcause::quit);
    char line[linesize];
    if (peekline(line)) return stop(stopcause::command, 1);
    if (inputended()) stop(stopcause::quit);
}

} // namespace tchess
