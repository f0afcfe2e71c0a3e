// The Polyglot key of the program's one position: the exclusive or of the
// format's random numbers for every piece on its square, for each castling
// right the header still holds, for the file of the last double step when
// a pawn of the side to move stands beside that pawn (whether or not the
// capture would be legal), and for White to move. The board itself does
// not know whose turn it is; the caller says. Reads the board, changes
// nothing.
#pragma once

#include <cstdint>

namespace tchess {

uint64_t bookkey(int side);

} // namespace tchess
