#include <bit>

#include "movegen/attack.h"
#include "movegen/generate.h"
#include "movegen/movegen.h"

namespace tchess {

void pawnattacks(int side, movelist& ml, int sq) {
    inlined::pawncaptures(side, ml, sq, inlined::plaingate{});
}

namespace {

template <class Gate> void capturesof(int side, movelist& ml, const Gate& gate) {
    const int opp = opponent[side];
    for (int i = 0; i < 16; i++) {
        const int a = piecetable[side][i];
        if (a < 0) continue;
        const square& p = board.squares[a];
        if (p.piece == pawn) {
            inlined::pawncaptures(side, ml, a, gate);
            continue;
        }
        // The victims the attacker's type could reach on an empty board, in
        // one tight pass over the table; every proposal puts the board and
        // the lists back, so the set holds while it is worked through.
        const int type = p.piece;
        const attackentry* row = attacktab + 128 + a;
        const int32_t* victims = piecetable[opp];
        unsigned reachable = 0;
        for (int j = 1; j < 16; j++) {
            const int v = victims[j];
            if (v >= 0 && (row[-v].mask & (1 << type))) reachable |= 1u << j;
        }
        while (reachable) {
            const int j = std::countr_zero(reachable);
            reachable &= reachable - 1;
            const int v = victims[j];
            if (!inlined::reaches(row[-v], type, a, v)) continue;
            const square& t = board.squares[v];
            move m{type, p.index, a, v, t.piece, t.index, 0, 0};
            gate(side, m, ml);
        }
    }
    sortcaptures(ml);
}

} // namespace

void gencaptures(int side, movelist& ml) {
    inlined::lazywatchedgate gate; // no {}: the watch is filled when first needed
    capturesof(side, ml, gate);
}

void gencaptures(int side, movelist& ml, const inlined::kingwatch& w) {
    capturesof(side, ml, inlined::watchedgate{w});
}

} // namespace tchess
