// What the computer expects after its own move: the reply its search saw
// (the second move of the line it played) and the value it gave its move.
// It holds only in the position the move made; any other position (a move
// taken back, a new game, a position set up) has no expected reply. The
// hint, the pondering and the answer to a draw offer read it.
#pragma once

#include "position/position.h"
#include "search/limits.h"

namespace tchess {

// The line of the last search, as it ended (the report's hook calls this).
void rememberline(const searchend& end);

// The computer has played `m` (now on the board) for `side`.
void computermoved(int side, const move& m);

// The reply expected for `side` in the position on the board: false when
// there is none, or it is no legal move here.
bool expectedreply(int side, move& m);

// A new game or a position set up or taken back: nothing is expected.
void forgetexpected();

// A move for `side` to suggest: the expected reply, or else (strong style
// only) the move of a short search that shows nothing and changes no
// setting. false when there is none to give.
bool hintmove(int side, move& m);

// Whether a draw offered now is to be taken: the strong style takes one
// when it valued its last move of this game at half a pawn or more below
// equality.
bool takedraw();

} // namespace tchess
