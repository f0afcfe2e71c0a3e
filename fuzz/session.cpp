#include "fuzz/session.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "classic/squaretable.h"
#include "engine/bookplay.h"
#include "engine/initgame.h"
#include "frontend/console/interpreter.h"
#include "frontend/console/expect.h"
#include "frontend/console/listen.h"
#include "frontend/pgn.h"
#include "frontend/console/ponder.h"
#include "frontend/console/report.h"
#include "frontend/settings.h"
#include "frontend/setup.h"
#include "fuzz/check.h"
#include "movegen/movegen.h"
#include "position/position.h"
#include "search/limits.h"
#include "classic/search.h"
#include "classic/transtable.h"

namespace tchess::fuzz {

namespace {
constexpr unsigned seed = 12345;
state initial;
} // namespace

void sessionsetup() {
    if (!std::getenv("TCHESS_FUZZ_OUTPUT")) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 1);
    }
    nodecap = sessioncap;
    pgnwrites = false; // an input may name any path
    newprocess();
    initial = state::take();
}

void newprocess() {
    std::memset(&board, 0, sizeof board);
    std::memset(piecetable, 0, sizeof piecetable);
    std::memset(pawnfield, 0, sizeof pawnfield);
    std::memset(flaglist, 0, sizeof flaglist);
    std::memset(oldmoves, 0, sizeof oldmoves);
    std::memset(sv, 0, sizeof sv);
    std::memset(oldsv, 0, sizeof oldsv);
    std::memset(minefield, 0, sizeof minefield);
    std::memset(movehist, 0, sizeof movehist);
    bmove = move{};
    gamestate = 0;
    nodes = transhits = transadds = 0;
    nextpoll = pollinterval;
    stopsearch = 0;
    limits = searchlimits{};
    reporting.poll = nullptr;
    reporting.iteration = nullptr;
    reporting.end = nullptr;
    timeleft = resigncounter = 0;
    maxdepth = 4;
    gameover = false;
    firstply = 0;
    stopwhy = stopcause::nostop;
    stoplines = 0;
    // A command may have asked for the clock's seed.
    fixseed(seed);
    // A book a command chose, or the default one read, is the last
    // input's: a new process has read none.
    resetbook();
    seedbook(seed);
    ponderon = false;
    forgetponder();
    forgetexpected();

    char name[] = "tchess";
    char* argv[] = {name, nullptr};
    startup(1, argv);
    protocolreports();
    initgame();
}

int recordstart() {
    int p = board.flags.ply;
    if (p < 0 || p >= maxplies) return 0;
    while (p > 0 && flaglist[p - 1].hashkey[0] >= 0 && flaglist[p - 1].hashkey[0] < keyrange) p--;
    return p;
}

namespace {

bool blank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) i++;
        const size_t from = i;
        while (i < line.size() && !blank(line[i])) i++;
        if (i > from) out.push_back(line.substr(from, i - from));
    }
    return out;
}

// Every text a line of the input could have set a position with: the
// rest of a "setboard" line as the interpreter reads it (in pieces of 255
// characters), and the FEN of a "position" line as the UCI reads it (whole).
std::vector<std::string> settexts(const uint8_t* data, size_t size) {
    std::vector<std::string> out;
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const char* commands[] = {"uci",      "debug",      "isready",  "setoption",
                                     "register", "ucinewgame", "position", "go",
                                     "stop",     "ponderhit",  "quit"};
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        // Both readers see a line only up to a zero byte.
        for (size_t piece = 0; piece <= line.size(); piece += 255) {
            const std::string p = line.substr(piece, 255).c_str();
            const std::vector<std::string> w = words(p);
            if (w.empty() || w[0] != "setboard") continue;
            size_t i = p.find("setboard") + 8;
            while (i < p.size() && blank(p[i])) i++;
            size_t n = p.size();
            while (n > i && blank(p[n - 1])) n--;
            out.push_back(p.substr(i, n - i));
        }
        const std::vector<std::string> w = words(line.c_str());
        for (size_t i = 0; i < w.size(); i++) {
            bool known = false;
            for (const char* c : commands) known = known || w[i] == c;
            if (!known) continue;
            if (w[i] == "position" && i + 2 < w.size() && w[i + 1] == "fen") {
                std::string fen;
                for (size_t j = i + 2; j < w.size() && w[j] != "moves"; j++)
                    fen += (fen.empty() ? "" : " ") + w[j];
                out.push_back(fen);
            }
            break;
        }
    }
    return out;
}

// The same set-up: keys aside (a new seed brings new key tables, and the
// keys are checked by their definition anyway), scores and phase aside.
bool samesetup(state a, state b) {
    for (state* s : {&a, &b}) {
        s->flags.hashkey[0] = s->flags.hashkey[1] = 0;
        s->phase = 0;
    }
    return samebutscores(a, b).empty();
}

} // namespace

std::string sessionfaults(int base, const uint8_t* data, size_t size) {
    const int side = board.flags.ply % 2 ? black : white;
    const std::string now = faults(side, true);
    if (!now.empty()) return " the position after the session:" + now;
    if (base < 0) base = recordstart();
    state first;
    const std::string record = replayfaults(base, nullptr, &first);
    if (!record.empty()) return " the game record:" + record;
    const std::string moves = movefaults(side);
    if (!moves.empty()) return " the moves of the last position:" + moves;

    // Last, since it loads positions over the game's.
    if (memmem(data, size, "edit", 4) || samesetup(first, initial)) return "";
    for (const std::string& fen : settexts(data, size))
        if (loadfen(fen.c_str()) && samesetup(state::take(), first)) return "";
    first.put();
    return " the game's first position is set by no line of the input: " +
           writefen(base % 2 ? black : white);
}

} // namespace tchess::fuzz
