#include "classic/search.h"

#include <cstdlib>
#include <cstring>

#include "classic/evaluate.h"
#include "movegen/attack.h"
#include "movegen/movegen.h"
#include "position/makemove.h"
#include "search/limits.h"
#include "search/repetition.h"
#include "classic/transtable.h"

namespace tchess {

void pvappend(pvlist& pv, const pvlist& child, const move& m) {
    int n = child.count;
    if (n < pvroom) {
        std::memcpy(pv.moves + 1, child.moves + 1, n * sizeof(move));
    } else {
        std::memcpy(pv.moves + 1, child.moves + 2, (pvroom - 1) * sizeof(move));
        n = pvroom - 1;
    }
    pv.moves[n + 1] = m;
    pv.count = n + 1;
}

namespace {

// The table slot the position after `m` will probe, fetched ahead into the
// cache: the slot of an ordinary move or capture exactly; castling, en
// passant and promotions may be missed, which costs only the hint.
[[gnu::always_inline]] inline void prefetchslot(int side, const move& m) {
    const int32_t(&t)[16][128] = transtindex[0];
    const int row = keyrow(m.piece, side);
    const int crow = m.captured > 0 ? keyrow(m.captured, opponent[side]) : 0;
    const int32_t key =
        board.flags.hashkey[0] + t[0][m.from] - t[row][m.from] + t[row][m.to] - t[crow][m.to];
    // A 12-byte entry may straddle two cache lines: fetch both ends.
    const char* slot = reinterpret_cast<const char*>(&transtable[inlined::normalise(key)]);
    __builtin_prefetch(slot);
    __builtin_prefetch(slot + sizeof(transentry) - 1);
}

// The limits and the input are looked at here; a stopped search's values
// are never used, so it returns at once.
[[gnu::noinline]] bool stopped() {
    pollsearch();
    return stopsearch != 0;
}

} // namespace

int search(int mover, int depth, int alpha, int beta, pvlist& pv, bool unrepeated) {
    if (alpha >= beta) std::abort();
    const int c = opponent[mover];
    int best = -10000;
    const uint32_t increment = depth > 0 ? 1u << (depth < 31 ? depth : 31) : 1u;
    pv.count = 0;

    // The moves of this node would be recorded one ply up: at the end of
    // the per-ply record the node is valued as it stands.
    if (board.flags.ply + 1 >= maxplies) {
        if (++nodes >= nextpoll && stopped()) return 0;
        return unrepeated ? evalunrepeated(c) : evalmove(c);
    }

    // The king watch the generators need also tells whether the king is
    // attacked, as incheck would.
    inlined::kingwatch watch;
    const bool watched = depth >= 0;
    bool checked = false;
    if (watched) {
        inlined::watchking(c, watch);
        if (watch.checked) {
            depth++;
            checked = true;
        }
    }

    movelist ml;
    if (depth > 0) {
        genmoves(c, ml, watch);
        if (ml.last < 0) return checked ? -10000 : 0;
    } else {
        if (++nodes >= nextpoll && stopped()) return 0;
        const int e = unrepeated ? evalunrepeated(c) : evalmove(c);
        best = e;
        if (e > alpha) {
            alpha = e;
            if (e >= beta) return e;
        }
        if (watched)
            gencaptures(c, ml, watch);
        else
            gencaptures(c, ml);
        if (ml.last < 0) return best;
    }

    pvlist child;
    // The first moves' slots are fetched at once, the others one move ahead.
    const int ahead = ml.last < 3 ? ml.last : 3;
    for (int i = 0; i <= ahead; i++) prefetchslot(c, ml.moves[i]);
    for (int i = 0; i <= ml.last; i++) {
        const move& m = ml.moves[i];
        if (i + ahead < ml.last) prefetchslot(c, ml.moves[i + ahead + 1]);
        const boardflags saved = board.flags;
        int upper = beta;
        int v = 0;
        bool valued = false, searched = false;
        inlined::playmove(c, m);
        if (repetition() > 0 || board.flags.ply - board.flags.irrevply > 99) {
            valued = true;
        } else {
            bool exact = false;
            if (const transentry* e = transprobe(depth, c)) {
                valued = true;
                v = e->value;
                if (e->bound == translower && e->value > alpha)
                    alpha = e->value;
                else if (e->bound == transupper && e->value < upper)
                    upper = e->value;
                else if (e->bound == transexact)
                    exact = true;
            }
            if (!exact && alpha < upper) {
                v = -search(c, depth - 1, -upper, -alpha, child, true);
                if (stopsearch) {
                    // A value cut short is no value: neither stored nor used.
                    inlined::unplaymove(c, m);
                    board.flags = saved;
                    return best;
                }
                searched = true;
                transstore(c, depth, v, alpha, beta);
            }
        }
        inlined::unplaymove(c, m);
        board.flags = saved;
        if (!valued && !searched) continue;

        if (v > best) {
            best = v;
            if (searched) {
                pvappend(pv, child, m);
            } else {
                pv.moves[1] = m;
                pv.count = 1;
            }
            movehist[sq64(m.to)][sq64(m.from)] += increment;
        }
        if (best > alpha) {
            alpha = best;
            if (best >= beta) {
                movehist[sq64(m.to)][sq64(m.from)] += increment;
                return best;
            }
        }
    }
    return best;
}

} // namespace tchess
