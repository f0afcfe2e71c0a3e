// A 64-bit position key of its own, beside Classic's 2,000,000-range
// sums (which collide far too often to confirm a table entry): pieces on
// squares, the side to move, the castling rights and the file of a pawn
// that has just made a double step. The numbers are fixed at build time,
// so a key is the same in every run. zobristafter gives exactly
// zobristkey() of the position after a move, from the key before it.
#pragma once

#include <array>
#include <cstdint>

#include "position/position.h"

namespace tchess {

namespace zobrist {

constexpr uint64_t splitmix(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

struct tables {
    uint64_t piece[16][128]; // by keyrow and square; row 0 (empty) is zero
    uint64_t castle[16];     // by the four rights as bits
    uint64_t epfile[8];
    uint64_t blacktomove;
};

constexpr tables maketables() {
    tables t{};
    uint64_t state = 0x7463686573732121ull;
    for (int r = 1; r < 13; r++)
        for (int s = 0; s < 128; s++) t.piece[r][s] = onboard(s) ? splitmix(state) : 0;
    for (int i = 0; i < 4; i++) t.castle[1 << i] = splitmix(state);
    for (int c = 1; c < 16; c++)
        if (c & (c - 1)) t.castle[c] = t.castle[c & -c] ^ t.castle[c & (c - 1)];
    for (uint64_t& e : t.epfile) e = splitmix(state);
    t.blacktomove = splitmix(state);
    return t;
}

inline constexpr tables keys = maketables();

inline int castlebits(const boardflags& f) {
    return (f.kcastle[white] ? 1 : 0) | (f.qcastle[white] ? 2 : 0) | (f.kcastle[black] ? 4 : 0) |
           (f.qcastle[black] ? 8 : 0);
}

inline uint64_t flagkey(const boardflags& f) {
    uint64_t k = keys.castle[castlebits(f)];
    if (f.epsquare >= 0) k ^= keys.epfile[f.epsquare & 7];
    return k;
}

} // namespace zobrist

// The key of the current position with `side` to move, from scratch.
uint64_t zobristkey(int side);

// The key after `side` played `m` (already made on the board), given the
// key and the header from before it.
inline uint64_t zobristafter(uint64_t key, int side, const move& m, const boardflags& before) {
    const auto& z = zobrist::keys;
    const int opp = opponent[side];
    key ^= z.blacktomove;
    key ^= zobrist::flagkey(before) ^ zobrist::flagkey(board.flags);
    const int row = keyrow(m.piece, side);
    key ^= z.piece[row][m.from];
    key ^= z.piece[m.special > 0 ? keyrow(m.special, side) : row][m.to];
    if (m.special == -1)
        key ^= z.piece[keyrow(pawn, opp)][before.epsquare];
    else if (m.captured > 0)
        key ^= z.piece[keyrow(m.captured, opp)][m.to];
    if (m.special == castling) {
        const int rfrom = castlerook[side][castlewing(m)];
        const int rto = castlerookto(m.from, castlewing(m));
        key ^= z.piece[keyrow(rook, side)][rfrom] ^ z.piece[keyrow(rook, side)][rto];
    }
    return key;
}

// The key after a null move (the turn passes, a double step's file is
// forgotten); the header's epsquare is cleared by the caller.
inline uint64_t zobristnull(uint64_t key, const boardflags& before) {
    uint64_t k = key ^ zobrist::keys.blacktomove;
    if (before.epsquare >= 0) k ^= zobrist::keys.epfile[before.epsquare & 7];
    return k;
}

} // namespace tchess
