#include "strong/see.h"

#include <initializer_list>

#include "movegen/attack.h"

namespace tchess::strong {

namespace {

// The square of `side`'s least valuable piece that attacks `target` on the
// board as it stands (lifted pieces are gone from it), or -1.
int leastattacker(int side, int target) {
    const square* b = board.squares;
    // A pawn of `side` attacks `target` from one rank behind it.
    const int behind = target - forward(side);
    for (int s : {behind - 1, behind + 1})
        if (onboard(s) && b[s].color == side && b[s].piece == pawn) return s;
    int best = -1, bestvalue = 1 << 30;
    const attackentry* tab = attacktab + 128 - target;
    for (int k = 0; k < 16; k++) {
        const int a = piecetable[side][k];
        if (a < 0 || b[a].color != side) continue;
        const int t = b[a].piece;
        if (t == pawn || seevalue[t] >= bestvalue) continue;
        if (inlined::reaches(tab[a], t, a, target)) {
            best = a;
            bestvalue = seevalue[t];
        }
    }
    return best;
}

} // namespace

int see(int side, const move& m) {
    // Castling takes nothing, and its king's target was found unattacked
    // (a Chess960 king may even land where its own rook stood).
    if (m.special == castling) return 0;
    square* b = board.squares;
    int gain[40];
    int lifted[40];
    square liftedwas[40];
    int nlifted = 0;
    auto lift = [&](int s) {
        lifted[nlifted] = s;
        liftedwas[nlifted++] = b[s];
        b[s] = emptysquare;
    };

    const int target = m.to;
    int onsquare = m.special > 0 ? seevalue[m.special] : seevalue[m.piece];
    gain[0] = m.special == -1 ? seevalue[pawn] : seevalue[b[target].piece];
    if (m.special > 0) gain[0] += seevalue[m.special] - seevalue[pawn];
    // The captured piece stays on the target square: nothing looks at it,
    // since attacks are traced from the target outwards.
    lift(m.from);
    if (m.special == -1) lift(board.flags.epsquare);

    int d = 0;
    int mover = opponent[side];
    while (d < 38) {
        const int a = leastattacker(mover, target);
        if (a < 0) break;
        d++;
        gain[d] = onsquare - gain[d - 1];
        onsquare = seevalue[b[a].piece];
        // A pawn reaching the last rank recaptures as a queen.
        const int r = target >> 4;
        if (b[a].piece == pawn && (r == 0 || r == 7)) {
            gain[d] += seevalue[queen] - seevalue[pawn];
            onsquare = seevalue[queen];
        }
        lift(a);
        mover = opponent[mover];
    }
    while (d > 0) {
        if (-gain[d - 1] > gain[d]) gain[d] = -gain[d - 1];
        gain[d - 1] = -gain[d];
        d--;
    }
    while (nlifted > 0) {
        nlifted--;
        b[lifted[nlifted]] = liftedwas[nlifted];
    }
    return gain[0];
}

} // namespace tchess::strong
