// Moves written as text for the search tests: found in the legal list and
// played the way the game loop plays them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "movegen/movegen.h"
#include "position/position.h"

namespace tchess::testing {

inline int squareat(const char* name) {
    return 16 * (name[1] - '1') + (name[0] - 'a');
}

inline int legalcount(int side) {
    movelist ml;
    genmoves(side, ml);
    return ml.last + 1;
}

// The legal move of `side` written as "e2e4" (a promotion to a queen);
// fails the test and gives emptymove when there is none.
inline move legalmove(int side, const char* text) {
    movelist ml;
    genmoves(side, ml);
    const int from = squareat(text), to = squareat(text + 2);
    for (int i = 0; i <= ml.last; i++) {
        const move& m = ml.moves[i];
        if (m.from == from && m.to == to && (m.special <= 0 || m.special == queen)) return m;
    }
    ADD_FAILURE() << text << " is not a legal move";
    return emptymove;
}

inline bool islegal(int side, int from, int to) {
    movelist ml;
    genmoves(side, ml);
    for (int i = 0; i <= ml.last; i++)
        if (ml.moves[i].from == from && ml.moves[i].to == to) return true;
    return false;
}

// Plays the line from `side` on, recording each move as the game loop
// does; gives the side to move after it.
inline int playline(int side, std::initializer_list<const char*> moves) {
    for (const char* text : moves) {
        const move m = legalmove(side, text);
        if (m.from < 0) return side;
        const int p = board.flags.ply;
        oldmoves[p] = m;
        flaglist[p] = board.flags;
        playmove(side, m);
        side = opponent[side];
    }
    return side;
}

} // namespace tchess::testing
