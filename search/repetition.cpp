#include "search/repetition.h"

#include <cstdio>
#include <initializer_list>

#include "movegen/attack.h"
#include "movegen/movegen.h"
#include "position/position.h"

namespace tchess {

namespace {

// Whether the pawn on `e`, just moved two squares, could be taken en
// passant with the pieces as they stand now: a pawn of the other side
// beside it and a capture that leaves that side's king safe.
bool epcapture(int e) {
    if (e < 0 || !onboard(e)) return false;
    const square* b = board.squares;
    if (b[e].piece != pawn) return false;
    const int opp = b[e].color, side = opponent[opp];
    for (const int sq : {e - 1, e + 1}) {
        if (!onboard(sq) || (sq >> 4) != (e >> 4) || b[sq].piece != pawn || b[sq].color != side)
            continue;
        const boardflags saved = board.flags;
        board.flags.epsquare = e; // the capture takes the pawn epsquare names
        movelist ml;
        move m{pawn, b[sq].index, sq, e + forward(side), pawn, b[e].index, -1, 0};
        addmove(side, m, ml);
        board.flags = saved;
        if (ml.last >= 0) return true;
    }
    return false;
}

// The record of an earlier position and the current one stand for the same
// position: the same pieces on the same squares (both keys), the same
// castling rights, and the same en-passant capture, which counts only when
// it could be made. The caller has matched the side to move.
bool sameposition(const boardflags& then, const boardflags& now) {
    if (then.hashkey[0] != now.hashkey[0] || then.hashkey[1] != now.hashkey[1]) return false;
    if (then.kcastle[white] != now.kcastle[white] || then.kcastle[black] != now.kcastle[black] ||
        then.qcastle[white] != now.qcastle[white] || then.qcastle[black] != now.qcastle[black])
        return false;
    if (then.epsquare == now.epsquare) return true;
    // The pieces are those on the board now, so both rights are tried here.
    return !epcapture(then.epsquare) && !epcapture(now.epsquare);
}

} // namespace

int repetition() {
    const boardflags& f = board.flags;
    if (f.irrevply > f.ply) return -1;
    const int first = f.irrevply > 0 ? f.irrevply : 0;
    int n = 0;
    for (int i = f.ply; i >= first; i -= 2)
        if (sameposition(flaglist[i], f)) n++;
    return n > 2 ? 3 : n - 1;
}

int evalgame(int mover) {
    const int c = opponent[mover];
    movelist ml;
    genmoves(c, ml);
    if (ml.last < 0) return incheck(c, piecetable[c][0]) ? 1 : 3;
    if (board.flags.ply - board.flags.irrevply > 99 || repetition() > 2) {
        std::printf("Claim a draw!\n");
        std::printf("draw\n");
        return 3;
    }
    return 4;
}

} // namespace tchess
