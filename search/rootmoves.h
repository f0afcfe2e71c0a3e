// The root moves a search may choose from. The engine lists them before a
// search and empties the list after it; with the list empty every legal
// move is searched, and both searches visit exactly the nodes they always
// did. Only the root is restricted: the replies are never.
#pragma once

#include <cstdint>

#include "position/position.h"

namespace tchess {

struct rootmovelist {
    int32_t count = 0; // 0: every legal move
    move moves[maxmoves];
};
extern rootmovelist searchmoves;

// m is listed, or nothing is. Promotions to different pieces are
// different moves.
bool rootallowed(const move& m);

// Drops from `root` the moves the list leaves out, the others in their
// order; when none of its moves is listed it keeps them all.
void restrictroot(movelist& root);

} // namespace tchess
