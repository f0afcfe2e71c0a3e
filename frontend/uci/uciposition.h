// The "position" command and the moves of UCI's text. A position command
// either sets its base (start position or FEN) afresh, or, when it repeats
// the base and the moves already played, plays only the moves it adds, so
// that the game's history, phase and square tables carry on from move to
// move as in a game. A bad FEN leaves no position to search until the next
// one is accepted (the board keeps the one before, for nobody); an illegal
// move leaves it set just before that move; either is said in an "info
// string". session.tomove is always the side to move on the board.
#pragma once

#include "frontend/display.h"
#include "frontend/uci/ucitext.h"
#include "position/position.h"

namespace tchess {

bool samemove(const move& a, const move& b);

// The legal move of `side` the word names, in UCI coordinates.
bool findmove(int side, const token& t, move& out);

// The rest of a "position" line, after the command word.
void position(const char* p);

// A "position" command has set a position since the last fresh one.
bool positionset();

// The last FEN given was refused: a search now would answer for a
// position the front end does not have.
bool positionrefused();

// A new game in the start position, no base set ("ucinewgame").
void freshposition();

} // namespace tchess
