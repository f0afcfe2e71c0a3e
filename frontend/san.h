// Standard algebraic notation of a legal move in the position on the board:
// "e4", "Nbd7", "exd6", "O-O", "e8=Q+", "Qh5#". Reads the board and the
// legal moves; the board and its header are as before when it returns.
#pragma once

#include "position/position.h"

namespace tchess {

// At most 8 characters and the terminator.
void santext(int side, const move& m, char* out);

} // namespace tchess
