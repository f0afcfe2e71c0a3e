// Repetitions since the last capture or pawn move, and the end-of-game test
// applied after every move played.
#pragma once

namespace tchess {

// -1 outside a window, 0 first occurrence, 1 seen once before, 3 for the
// third time or more. Only positions with the same side to move count.
int repetition();

// For the side to move after `mover`'s move: 1 mate, 3 stalemate or a
// claimed draw (fifty moves, threefold repetition), 4 play goes on.
int evalgame(int mover);

} // namespace tchess
