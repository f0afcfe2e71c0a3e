// Shared by the strong search's tests: a position set up on a fresh game,
// moves by their coordinate text, and a search to a fixed depth.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "frontend/display.h"
#include "movegen/movegen.h"
#include "search/limits.h"
#include "classic/search.h"
#include "movetext.h"
#include "strong/play.h"
#include "testutil.h"

namespace tchess::testing {

inline std::string movestring(const move& m) {
    char text[6];
    movetext(m, text, true);
    std::string s = text;
    // The display names a promotion with an upper-case letter.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A FEN position on a fresh game, the strong search's too: no table
// entries, history or learnt values from another test's searches, which
// would steer this test's searches elsewhere.
inline int strongsetup(const std::string& fen) {
    const int side = setup(fen);
    strongnewgame();
    return side;
}

// A strong search of the position on the board under fresh limits.
inline int strongsearch(int side, int depth, int64_t nodelimit = 0, const strongplay& how = {}) {
    freshlimits();
    limits.depth = depth;
    limits.nodes = nodelimit;
    nodes = 0;
    return strongbestmove(side, how);
}

} // namespace tchess::testing
