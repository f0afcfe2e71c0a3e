// The UCI loop on any stream of lines, as a whole session: the program's
// start-up from the state of a new process, the protocol entered as the
// interpreter enters it ("uci", then the loop), with the protocol's own
// options and game reset first, and the input read from memory until
// "quit" or its end. Every search is bounded by a node count whatever
// "go" asks. Afterwards the position must be consistent, its legal moves
// those of the plain generator, and the game record must lead from the
// last position set ("position startpos|fen ... moves ...") to it by legal
// moves.
//
// The program's output goes to /dev/null; set TCHESS_FUZZ_OUTPUT=1 to see
// it when running one input again.
#include <cstdint>

#include "frontend/input.h"
#include "frontend/uci.h"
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
    // What one input may have changed of the protocol's own state, put
    // back by the protocol's own commands.
    ucicommand("ucinewgame");
    ucicommand("setoption name Move Overhead value 30");
    ucicommand("debug off");
    ucicommand("uci");
    inputfrom(reinterpret_cast<const char*>(data), size);
    uciloop();
    const std::string bad = sessionfaults(-1, data, size);
    if (!bad.empty()) broken("a UCI session", bad, data, size);
    return 0;
}
