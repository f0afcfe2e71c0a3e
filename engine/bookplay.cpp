#include "engine/bookplay.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "book/book.h"
#include "engine/engine.h"

namespace tchess {

const char* const debianbook = "/usr/share/games/gnuchess/book.bin";
bool ownbook = true;

namespace {

// Which file, whether it has been tried, and the draws' generator.
struct bookstate {
    std::string chosen;
    bool defaultchosen = true; // nothing has named a file: Debian's, if there
    bool tried = false;        // the chosen file has been opened, or refused
    uint64_t randomstate = 0;
    bool seeded = false;
};
bookstate book;

bool nobook(const char* path) {
    return !path || !*path || !std::strcmp(path, "none") || !std::strcmp(path, "<empty>");
}

const std::string& currentfile() {
    if (book.defaultchosen) {
        book.defaultchosen = false;
        book.chosen = access(debianbook, R_OK) == 0 ? debianbook : "";
    }
    return book.chosen;
}

// The chosen file open, when there is one; its reason otherwise, once.
bool ready(std::string& problem) {
    if (bookisopen()) return true;
    if (book.tried) return false;
    book.tried = true;
    const std::string& path = currentfile();
    if (path.empty()) return false;
    std::string error;
    if (openbook(path.c_str(), error)) return true;
    problem = error + "; playing without a book";
    return false;
}

} // namespace

void commandlinebook(int argc, char** argv) {
    for (int i = 1; i < argc && argv[i][0] == '-'; i++) {
        if (std::strncmp(argv[i], "--book=", 7) != 0) continue;
        std::string error;
        if (!choosebook(argv[i] + 7, error))
            std::fprintf(stderr, "tchess: %s; playing without a book\n", error.c_str());
    }
}

bool choosebook(const char* path, std::string& error) {
    closebook();
    book.defaultchosen = false;
    book.tried = true;
    book.chosen = nobook(path) ? "" : path;
    if (book.chosen.empty()) return true;
    return openbook(book.chosen.c_str(), error);
}

const std::string& bookfile() {
    return currentfile();
}

int bookchoices(int side, booklist& list, std::string& problem) {
    list.count = 0;
    list.total = 0;
    list.ignored = 0;
    // A book holds standard chess: in Chess960 it has nothing to say.
    if (theengine().style() != playstyle::strong || !ownbook || theengine().options().chess960 ||
        !ready(problem))
        return 0;
    return bookmoves(side, list);
}

bool drawbookmove(const booklist& list, bookchoice& out) {
    if (!book.seeded) {
        book.seeded = true;
        book.randomstate = static_cast<uint64_t>(
            std::chrono::steady_clock::now().time_since_epoch().count() ^ getpid());
    }
    const int i = bookpick(list, bookrandom(book.randomstate));
    if (i < 0) return false;
    out = list.choices[i];
    return true;
}

void seedbook(uint64_t seed) {
    book.seeded = seed != 0;
    book.randomstate = seed;
}

void resetbook() {
    closebook();
    book = bookstate{};
    ownbook = true;
}

} // namespace tchess
