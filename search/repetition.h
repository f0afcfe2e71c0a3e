// Repetitions since the last capture or pawn move, and the end-of-game test
// applied after every move played. The search's draw test, the evaluation
// and the draw claim all count with repetition(), so the engine never
// claims a draw it would not score as one, nor the other way round.
#pragma once

namespace tchess {

// -1 outside a window, 0 first occurrence, 1 seen once before, 3 for the
// third time or more. Positions count as the same only with the same side
// to move, the same pieces on the same squares (both position keys), the
// same castling rights and the same en-passant capture, where a pawn that
// has just moved two squares counts only if it can in fact be taken.
int repetition();

// For the side to move after `mover`'s move: 1 mate, 3 stalemate or a
// claimed draw (fifty moves, threefold repetition), 4 play goes on.
int evalgame(int mover);

} // namespace tchess
