// A line of moves as both styles report it: the deepest move at 1, the
// node's own at `count`, at most `pvroom` of them kept from the root. A
// search that found no move to play leaves one whose from is -1.
#pragma once

#include <cstdint>

#include "position/position.h"

namespace tchess {

struct pvlist {
    int32_t count = 0;
    move moves[50];
};
constexpr int pvroom = 49;

// Whether a search left no move to play in bmove.
inline bool nomove(const move& m) {
    return m.from < 0;
}

// The same move: promotions of one pawn to the same square are different
// moves.
inline bool equalmoves(const move& a, const move& b) {
    return a.from == b.from && a.to == b.to && a.special == b.special;
}

} // namespace tchess
