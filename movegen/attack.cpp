/*
 * Fills the table that attack and check tests read at attacker square minus target square plus
 * 128, so it must be built before either test runs, and wraps the inline tests as ordinary
 * functions.
 */
#include "movegen/attack.h"

#include "position/position.h"

namespace tchess {

attackentry attacktab[256];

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
            // Adding keeps the king's bit on neighbouring squares: offset 15 holds 64, then 64 +
            // 40 = 104.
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
    return inlined::attacks(from, to);
}

int incheck(int side, int sq) {
    return inlined::incheck(side, sq);
}

} // namespace tchess
