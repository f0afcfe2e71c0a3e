// Making and taking back moves, inline for the few hot callers (the legality
// filter, the search, perft) that play millions of moves: there the whole
// make / test / unmake sequence compiles into one routine and the move is
// read from the caller's record without a copy. playmove and unplaymove are
// these same bodies, so every caller computes exactly the same thing.
#pragma once

#include <cstdint>

#include "position/position.h"

namespace tchess::inlined {

constexpr int forkbonus[3] = {0, 10, 50};

// The keys are sums of 15-bit numbers kept reduced modulo 2,000,000. A move
// changes each sum by a few such numbers, so it lands at most one range away
// from where it started: one compare and one add or subtract replace the
// division. Anything further off takes the general reduction, with the same
// result.
[[gnu::always_inline]] inline int32_t normalise(int32_t key) {
    if (static_cast<uint32_t>(key) < static_cast<uint32_t>(keyrange)) return key;
    if (key < 0 && key >= -keyrange) return key + keyrange;
    if (key >= keyrange && key < 2 * keyrange) return key - keyrange;
    while (key < 0) key += keyrange;
    return key % keyrange;
}

[[gnu::always_inline]] inline void playmove(int side, const move& mv) {
    // Fields read once into locals: the stores below could otherwise alias
    // the caller's record and force reloads.
    const int piece = mv.piece, index = mv.index, from = mv.from, to = mv.to;
    const int captured = mv.captured, capindex = mv.capindex, special = mv.special;
    if (special == castling) [[unlikely]] {
        playcastle(side, mv);
        return;
    }
    const int opp = opponent[side];
    boardflags& f = board.flags;
    square* sq = board.squares;
    const square empty = emptysquare;
    const int row = keyrow(piece, side);
    const int32_t(&t0)[16][128] = transtindex[0];
    const int32_t(&t1)[16][128] = transtindex[1];
    int32_t d0 = t0[0][from] - t0[row][from] + t0[row][to];
    int32_t d1 = t1[0][from] - t1[row][from] + t1[row][to];

    // The per-ply record starts as a copy of the header before the move and
    // takes every change together with the header. Copying the header whole
    // after the field updates would read it back while those narrow stores
    // are still on their way, which stalls; the block copy here reads a
    // header last written as a block.
    const int p = f.ply + 1;
    boardflags beyond; // the record of a ply past the end is not kept
    boardflags& g = p < maxplies ? flaglist[p] : beyond;
    g = f;

    g.ply = f.ply = p;
    g.material[opp] = f.material[opp] -= piecevalue[sq[to].piece];
    sq[to] = sq[from];
    sq[from] = empty;
    g.squarescore[side] = f.squarescore[side] += sv[side][piece][to] - sv[side][piece][from];

    if (captured > 0 && special != -1) {
        const int crow = keyrow(captured, opp);
        d0 -= t0[crow][to];
        d1 -= t1[crow][to];
        g.squarescore[opp] = f.squarescore[opp] -= sv[opp][captured][to];
    } else {
        d0 -= t0[0][to];
        d1 -= t1[0][to];
    }

    if (captured > 0) {
        piecetable[opp][capindex] = -1;
        if (captured == pawn) pawnfield[opp][to & 7] -= 1;
        if (piece == pawn) {
            pawnfield[side][to & 7] += 1;
            pawnfield[side][from & 7] -= 1;
        }
    }
    piecetable[side][index] = to;

    if (special == -1) {
        // The taken pawn stands on the square of the double step, which
        // epsquare still names until it is cleared below.
        const int e = f.epsquare;
        sq[e] = empty;
        g.material[opp] = f.material[opp] -= 100;
        g.squarescore[opp] = f.squarescore[opp] -= sv[opp][pawn][e];
        const int prow = keyrow(pawn, opp);
        d0 += t0[0][e] - t0[prow][e];
        d1 += t1[0][e] - t1[prow][e];
    }
    g.epsquare = f.epsquare = -1;

    switch (piece) {
    case king:
        g.kcastle[side] = f.kcastle[side] = 0;
        g.qcastle[side] = f.qcastle[side] = 0;
        break;
    case pawn: {
        if (special > 0) {
            sq[to].piece = special;
            pawnfield[side][to & 7] -= 1;
            g.material[side] = f.material[side] += piecevalue[special] - 100;
            const int prow = keyrow(pawn, side), nrow = keyrow(special, side);
            d0 += t0[nrow][to] - t0[prow][to];
            d1 += t1[nrow][to] - t1[prow][to];
        }
        if (to - from == 32 || from - to == 32) g.epsquare = f.epsquare = to;
        int count = 0;
        const int ahead = to + forward(side);
        if (onboard(ahead - 1) && sq[ahead - 1].color == opp && sq[ahead - 1].piece > pawn) count++;
        if (onboard(ahead + 1) && sq[ahead + 1].color == opp && sq[ahead + 1].piece > pawn) count++;
        g.squarescore[side] = f.squarescore[side] += forkbonus[count];
        g.irrevply = f.irrevply = p;
        break;
    }
    case rook:
        // Only the rook on its start square castles: another rook, or a
        // promoted one, leaving the same file keeps the right.
        if (from == castlerook[side][1]) g.qcastle[side] = f.qcastle[side] = 0;
        if (from == castlerook[side][0]) g.kcastle[side] = f.kcastle[side] = 0;
        break;
    default:
        break;
    }

    if (captured != 0) {
        g.irrevply = f.irrevply = p;
        // A capture on a castling rook's start square takes that right away,
        // whatever piece was taken: a right still held means its rook stood
        // there.
        if (to == castlerook[opp][0]) g.kcastle[opp] = f.kcastle[opp] = 0;
        if (to == castlerook[opp][1]) g.qcastle[opp] = f.qcastle[opp] = 0;
    }

    g.hashkey[0] = f.hashkey[0] = normalise(f.hashkey[0] + d0);
    g.hashkey[1] = f.hashkey[1] = normalise(f.hashkey[1] + d1);
}

[[gnu::always_inline]] inline void unplaymove(int side, const move& mv) {
    const int piece = mv.piece, index = mv.index, from = mv.from, to = mv.to;
    const int captured = mv.captured, capindex = mv.capindex, special = mv.special;
    if (special == castling) [[unlikely]] {
        unplaycastle(side, mv);
        return;
    }
    const int opp = opponent[side];
    square* sq = board.squares;
    const square empty = emptysquare;

    piecetable[side][index] = from;
    sq[from] = sq[to];
    sq[to] = empty;

    if (captured > 0) {
        piecetable[opp][capindex] = to;
        sq[to] = {captured, capindex, opp};
        if (captured == pawn) pawnfield[opp][to & 7] += 1;
        if (piece == pawn) {
            pawnfield[side][to & 7] -= 1;
            pawnfield[side][from & 7] += 1;
        }
    }

    if (piece == pawn) {
        if (special > 0) {
            sq[from].piece = pawn;
            pawnfield[side][to & 7] += 1;
        } else if (special == -1) {
            const int e = to - forward(side);
            sq[e] = {pawn, capindex, opp};
            sq[to] = empty;
            piecetable[opp][capindex] = e;
        }
    }
}

} // namespace tchess::inlined
