#include "movegen/attack.h"
#include "movegen/movegen.h"

namespace tchess {

void pawnattacks(int side, movelist& ml, int sq) {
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
                addmove(side, m, ml);
            }
        } else {
            addmove(side, m, ml);
        }
    }
    const int e = board.flags.epsquare;
    if (e < 0) return;
    if (sq - 1 == e && b[e].color == opp) {
        move m{pawn, b[sq].index, sq, sq + f - 1, b[e].piece, b[e].index, -1, 0};
        addmove(side, m, ml);
    } else if (sq + 1 == e && b[e].color == opp) {
        move m{pawn, b[sq].index, sq, sq + f + 1, b[e].piece, b[e].index, -1, 0};
        addmove(side, m, ml);
    }
}

void gencaptures(int side, movelist& ml) {
    const int opp = opponent[side];
    for (int i = 0; i < 16; i++) {
        const int a = piecetable[side][i];
        if (a < 0) continue;
        const square& p = board.squares[a];
        if (p.piece == pawn) {
            pawnattacks(side, ml, a);
            continue;
        }
        for (int j = 1; j < 16; j++) {
            const int v = piecetable[opp][j];
            if (v < 0 || !attacks(a, v)) continue;
            const square& t = board.squares[v];
            move m{p.piece, p.index, a, v, t.piece, t.index, 0, 0};
            addmove(side, m, ml);
        }
    }
    sortcaptures(ml);
}

} // namespace tchess
