#include "movegen/attack.h"
#include "movegen/generate.h"
#include "movegen/movegen.h"

namespace tchess {

uint32_t movehist[64][64];

namespace inlined {

bool safewatched(int side, const move& m, const kingwatch& w) {
    return safeafter(side, m, w);
}

} // namespace inlined

namespace {

// The generators, each with the gate its caller chose (inlined::plaingate
// for the public single-piece routines, inlined::watchedgate in genmoves).
template <class Gate>
inline void propose(int side, movelist& ml, int from, int to, int special, const Gate& gate) {
    const square& p = board.squares[from];
    const square& t = board.squares[to];
    // The move copies what it needs before the gate runs, since a trial changes the squares that p
    // and t refer to. On an empty target the captured type is 0, which sorts behind every capture.
    move m{p.piece, p.index, from, to, t.piece, t.index, special, 0};
    gate(side, m, ml);
}

template <class Gate>
void slide(int side, movelist& ml, int sq, const int (&dirs)[4], const Gate& gate) {
    const int opp = opponent[side];
    for (int d : dirs) {
        int t = sq + d;
        while (onboard(t) && board.squares[t].piece == 0) {
            propose(side, ml, sq, t, 0, gate);
            t += d;
        }
        // The loop ended on the first occupied square or off the board; an enemy piece there is a
        // capture, an own piece only blocks.
        if (onboard(t) && board.squares[t].color == opp) propose(side, ml, sq, t, 0, gate);
    }
}

template <class Gate> void pawngen(int side, movelist& ml, int sq, const Gate& gate) {
    const int f = forward(side);
    const int s = sq + f;
    if (board.squares[s].piece == 0) {
        // The rank is the high digit of the square: a white pawn on 0x64 steps to 0x74, rank 7,
        // and gives four moves, one for each promotion piece.
        if ((s >> 4) == (side == white ? 7 : 0)) {
            for (int special = knight; special <= queen; special++)
                propose(side, ml, sq, s, special, gate);
        } else {
            propose(side, ml, sq, s, 0, gate);
            // Tested only once the single step is known to be free, so a pawn cannot jump over a
            // piece.
            if ((sq >> 4) == (side == white ? 1 : 6) && board.squares[sq + 2 * f].piece == 0)
                propose(side, ml, sq, sq + 2 * f, 0, gate);
        }
    }
    inlined::pawncaptures(side, ml, sq, gate);
}

template <class Gate> void knightgen(int side, movelist& ml, int sq, const Gate& gate) {
    for (int d : knightoffsets) {
        const int t = sq + d;
        if (onboard(t) && board.squares[t].color != side) propose(side, ml, sq, t, 0, gate);
    }
}

// Castling on `wing` for the king on `k`, whose right is held: every
// square the king or the rook crosses or lands on is empty but for the two
// of them, and no square of the king's way, its start and target included,
// is attacked. The gate tests the king's target once more with the rook
// moved, which may have shielded it.
template <class Gate>
[[gnu::always_inline]] inline void castlegen(int side, movelist& ml, int k, int wing, const Gate& gate) {
    const square* b = board.squares;
    const int r = castlerook[side][wing];
    const int kto = castlekingto(k, wing), rto = castlerookto(k, wing);
    int low = k < kto ? k : kto, high = k < kto ? kto : k;
    if (r < low) low = r;
    if (rto < low) low = rto;
    if (r > high) high = r;
    if (rto > high) high = rto;
    for (int s = low; s <= high; s++)
        if (b[s].piece != 0 && s != k && s != r) return;
    const int step = kto > k ? 1 : -1;
    for (int s = k;; s += step) {
        if (inlined::incheck(side, s)) return;
        if (s == kto) break;
    }
    move m{king, b[k].index, k, kto, 0, -1, castling, 0};
    gate(side, m, ml);
}

template <class Gate> void kinggen(int side, movelist& ml, int sq, const Gate& gate) {
    for (int d : kingoffsets) {
        const int t = sq + d;
        if (onboard(t) && board.squares[t].color != side) propose(side, ml, sq, t, 0, gate);
    }
    // The square beside the king on the rook's side is always on the way,
    // and empty unless the rook stands there: most positions with a right
    // fail there, without the full test.
    const square* b = board.squares;
    if (board.flags.kcastle[side] && (b[sq + 1].piece == 0 || b[sq + 1].piece == rook))
        castlegen(side, ml, sq, 0, gate);
    if (board.flags.qcastle[side] && (b[sq - 1].piece == 0 || b[sq - 1].piece == rook))
        castlegen(side, ml, sq, 1, gate);
}
} // namespace

void addmove(int side, move& m, movelist& ml) {
    inlined::addmove(side, m, ml);
}

void pawnmoves(int side, movelist& ml, int sq) {
    pawngen(side, ml, sq, inlined::plaingate{});
}

void knightmoves(int side, movelist& ml, int sq) {
    knightgen(side, ml, sq, inlined::plaingate{});
}

void bishopmoves(int side, movelist& ml, int sq) {
    slide(side, ml, sq, diagonals, inlined::plaingate{});
}
void rookmoves(int side, movelist& ml, int sq) {
    slide(side, ml, sq, straights, inlined::plaingate{});
}

void kingmoves(int side, movelist& ml, int sq) {
    kinggen(side, ml, sq, inlined::plaingate{});
}

namespace {

// Every move of the side, piece by piece in list order, through one gate.
template <class Gate> void genside(int side, movelist& ml, const Gate& gate) {
    for (int k = 0; k < 16; k++) {
        const int sq = piecetable[side][k];
        // A captured piece leaves a negative entry, so the list can have gaps and all 16 slots are
        // visited.
        if (sq < 0) continue;
        switch (board.squares[sq].piece) {
        case pawn:
            pawngen(side, ml, sq, gate);
            break;
        case knight:
            knightgen(side, ml, sq, gate);
            break;
        case bishop:
            slide(side, ml, sq, diagonals, gate);
            break;
        case rook:
            slide(side, ml, sq, straights, gate);
            break;
        case queen:
            slide(side, ml, sq, diagonals, gate);
            slide(side, ml, sq, straights, gate);
            break;
        case king:
            kinggen(side, ml, sq, gate);
            break;
        default:
            break;
        }
    }
}

} // namespace

void genmoves(int side, movelist& ml, const inlined::kingwatch& w) {
    genside(side, ml, inlined::watchedgate{w});
    sortcaptures(ml);
}

void genmoves(int side, movelist& ml) {
    inlined::kingwatch w;
    inlined::watchking(side, w);
    genmoves(side, ml, w);
}

int countmoves(int side) {
    movelist ml; // only its length is kept
    genside(side, ml, inlined::countinggate(side));
    // last is the index of the final entry, -1 when there is none.
    return ml.last + 1;
}

int capcompare(const void* a, const void* b) {
    const move& x = *static_cast<const move*>(a);
    const move& y = *static_cast<const move*>(b);
    if (x.captured < y.captured) return 1;
    if (x.captured > y.captured) return -1;
    if (x.score < y.score) return 1;
    if (x.score > y.score) return -1;
    if (promotedrank(x) < promotedrank(y)) return 1;
    if (promotedrank(x) > promotedrank(y)) return -1;
    return 0;
}

void sortcaptures(movelist& ml) {
    // Must order moves as capcompare does, so a change to one comparison belongs in both.
    stablesort(ml.moves, ml.last + 1, capbefore);
}

} // namespace tchess
