#include "movegen/attack.h"
#include "movegen/generate.h"
#include "movegen/movegen.h"

namespace tchess {

void pawnattacks(int side, movelist& ml, int sq) {
    inlined::pawncaptures(side, ml, sq, inlined::plaingate{});
}

void gencaptures(int side, movelist& ml) {
    const int opp = opponent[side];
    inlined::lazywatchedgate gate; // no {}: the watch is filled when first needed
    for (int i = 0; i < 16; i++) {
        const int a = piecetable[side][i];
        if (a < 0) continue;
        const square& p = board.squares[a];
        if (p.piece == pawn) {
            inlined::pawncaptures(side, ml, a, gate);
            continue;
        }
        // Every proposal puts the board and the lists back, so the scan goes
        // on over the same victims.
        for (int j = 1; j < 16; j++) {
            const int v = piecetable[opp][j];
            if (v < 0 || !inlined::attacks(a, v)) continue;
            const square& t = board.squares[v];
            move m{p.piece, p.index, a, v, t.piece, t.index, 0, 0};
            gate(side, m, ml);
        }
    }
    sortcaptures(ml);
}

} // namespace tchess
