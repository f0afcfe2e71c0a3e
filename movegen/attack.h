// Does a piece attack a square, and is a square attacked by a side. Both
// rest on one table indexed by the difference of two 0x88 squares, so a
// slider walks only the single line between the two squares.
#pragma once

#include <cstdint>

#include "position/position.h"

namespace tchess {

struct attackentry {
    int32_t mask; // bit 1 << type for each type that can make this step
    int32_t step; // unit step from the target towards the attacker
};

extern attackentry attacktab[256];

void initattacktab();

// 1 if the piece on `from` attacks `to` on the current board.
int attacks(int from, int to);

// 1 if square `sq` is attacked by a piece of opponent[side].
int incheck(int side, int sq);

namespace inlined {

// The piece on `from`, of type t, reaching `to` given the table entry e.
[[gnu::always_inline]] inline bool reaches(const attackentry& e, int t, int from, int to) {
    if ((e.mask & (1 << t)) == 0) return false;
    if (t != bishop && t != rook && t != queen) return true;
    const square* b = board.squares;
    int s = to + e.step;
    while (b[s].color == 0 && onboard(s)) s += e.step;
    return s == from;
}

[[gnu::always_inline]] inline int attacks(int from, int to) {
    return reaches(attacktab[from - to + 128], board.squares[from].piece, from, to);
}

// Most piece-list entries stand on no line and no knight's jump from the
// square, which the table entry alone shows: those are passed over before
// the piece on them is looked at.
[[gnu::always_inline]] inline int incheck(int side, int sq) {
    const int opp = opponent[side];
    const int f = forward(side);
    const square* b = board.squares;
    const int s1 = sq + f - 1, s2 = sq + f + 1;
    if (onboard(s1) && b[s1].color == opp && b[s1].piece == pawn) return 1;
    if (onboard(s2) && b[s2].color == opp && b[s2].piece == pawn) return 1;
    const int32_t* list = piecetable[opp];
    const attackentry* tab = attacktab + 128 - sq;
    for (int k = 0; k < 16; k++) {
        const int a = list[k];
        if (a < 0) continue;
        const attackentry& e = tab[a];
        if (e.mask == 0) continue;
        if (reaches(e, b[a].piece, a, sq)) return 1;
    }
    return 0;
}

// The attackers a king can have while it stays on its square. During one
// generation only the side's own pieces move, and the other side's piece
// list changes only by captured entries turning negative, so an entry with
// no line or knight's jump to the king square can never attack it: a move
// that leaves the king where it was needs only the entries kept here, each
// tested exactly as incheck tests it, whatever now stands between.
struct kingwatch {
    int king;        // the king square the entries were chosen for
    int count;
    int entries[16]; // other side's piece-list positions, in list order
};

[[gnu::always_inline]] inline void watchking(int side, kingwatch& w) {
    const int opp = opponent[side];
    const int k = piecetable[side][0];
    const int32_t* list = piecetable[opp];
    w.king = k;
    w.count = 0;
    for (int i = 0; i < 16; i++) {
        const int a = list[i];
        if (a >= 0 && attacktab[a - k + 128].mask != 0) w.entries[w.count++] = i;
    }
}

// incheck(side, w.king), on a board reached from the watched one by one of
// the side's moves that left its king on w.king.
[[gnu::always_inline]] inline int incheckwatched(int side, const kingwatch& w) {
    const int opp = opponent[side];
    const int sq = w.king;
    const int f = forward(side);
    const square* b = board.squares;
    const int s1 = sq + f - 1, s2 = sq + f + 1;
    if (onboard(s1) && b[s1].color == opp && b[s1].piece == pawn) return 1;
    if (onboard(s2) && b[s2].color == opp && b[s2].piece == pawn) return 1;
    const int32_t* list = piecetable[opp];
    const attackentry* tab = attacktab + 128 - sq;
    for (int i = 0; i < w.count; i++) {
        const int a = list[w.entries[i]];
        if (a < 0) continue;
        if (reaches(tab[a], b[a].piece, a, sq)) return 1;
    }
    return 0;
}

} // namespace inlined

} // namespace tchess
