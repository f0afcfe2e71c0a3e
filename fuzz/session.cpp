#include "fuzz/session.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "eval/squaretable.h"
#include "frontend/gameloop.h"
#include "frontend/interpreter.h"
#include "frontend/listen.h"
#include "frontend/report.h"
#include "frontend/settings.h"
#include "frontend/setup.h"
#include "fuzz/check.h"
#include "movegen/movegen.h"
#include "position/position.h"
#include "search/limits.h"
#include "search/search.h"
#include "search/transtable.h"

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
    searchpoll = nullptr;
    reportiteration = nullptr;
    reportend = nullptr;
    timeleft = resigncounter = 0;
    maxdepth = 4;
    gameover = false;
    firstply = 0;
    stopwhy = stopcause::nostop;
    stoplines = 0;
    // A command may have asked for the clock's seed.
    fixseed(seed);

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

std::string sessionfaults(int base, bool fromstart) {
    const int side = board.flags.ply % 2 ? black : white;
    std::string out;
    const std::string now = faults(side, true);
    if (!now.empty()) return " the position after the session:" + now;
    if (base < 0) base = recordstart();
    const std::string record = replayfaults(base, fromstart && base == 0 ? &initial : nullptr);
    if (!record.empty()) return " the game record:" + record;
    const std::string moves = movefaults(side);
    if (!moves.empty()) return " the moves of the last position:" + moves;
    return out;
}

} // namespace tchess::fuzz
