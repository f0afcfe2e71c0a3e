#include <algorithm>

#include "movegen/attack.h"
#include "movegen/movegen.h"

namespace tchess {

uint32_t movehist[64][64];

namespace {
constexpr int knightoffsets[8] = {31, 33, 18, -14, -31, -33, -18, 14};
constexpr int kingoffsets[8] = {16, 17, 1, -17, -16, -15, -1, 15};
constexpr int diagonals[4] = {15, 17, -17, -15};
constexpr int straights[4] = {16, 1, -16, -1};

inline void propose(int side, movelist& ml, int from, int to, int special) {
    const square& p = board.squares[from];
    const square& t = board.squares[to];
    move m{p.piece, p.index, from, to, t.piece, t.index, special, 0};
    addmove(side, m, ml);
}

inline void promotions(int side, movelist& ml, int from, int to) {
    for (int special = knight; special <= queen; special++) propose(side, ml, from, to, special);
}

void slide(int side, movelist& ml, int sq, const int (&dirs)[4]) {
    const int opp = opponent[side];
    for (int d : dirs) {
        int t = sq + d;
        while (onboard(t) && board.squares[t].piece == 0) {
            propose(side, ml, sq, t, 0);
            t += d;
        }
        if (onboard(t) && board.squares[t].color == opp) propose(side, ml, sq, t, 0);
    }
}
} // namespace

void addmove(int side, move& m, movelist& ml) {
    const boardflags saved = board.flags;
    playmove(side, m);
    if (!incheck(side, piecetable[side][0]) && ml.last < maxmoves - 1) {
        m.score = static_cast<int32_t>(movehist[sq64(m.to)][sq64(m.from)]);
        ml.moves[++ml.last] = m;
    }
    unplaymove(side, m);
    board.flags = saved;
}

void pawnmoves(int side, movelist& ml, int sq) {
    const int f = forward(side);
    const int s = sq + f;
    if (board.squares[s].piece == 0) {
        if ((s >> 4) == (side == white ? 7 : 0)) {
            promotions(side, ml, sq, s);
        } else {
            propose(side, ml, sq, s, 0);
            if ((sq >> 4) == (side == white ? 1 : 6) && board.squares[sq + 2 * f].piece == 0)
                propose(side, ml, sq, sq + 2 * f, 0);
        }
    }
    pawnattacks(side, ml, sq);
}

void knightmoves(int side, movelist& ml, int sq) {
    for (int d : knightoffsets) {
        const int t = sq + d;
        if (onboard(t) && board.squares[t].color != side) propose(side, ml, sq, t, 0);
    }
}

void bishopmoves(int side, movelist& ml, int sq) { slide(side, ml, sq, diagonals); }
void rookmoves(int side, movelist& ml, int sq) { slide(side, ml, sq, straights); }

void kingmoves(int side, movelist& ml, int sq) {
    for (int d : kingoffsets) {
        const int t = sq + d;
        if (onboard(t) && board.squares[t].color != side) propose(side, ml, sq, t, 0);
    }
    const square* b = board.squares;
    const int k = piecetable[side][0];
    if (board.flags.kcastle[side] && b[k + 1].piece == 0 && b[k + 2].piece == 0 &&
        !incheck(side, k) && !incheck(side, k + 1) && !incheck(side, k + 2))
        propose(side, ml, k, k + 2, 0);
    if (board.flags.qcastle[side] && b[k - 1].piece == 0 && b[k - 2].piece == 0 &&
        b[k - 3].piece == 0 && !incheck(side, k) && !incheck(side, k - 1) &&
        !incheck(side, k - 2))
        propose(side, ml, k, k - 2, 0);
}

void genmoves(int side, movelist& ml) {
    for (int k = 0; k < 16; k++) {
        const int sq = piecetable[side][k];
        if (sq < 0) continue;
        switch (board.squares[sq].piece) {
        case pawn: pawnmoves(side, ml, sq); break;
        case knight: knightmoves(side, ml, sq); break;
        case bishop: bishopmoves(side, ml, sq); break;
        case rook: rookmoves(side, ml, sq); break;
        case queen:
            bishopmoves(side, ml, sq);
            rookmoves(side, ml, sq);
            break;
        case king: kingmoves(side, ml, sq); break;
        default: break;
        }
    }
    sortcaptures(ml);
}

int capcompare(const void* a, const void* b) {
    const move& x = *static_cast<const move*>(a);
    const move& y = *static_cast<const move*>(b);
    if (x.captured < y.captured) return 1;
    if (x.captured > y.captured) return -1;
    if (x.score < y.score) return 1;
    if (x.score > y.score) return -1;
    return 0;
}

void sortcaptures(movelist& ml) { std::sort(ml.moves, ml.moves + ml.last + 1, capbefore); }

} // namespace tchess
