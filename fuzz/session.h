// A whole session of the program inside one fuzz input: the state a new
// process starts with, the program's own start-up, its output sent away,
// and what must hold of the position and the game record when the session
// is over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tchess::fuzz {

// Every search stops after this many evaluations: a few root moves' worth
// of a shallow search, enough to reach every part of the search and small
// enough for hundreds of searches per input.
constexpr int64_t sessioncap = 1000;
// Longer inputs add searches, not new kinds of input.
constexpr size_t maxsession = 4096;

// Once per run: output to /dev/null unless TCHESS_FUZZ_OUTPUT is set, the
// node cap, a fixed seed, no PGN file written.
void sessionsetup();

// The globals as a new process has them, then main's own steps up to the
// game loop (start-up without options, the protocols' reports, a fresh
// game). Whatever main does not set up itself is zero in a new process
// and would otherwise carry one input's game into the next.
void newprocess();

// The ply from which the game record runs: the plies before a loaded
// position hold no position, and the record of a game from the start
// runs from 0.
int recordstart();

// After a session on `data`: the position consistent, its legal moves
// those of the plain generator, and the game record leading from its first
// position, at ply `base` (recordstart() when negative), to it by legal
// moves. That first position must be the initial one or one that a
// "setboard" or "position" line of the input sets (not checked when the
// input may have used edit mode).
std::string sessionfaults(int base, const uint8_t* data, size_t size);

} // namespace tchess::fuzz
