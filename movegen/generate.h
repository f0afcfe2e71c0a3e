// Shared by the move and capture generators: the gate a candidate passes
// through, and the pawn captures that both generators propose.
#pragma once

#include "movegen/attack.h"
#include "movegen/movegen.h"

namespace tchess::inlined {

// safeafter, compiled once: every generator calls it rather than carrying
// a copy of the trial; most candidates need none and are kept inline.
bool safewatched(int side, const move& m, const kingwatch& w);

// addmove for a generation that watched the king first (watchking): the
// same list, with the trial left out where the watch shows that the move
// cannot expose the king (see kingwatch), and narrowed to the squares and
// the enemy list where it can.
[[gnu::always_inline]] inline void addwatched(int side, move& m, movelist& ml, const kingwatch& w) {
    if (cannotexpose(m, w) || safewatched(side, m, w)) keepmove(m, ml);
}

// The public single-piece generators pass candidates to addmove itself.
struct plaingate {
    void operator()(int side, move& m, movelist& ml) const { tchess::addmove(side, m, ml); }
};

// A whole-side generation watches the king once (or is handed the watch
// its caller took on the same board) and tests each candidate against it.
struct watchedgate {
    const kingwatch& w;
    void operator()(int side, move& m, movelist& ml) const { addwatched(side, m, ml, w); }
};

// The same, with the watch taken at the first candidate (the board is then
// still the generation's position): most capture generations find nothing
// to take and need no watch.
struct lazywatchedgate {
    mutable kingwatch w;
    mutable bool watching = false;
    void operator()(int side, move& m, movelist& ml) const {
        if (!watching) {
            watchking(side, w);
            watching = true;
        }
        addwatched(side, m, ml, w);
    }
};

// The whole-side generation for countmoves: the list's length grows as
// addwatched would grow it, and no entry is written.
struct countinggate {
    kingwatch w;
    explicit countinggate(int side) { watchking(side, w); }
    void operator()(int side, move& m, movelist& ml) const {
        if ((cannotexpose(m, w) || safewatched(side, m, w)) && ml.last < maxmoves - 1) ++ml.last;
    }
};

// pawnattacks with its gate.
template <class Gate> inline void pawncaptures(int side, movelist& ml, int sq, const Gate& gate) {
    const int opp = opponent[side];
    const int f = forward(side);
    const square* b = board.squares;
    for (int i = -1; i <= 1; i += 2) {
        const int s = sq + f + i;
        if (!onboard(s) || b[s].color != opp) continue;
        move m{pawn, b[sq].index, sq, s, b[s].piece, b[s].index, 0, 0};
        if ((s >> 4) == (side == white ? 7 : 0)) {
            for (int special = knight; special <= queen; special++) {
                m.special = special;
                gate(side, m, ml);
            }
        } else {
            gate(side, m, ml);
        }
    }
    const int e = board.flags.epsquare;
    if (e < 0) return;
    if (sq - 1 == e && b[e].color == opp) {
        move m{pawn, b[sq].index, sq, sq + f - 1, b[e].piece, b[e].index, -1, 0};
        gate(side, m, ml);
    } else if (sq + 1 == e && b[e].color == opp) {
        move m{pawn, b[sq].index, sq, sq + f + 1, b[e].piece, b[e].index, -1, 0};
        gate(side, m, ml);
    }
}

} // namespace tchess::inlined
