// The front end's own delay on each move, as its clock shows it: what it
// charged for our last move beyond what we spent from its go (or
// ponderhit) to our bestmove. When it is larger than the Move Overhead it
// takes its place as the reserve, for a front end (or a protocol adaptor,
// or a loaded machine) slower than the option says. Only a move made on
// the front end's clock counts, only against the same side's next clock,
// and only a delay of 0 to 1000 ms; anything else measures nothing.
#pragma once

#include <chrono>
#include <cstdint>

namespace tchess {

using uciclock = std::chrono::steady_clock;

// A "go" with `left` and `inc` on the clock of `side`; `running` when the
// search is on that clock from `start` (not under infinite or ponder).
void clockgo(int side, int64_t left, int64_t inc, bool running, uciclock::time_point start);

// A "go" without a clock, or a ponder search stopped: not on our clock.
void clockoff();

// "ponderhit": the clock of the last go runs for us from now.
void clockon();

// The bestmove of `side` has been sent.
void clockmoved(int side);

// The reserve for this move: the Move Overhead or the measured delay.
int64_t clockreserve(int64_t overhead);

// A new game: the delay measured so far is forgotten.
void forgetclock();

} // namespace tchess
