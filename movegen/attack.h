// Does a piece attack a square, and is a square attacked by a side. Both
// rest on one table indexed by the difference of two 0x88 squares, so a
// slider walks only the single line between the two squares.
#pragma once

#include <cstdint>

#include "position/position.h"

namespace tchess {

// The offset lists, in the order both the table and the generators use
// them.
constexpr int knightoffsets[8] = {31, 33, 18, -14, -31, -33, -18, 14};
constexpr int kingoffsets[8] = {16, 17, 1, -17, -16, -15, -1, 15};
constexpr int diagonals[4] = {15, 17, -17, -15};
constexpr int straights[4] = {16, 1, -16, -1};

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

// What a king can be attacked by while it stays on its square, noted once
// per generation. A move of the side that leaves its king where it was
// changes the board only on its own squares: `from` (and an en-passant
// victim's square) become empty, `to` receives the moving piece, and the
// other side's piece list changes only by a captured entry turning
// negative. So after such a move, not a king move (castling also moves a
// rook),
// - an entry with no line or knight's jump to the king square attacks it no
//   more than it did, and neither does an entry whose piece could not make
//   that step on an empty board, unless it stands on `to`;
// - a pawn square beside the king holds an enemy pawn only if it did, or if
//   it is `to`.
// incheckwatched tests what is left exactly as incheck tests it.
//
// The watch also notes whether the king is attacked now (`checked`, the
// same answer as incheck(side, king)) and which of the side's pieces stand
// first on a line from the king to an enemy slider that moves along it
// (`lines`). When the king is not attacked, a move that is no king move and
// no en-passant capture, from a square not in `lines`, cannot leave it
// attacked: it empties only its `from` square, fills `to` and removes at
// most the enemy piece that stood there, so no jump, pawn or king attack
// appears, and a slider's line to the king opens only through `from`.
struct kingwatch {
    int king;          // the king square the notes were made for
    int count;         // watched entries
    int pawns;         // bit i: the pawn square i (a-file side first) held an enemy pawn
    int idlecount;     // entries set aside
    uint64_t idle[2];  // their squares
    int entries[16];   // the other side's piece-list positions, in list order
    int idlers[16];    // the positions set aside
    int checked;       // the king is attacked now
    uint64_t lines[2]; // own pieces first on a slider's line to the king
};

[[gnu::always_inline]] inline bool online(const kingwatch& w, int s) {
    return w.lines[(s >> 6) & 1] >> (s & 63) & 1;
}

[[gnu::always_inline]] inline void watchking(int side, kingwatch& w) {
    const int opp = opponent[side];
    const int k = piecetable[side][0];
    const int f = forward(side);
    const square* b = board.squares;
    const int32_t* list = piecetable[opp];
    const attackentry* tab = attacktab + 128 - k;
    w.king = k;
    w.pawns = 0;
    for (int i = 0; i < 2; i++) {
        const int s = k + f - 1 + 2 * i;
        if (onboard(s) && b[s].color == opp && b[s].piece == pawn) w.pawns |= 1 << i;
    }
    int checked = w.pawns != 0;
    w.idle[0] = w.idle[1] = 0;
    w.lines[0] = w.lines[1] = 0;
    int n = 0, idlers = 0;
    for (int i = 0; i < 16; i++) {
        const int a = list[i];
        if (a < 0) continue;
        const attackentry& e = tab[a];
        if (e.mask == 0) continue;
        const int type = b[a].piece;
        if (e.mask & (1 << type)) {
            w.entries[n++] = i;
            if (type != bishop && type != rook && type != queen) {
                checked = 1; // a knight's jump (or a king beside it)
                continue;
            }
            // The walk stops on `a` at the latest, as it is occupied.
            int s = k + e.step;
            while (b[s].color == 0) s += e.step;
            if (s == a)
                checked = 1;
            else if (b[s].color == side)
                w.lines[s >> 6] |= uint64_t{1} << (s & 63);
        } else {
            w.idlers[idlers++] = i;
            w.idle[a >> 6] |= uint64_t{1} << (a & 63);
        }
    }
    w.count = n;
    w.idlecount = idlers;
    w.checked = checked;
}

// incheck(side, w.king) after a move of the side from the watched board
// that leaves its king on w.king and is no king move; `to` is the move's
// destination.
[[gnu::always_inline]] inline int incheckwatched(int side, const kingwatch& w, int to) {
    const int sq = w.king;
    const int opp = opponent[side];
    const int f = forward(side);
    const square* b = board.squares;
    const int s1 = sq + f - 1, s2 = sq + f + 1;
    if (((w.pawns & 1) || s1 == to) && onboard(s1) && b[s1].color == opp && b[s1].piece == pawn)
        return 1;
    if (((w.pawns & 2) || s2 == to) && onboard(s2) && b[s2].color == opp && b[s2].piece == pawn)
        return 1;
    const int32_t* list = piecetable[opp];
    const attackentry* tab = attacktab + 128 - sq;
    for (int i = 0; i < w.count; i++) {
        const int a = list[w.entries[i]];
        if (a < 0) continue;
        if (reaches(tab[a], b[a].piece, a, sq)) return 1;
    }
    if (w.idle[(to >> 6) & 1] >> (to & 63) & 1) {
        // The move landed where a set-aside entry stood (as a rule it took
        // that piece, and the entry is now negative).
        for (int i = 0; i < w.idlecount; i++) {
            const int a = list[w.idlers[i]];
            if (a == to && reaches(tab[a], b[a].piece, a, sq)) return 1;
        }
    }
    return 0;
}

} // namespace inlined

} // namespace tchess
