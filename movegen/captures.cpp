#include <bit>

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
        // attacks(a, v) for every victim, in list order. A first pass keeps
        // the victims the attacker's type could reach on an empty board;
        // only those are walked and proposed. Every addmove puts the board
        // and piece lists back, so the type, the row and the victims' squares
        // read before the proposals still hold for each of them.
        const int type = p.piece;
        const int bit = 1 << type;
        const attackentry* tab = attacktab + 128 + a;
        const int32_t* victims = piecetable[opp];
        unsigned hits = 0;
        for (int j = 1; j < 16; j++) {
            const int v = victims[j];
            if (v >= 0 && (tab[-v].mask & bit)) hits |= 1u << j;
        }
        while (hits) {
            const int j = std::countr_zero(hits);
            hits &= hits - 1;
            const int v = victims[j];
            if (!inlined::reaches(tab[-v], type, a, v)) continue;
            const square& t = board.squares[v];
            move m{p.piece, p.index, a, v, t.piece, t.index, 0, 0};
            gate(side, m, ml);
        }
    }
    sortcaptures(ml);
}

} // namespace tchess
