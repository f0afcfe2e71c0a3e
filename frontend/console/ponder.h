// Thinking on the opponent's time, in xboard mode with the strong style
// after "hard" (until "easy"). On the opponent's turn the engine plays the
// reply it expects and searches the position after it, with no limit while
// it waits. The opponent's move is then either that reply (a ponder hit:
// the same search goes on under the move's time limits, the time already
// spent counted toward them, and its move is played when they end) or
// anything else (the search is dropped and the line is the interpreter's). While it ponders, "ping"
// and "hint" are answered and "post", "nopost", "time", "otim", "hard" and
// "draw" carried out at once; "easy" and every other line end it.
#pragma once

#include "position/position.h"

namespace tchess {

// "hard" and "easy".
extern bool ponderon;

// The opponent's turn (`side` to move): ponders when it should. True on a
// hit, with the opponent's move in `played` (taken from the input, not yet
// recorded or played); the computer's reply then waits for its turn.
bool ponderturn(int side, move& played);

// The computer's turn: the move a ponder search found for this very
// position, into `m`; false when there is none.
bool ponderedmove(int side, move& m);

// While a ponder search runs before its hit: the reply it is played after,
// which its thinking lines show first.
bool ponderingon(move& reply);

// A ponder search before its hit: it reports no end, no resignation.
bool ponderquiet();

// Forgets a pondered move: a new game, a position set up.
void forgetponder();

} // namespace tchess
