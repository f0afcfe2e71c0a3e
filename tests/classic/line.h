// Moves written as text for the search tests: found in the legal list and
// played the way the game loop plays them.
#pragma once

#include <gtest/gtest.h>

#include "movegen/movegen.h"
#include "movetext.h"
#include "position/position.h"

namespace tchess::testing {

inline int legalcount(int side) {
    movelist ml;
    genmoves(side, ml);
    return ml.last + 1;
}

inline bool islegal(int side, int from, int to) {
    movelist ml;
    genmoves(side, ml);
    for (int i = 0; i <= ml.last; i++)
        if (ml.moves[i].from == from && ml.moves[i].to == to) return true;
    return false;
}

} // namespace tchess::testing
