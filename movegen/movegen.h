// Legal move lists. Every candidate enters a list through addmove, which
// plays it, keeps it only when the mover's king is then safe, stamps it
// with its history count and takes it back; the whole-side generators keep
// exactly the same candidates but try only those that could expose the
// king, and those on the squares alone. The board, piece lists, pawn counts
// and the whole header are as before after any generation.
#pragma once

#include <cstdint>

#include "movegen/attack.h"
#include "position/makemove.h"
#include "position/position.h"

namespace tchess {

// History counts, [to64][from64]; wrap like the unsigned 32-bit counts
// they are, and are aged by a 4-bit unsigned shift.
extern uint32_t movehist[64][64];

void addmove(int side, move& m, movelist& ml);

// Appends every legal move of `side` to `ml` (not cleared first), then
// sorts the whole list by capbefore: captures by victim, then history,
// then promotion piece, then the order in which they were listed.
void genmoves(int side, movelist& ml);
// The same with the watch (watchking) the caller took on this board.
void genmoves(int side, movelist& ml, const inlined::kingwatch& w);
// The number of moves genmoves would list in an empty list, found by the
// same generation without writing or sorting the entries: perft's last ply
// only counts them.
int countmoves(int side);
void pawnmoves(int side, movelist& ml, int sq);
void knightmoves(int side, movelist& ml, int sq);
void bishopmoves(int side, movelist& ml, int sq);
void rookmoves(int side, movelist& ml, int sq);
void kingmoves(int side, movelist& ml, int sq);

// Appends every legal capture of `side` (no quiet promotion, never the
// enemy king), then sorts the whole list by capbefore.
void gencaptures(int side, movelist& ml);
void gencaptures(int side, movelist& ml, const inlined::kingwatch& w);
void pawnattacks(int side, movelist& ml, int sq);

// The promotion piece for the order of equal keys: the queen first, any
// move that does not promote after every promotion.
inline int promotedrank(const move& m) {
    return m.special > 0 ? m.special : 0;
}

// qsort's sign: the higher victim type first, then the higher history
// count, then the stronger promotion (four promotions of one pawn always
// share the first two keys, and the queen is the one a player expects).
int capcompare(const void* a, const void* b);
// The same order as a strict less-than.
inline bool capbefore(const move& a, const move& b) {
    if (a.captured != b.captured) return a.captured > b.captured;
    if (a.score != b.score) return a.score > b.score;
    return promotedrank(a) > promotedrank(b);
}
void sortcaptures(movelist& ml);

// Sorts `count` moves (or root lines) so that `before(a, b)` puts a ahead
// of b; entries that neither puts first keep the order they had. No
// library's sort decides how equal keys come out, so every build searches
// the same tree. An insertion sort: lists are short, often nearly in order
// already, and it needs no memory beyond one entry.
template <class T, class Before> inline void stablesort(T* items, int count, const Before& before) {
    for (int i = 1; i < count; i++) {
        if (!before(items[i], items[i - 1])) continue;
        const T m = items[i];
        int j = i;
        do {
            items[j] = items[j - 1];
            --j;
        } while (j > 0 && before(m, items[j - 1]));
        items[j] = m;
    }
}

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

// Whether the king of `side` is safe after the castling move `m`: the path
// was found unattacked with the rook in place, but the rook may have
// shielded the king's target along the rank.
[[gnu::always_inline]] inline bool safecastle(int side, const move& m) {
    square* sq = board.squares;
    const int rfrom = castlerook[side][castlewing(m)], rto = castlerookto(m.from, castlewing(m));
    const square kingrecord = sq[m.from], rookrecord = sq[rfrom];
    sq[m.from] = emptysquare;
    sq[rfrom] = emptysquare;
    sq[m.to] = kingrecord;
    sq[rto] = rookrecord;
    const bool attacked = incheck(side, m.to);
    sq[m.to] = emptysquare;
    sq[rto] = emptysquare;
    sq[m.from] = kingrecord;
    sq[rfrom] = rookrecord;
    return !attacked;
}

// Whether the king of `side` is safe after `m`, tried on the squares and
// the enemy's piece list alone: the king test reads nothing else (the
// occupancy of squares, the enemy's pieces and where its list puts them),
// and the trial sets those exactly as playmove would. The type of the own
// piece on `to` after a promotion, the own list and the header play no part.
[[gnu::always_inline]] inline bool safeafter(int side, const move& m, const kingwatch& w) {
    if (m.special == castling) [[unlikely]]
        return safecastle(side, m);
    const int from = m.from, to = m.to, captured = m.captured, capindex = m.capindex;
    const int opp = opponent[side];
    square* sq = board.squares;
    const square moving = sq[from], target = sq[to];
    sq[to] = moving;
    sq[from] = emptysquare;
    int victim = to;
    if (m.special == -1) {
        // The taken pawn stands on the square of the double step.
        victim = board.flags.epsquare;
        sq[victim] = emptysquare;
    }
    if (captured > 0) piecetable[opp][capindex] = -1;

    const bool attacked =
        m.piece == king ? inlined::incheck(side, to) : incheckwatched(side, w, to);

    if (captured > 0) piecetable[opp][capindex] = victim;
    if (m.special == -1) sq[victim] = {pawn, capindex, opp};
    sq[to] = target;
    sq[from] = moving;
    return !attacked;
}

// The move needs no trial (see kingwatch).
[[gnu::always_inline]] inline bool cannotexpose(const move& m, const kingwatch& w) {
    return !w.checked && m.piece != king && m.special != -1 && !online(w, m.from);
}

// A legal move into the list, stamped with its history count.
[[gnu::always_inline]] inline void keepmove(move& m, movelist& ml) {
    if (ml.last < maxmoves - 1) {
        const int32_t score = static_cast<int32_t>(movehist[sq64(m.to)][sq64(m.from)]);
        m.score = score;
        ml.moves[++ml.last] = {m.piece,    m.index,    m.from,    m.to,
                               m.captured, m.capindex, m.special, score};
    }
}

} // namespace inlined

} // namespace tchess
