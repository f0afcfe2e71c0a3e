#include "movegen/attack.h"

#include "position/position.h"

namespace tchess {

attackentry attacktab[256];

namespace {
constexpr int knightoffsets[8] = {31, 33, 18, -14, -31, -33, -18, 14};
constexpr int kingoffsets[8] = {16, 17, 1, -17, -16, -15, -1, 15};
constexpr int diagonals[4] = {15, 17, -17, -15};
constexpr int straights[4] = {16, 1, -16, -1};
} // namespace

void initattacktab() {
    for (attackentry& e : attacktab) e = {0, 0};
    for (int d : knightoffsets) {
        attacktab[d + 128].mask += 4;
        attacktab[d + 128].step = d;
    }
    for (int d : kingoffsets) {
        attacktab[d + 128].mask += 64;
        attacktab[d + 128].step = d;
    }
    for (int d : diagonals)
        for (int k = 1; k <= 7; k++) {
            attacktab[128 + k * d].mask += 40;
            attacktab[128 + k * d].step = d;
        }
    for (int d : straights)
        for (int k = 1; k <= 7; k++) {
            attacktab[128 + k * d].mask += 48;
            attacktab[128 + k * d].step = d;
        }
}

int attacks(int from, int to) {
    const int t = board.squares[from].piece;
    const attackentry e = attacktab[from - to + 128];
    if ((e.mask & (1 << t)) == 0) return 0;
    if (t != bishop && t != rook && t != queen) return 1;
    int s = to + e.step;
    while (board.squares[s].color == 0 && onboard(s)) s += e.step;
    return s == from;
}

int incheck(int side, int sq) {
    const int opp = opponent[side];
    const int f = forward(side);
    for (int i = -1; i <= 1; i += 2) {
        const int s = sq + f + i;
        if (onboard(s) && board.squares[s].color == opp && board.squares[s].piece == pawn)
            return 1;
    }
    for (int k = 0; k < 16; k++) {
        const int a = piecetable[opp][k];
        if (a >= 0 && attacks(a, sq)) return 1;
    }
    return 0;
}

} // namespace tchess
