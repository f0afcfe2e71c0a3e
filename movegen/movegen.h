// Legal move lists. Every candidate enters a list through addmove, which
// plays it, keeps it only when the mover's king is then safe, stamps it
// with its history count and takes it back: the board, piece lists, pawn
// counts and the whole header are as before after any generation.
#pragma once

#include <cstdint>

#include "movegen/attack.h"
#include "position/makemove.h"
#include "position/position.h"

namespace tchess {

// History counts, [to64][from64]; wrap like the unsigned 32-bit counts
// they are, and are aged by a 4-bit unsigned shift.
extern uint32_t movehist[64][64];

inline constexpr int sq64(int s) {
    return (s & 7) + ((s & 0x70) >> 1);
}

void addmove(int side, move& m, movelist& ml);

// Appends every legal move of `side` to `ml` (not cleared first), then
// sorts the whole list with capcompare: captures by victim, then history.
void genmoves(int side, movelist& ml);
void pawnmoves(int side, movelist& ml, int sq);
void knightmoves(int side, movelist& ml, int sq);
void bishopmoves(int side, movelist& ml, int sq);
void rookmoves(int side, movelist& ml, int sq);
void kingmoves(int side, movelist& ml, int sq);

// Appends every legal capture of `side` (no quiet promotion, never the
// enemy king), then sorts the whole list with capcompare.
void gencaptures(int side, movelist& ml);
void pawnattacks(int side, movelist& ml, int sq);

int capcompare(const void* a, const void* b);
// The same order as a strict less-than for the library sort.
inline bool capbefore(const move& a, const move& b) {
    return a.captured != b.captured ? a.captured > b.captured : a.score > b.score;
}
void sortcaptures(movelist& ml);

namespace inlined {

// addmove's body, inline so that each generator's call compiles into one
// straight make / test / unmake sequence on the candidate it just built.
[[gnu::always_inline]] inline void addmove(int side, move& m, movelist& ml) {
    const boardflags saved = board.flags;
    inlined::playmove(side, m);
    if (!inlined::incheck(side, piecetable[side][0]) && ml.last < maxmoves - 1) {
        m.score = static_cast<int32_t>(movehist[sq64(m.to)][sq64(m.from)]);
        ml.moves[++ml.last] = m;
    }
    inlined::unplaymove(side, m);
    board.flags = saved;
}

// addmove for a generation that watched the king first (watchking): the
// same steps, with the king test narrowed to the watched entries whenever
// the king has not moved.
[[gnu::always_inline]] inline void addmovewatched(int side, move& m, movelist& ml,
                                                  const kingwatch& w) {
    // The history count is read only after the make and the test; ask for
    // its line now, as the table rarely stays in the first-level cache.
    const uint32_t* count = &movehist[sq64(m.to)][sq64(m.from)];
    __builtin_prefetch(count);
    const boardflags saved = board.flags;
    inlined::playmove(side, m);
    const int k = piecetable[side][0];
    const int attacked =
        k == w.king && m.piece != king ? incheckwatched(side, w, m.to) : inlined::incheck(side, k);
    if (!attacked && ml.last < maxmoves - 1) {
        // The list entry takes the score from the register rather than
        // through the record just written, which would stall the copy.
        const int32_t score = static_cast<int32_t>(*count);
        m.score = score;
        ml.moves[++ml.last] = {m.piece,    m.index,    m.from,    m.to,
                               m.captured, m.capindex, m.special, score};
    }
    inlined::unplaymove(side, m);
    board.flags = saved;
}

} // namespace inlined

} // namespace tchess
