// Making and taking back a move for the strong search: the board's own
// make and unmake, with the 64-bit key of the new position recorded at its
// game ply and the side to move passed on.
#pragma once

#include "position/makemove.h"
#include "position/zobrist.h"
#include "strong/searcher.h"

namespace tchess::strong {

[[gnu::always_inline]] inline void makemove(searcher& s, const move& m, boardflags& saved) {
    saved = board.flags;
    const uint64_t before = s.keys[saved.ply];
    inlined::playmove(s.side, m);
    s.keys[board.flags.ply] = zobristafter(before, s.side, m, saved);
    if (usenetwork) s.notemove(s.side, m);
    s.side = opponent[s.side];
}

[[gnu::always_inline]] inline void unmakemove(searcher& s, const move& m, const boardflags& saved) {
    s.side = opponent[s.side];
    inlined::unplaymove(s.side, m);
    board.flags = saved;
}

// The turn passed without a move: no repetition reaches back across it.
[[gnu::always_inline]] inline void makenull(searcher& s, boardflags& saved) {
    saved = board.flags;
    const uint64_t before = s.keys[saved.ply];
    board.flags.ply = saved.ply + 1;
    board.flags.irrevply = board.flags.ply;
    board.flags.epsquare = -1;
    s.keys[board.flags.ply] = zobristnull(before, saved);
    if (usenetwork) s.notenull();
    s.side = opponent[s.side];
}

[[gnu::always_inline]] inline void unmakenull(searcher& s, const boardflags& saved) {
    s.side = opponent[s.side];
    board.flags = saved;
}

// The child's line after `m` becomes the line of the node at `ply`.
inline void updatepv(searcher& s, int ply, const move& m) {
    s.pv[ply][ply] = m;
    const int end = s.pvlength[ply + 1];
    for (int i = ply + 1; i < end; i++) s.pv[ply][i] = s.pv[ply + 1][i];
    s.pvlength[ply] = end > ply + 1 ? end : ply + 1;
}

} // namespace tchess::strong
