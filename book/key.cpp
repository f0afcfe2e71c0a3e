#include "book/key.h"

#include "book/randoms.h"
#include "position/position.h"

namespace tchess {

namespace {

// Offsets into the table, by the format's numbering of its parts.
constexpr int castleoffset = 768, passantoffset = 772, turnoffset = 780;

// The format counts kinds of piece black first: black pawn 0, white pawn
// 1, black knight 2, and so on up to white king 11.
constexpr int kindofpiece(int type, int color) {
    return 2 * (type - 1) + (color == white ? 1 : 0);
}

bool pawnof(int side, int s) {
    return onboard(s) && board.squares[s].piece == pawn && board.squares[s].color == side;
}

} // namespace

uint64_t bookkey(int side) {
    uint64_t key = 0;
    for (int s = 0; s < 128; s++) {
        if (!onboard(s)) continue;
        const square& q = board.squares[s];
        if (q.piece == 0) continue;
        key ^= polyglot::randoms[64 * kindofpiece(q.piece, q.color) + 8 * (s >> 4) + (s & 7)];
    }

    const boardflags& f = board.flags;
    if (f.kcastle[white]) key ^= polyglot::randoms[castleoffset + 0];
    if (f.qcastle[white]) key ^= polyglot::randoms[castleoffset + 1];
    if (f.kcastle[black]) key ^= polyglot::randoms[castleoffset + 2];
    if (f.qcastle[black]) key ^= polyglot::randoms[castleoffset + 3];

    // epsquare is the square of the pawn that has just made its double
    // step; a pawn that could take it stands beside it on the same rank.
    const int e = f.epsquare;
    if (e >= 0 && onboard(e) && (pawnof(side, e - 1) || pawnof(side, e + 1)))
        key ^= polyglot::randoms[passantoffset + (e & 7)];

    if (side == white) key ^= polyglot::randoms[turnoffset];
    return key;
}

} // namespace tchess
