// The console and xboard interpreter on any stream of lines, as a whole
// session: the program's own start-up from the state of a new process, the
// input read from memory, the game loop until quit or the end of input.
// Every search is bounded by a node count, so one session stays fast
// whatever depth or time the stream asks for. Afterwards the position must
// be consistent, its legal moves those of the plain generator, and the
// game record must lead from the last position set to it by legal moves.
//
// The program's output goes to /dev/null; set TCHESS_FUZZ_OUTPUT=1 to see
// it when running one input again.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "eval/squaretable.h"
#include "frontend/gameloop.h"
#include "frontend/input.h"
#include "frontend/interpreter.h"
#include "frontend/report.h"
#include "frontend/settings.h"
#include "frontend/setup.h"
#include "fuzz/check.h"
#include "movegen/attack.h"
#include "movegen/movegen.h"
#include "position/position.h"
#include "search/limits.h"
#include "search/search.h"
#include "search/transtable.h"

using namespace tchess;
using namespace tchess::fuzz;

namespace {

// A few root moves' worth of a shallow search: deep enough to reach every
// part of the search, small enough for hundreds of searches per input.
constexpr int64_t cap = 1000;
// Longer streams add searches, not new kinds of input.
constexpr size_t maxinput = 2048;

state initial;

// The globals a new process starts with, then main's own steps. Whatever
// main does not set up itself is zero in a new process and would
// otherwise carry one input's game into the next.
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
    searchpoll = nullptr;
    reportiteration = nullptr;
    reportend = nullptr;
    timeleft = resigncounter = 0;
    maxdepth = 4;
    gameover = false;

    char name[] = "tchess";
    char* argv[] = {name, nullptr};
    startup(1, argv);
    consolereports();
    initgame();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!std::getenv("TCHESS_FUZZ_OUTPUT")) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 1);
    }
    fixseed(12345);
    nodecap = cap;
    newprocess();
    initial = state::take();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > maxinput) return 0;
    newprocess();
    inputfrom(reinterpret_cast<const char*>(data), size);
    gameloop();

    const int side = board.flags.ply % 2 ? black : white;
    const std::string now = faults(side, true);
    if (!now.empty()) broken("the position after the session", now, data, size);
    // A position set up starts the record; only the initial one is known.
    const std::string record = replayfaults(firstply, firstply == 0 ? &initial : nullptr);
    if (!record.empty()) broken("the game record", record, data, size);
    const std::string moves = movefaults(side);
    if (!moves.empty()) broken("the moves of the last position", moves, data, size);
    return 0;
}
