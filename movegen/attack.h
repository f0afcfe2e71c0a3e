// Does a piece attack a square, and is a square attacked by a side. Both
// rest on one table indexed by the difference of two 0x88 squares, so a
// slider walks only the single line between the two squares.
#pragma once

#include <cstdint>

namespace tchess {

struct attackentry {
    int32_t mask; // bit 1 << type for each type that can make this step
    int32_t step; // unit step from the target towards the attacker
};

extern attackentry attacktab[256];

void initattacktab();

// 1 if the piece on `from` attacks `to` on the current board.
int attacks(int from, int to);

// 1 if square `sq` is attacked by a piece of opponent[side].
int incheck(int side, int sq);

} // namespace tchess
