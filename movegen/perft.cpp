/*
 * Counts move-tree leaves depth first on the shared board, playing each move and taking it back
 * before the next is tried.
 */
#include "movegen/perft.h"

#include "movegen/movegen.h"
#include "position/makemove.h"

namespace tchess {

uint64_t perft(int side, int depth) {
    if (depth <= 0) return 1;
    if (depth == 1) return static_cast<uint64_t>(countmoves(side));
    movelist ml;
    genmoves(side, ml);
    uint64_t total = 0;
    for (int i = 0; i <= ml.last; i++) {
        // unplaymove leaves the header alone, so without this copy ply, keys and castling rights
        // would drift from one move to the next.
        const boardflags saved = board.flags;
        inlined::playmove(side, ml.moves[i]);
        total += perft(opponent[side], depth - 1);
        inlined::unplaymove(side, ml.moves[i]);
        board.flags = saved;
    }
    return total;
}

uint64_t perftdivide(int side, int depth, perftdivision& out) {
    movelist ml;
    genmoves(side, ml);
    out.count = ml.last + 1;
    uint64_t total = 0;
    for (int i = 0; i <= ml.last; i++) {
        const boardflags saved = board.flags;
        inlined::playmove(side, ml.moves[i]);
        out.moves[i] = ml.moves[i];
        // Depth 0 divides like depth 1, one leaf per move, whereas perft itself returns 1 there.
        out.leaves[i] = depth <= 1 ? 1 : perft(opponent[side], depth - 1);
        total += out.leaves[i];
        inlined::unplaymove(side, ml.moves[i]);
        board.flags = saved;
    }
    return total;
}

} // namespace tchess
