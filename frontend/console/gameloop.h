// The game: at each turn the computer or the interpreter supplies the move
// of the colour to move; the move is recorded, played, shown and tested
// for the end of the game.
#pragma once

#include "engine/initgame.h"
#include "search/limits.h"

namespace tchess {

// The limits of the computer's next move, from the settings: Classic's
// clock, and in xboard mode, where a clock can be lost, a hard stop at twice
// the allotment plus a second, at most the N seconds of "st N" (the
// protocol's bound for every move), and at most a quarter of the clock when
// "time" has told it. The strong style has a millisecond plan instead,
// from the clock, the moves and increment of "level", or the fixed time;
// without any "time" in the game, from its own clock kept from "level".
searchlimits movelimits();

// The engine's clock starts now for the move it is about to make: a ponder
// hit, whose move is played on the computer's turn that follows.
void engineclockstarts();

// Plays until the game is over (at the console) or until quit or the end of
// input (in xboard mode, where one process plays game after game).
int gameloop();

} // namespace tchess
