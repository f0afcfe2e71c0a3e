// The console and xboard interpreter on any stream of lines, as a whole
// session: the program's own start-up from the state of a new process, the
// input read from memory, the game loop until quit or the end of input.
// Every search is bounded by a node count, so one session stays fast
// whatever depth or time the stream asks for. Afterwards the position must
// be consistent, its legal moves those of the plain generator, and the
// game record must lead from the last position set (the start, setboard,
// edit) to it by legal moves.
//
// The program's output goes to /dev/null; set TCHESS_FUZZ_OUTPUT=1 to see
// it when running one input again.
#include <cstdint>
#include <cstring>

#include "frontend/console/gameloop.h"
#include "frontend/input.h"
#include "frontend/setup.h"
#include "fuzz/check.h"
#include "fuzz/session.h"

using namespace tchess;
using namespace tchess::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sessionsetup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > maxsession) return 0;
    newprocess();
    inputfrom(reinterpret_cast<const char*>(data), size);
    gameloop();
    // The game's first position is where take-backs stop; once in UCI, the
    // record runs from the last position command.
    const bool uci = memmem(data, size, "uci", 3) != nullptr;
    const std::string bad = sessionfaults(uci ? -1 : firstply, data, size);
    if (!bad.empty()) broken("a console or xboard session", bad, data, size);
    return 0;
}
