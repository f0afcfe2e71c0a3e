#include "movegen/attack.h"

#include "position/position.h"

namespace tchess {

attackentry attacktab[256];

// The table is built aside and written only where it differs: once built it
// is never written again, so a position set up on one thread (a game of the
// self-play tool) never changes what another thread's search is reading.
void initattacktab() {
    attackentry t[256] = {};
    for (int d : knightoffsets) {
        t[d + 128].mask += 4;
        t[d + 128].step = d;
    }
    for (int d : kingoffsets) {
        t[d + 128].mask += 64;
        t[d + 128].step = d;
    }
    for (int d : diagonals)
        for (int k = 1; k <= 7; k++) {
            t[128 + k * d].mask += 40;
            t[128 + k * d].step = d;
        }
    for (int d : straights)
        for (int k = 1; k <= 7; k++) {
            t[128 + k * d].mask += 48;
            t[128 + k * d].step = d;
        }
    for (int i = 0; i < 256; i++)
        if (attacktab[i].mask != t[i].mask || attacktab[i].step != t[i].step) attacktab[i] = t[i];
}

int attacks(int from, int to) {
    return inlined::attacks(from, to);
}

int incheck(int side, int sq) {
    return inlined::incheck(side, sq);
}

} // namespace tchess
