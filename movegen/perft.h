// Leaf counts of the legal move tree, the standard check of a generator.
#pragma once

#include <cstdint>

#include "position/position.h"

namespace tchess {

// Leaves `depth` plies below the current position with `side` to move,
// made and taken back exactly as the search does; at the last level the
// moves are counted (countmoves) rather than listed. The position is
// unchanged afterwards.
uint64_t perft(int side, int depth);

// The count under each root move, in generation order.
struct perftdivision {
    int count = 0;
    move moves[maxmoves];
    uint64_t leaves[maxmoves];
};
uint64_t perftdivide(int side, int depth, perftdivision& out);

} // namespace tchess
