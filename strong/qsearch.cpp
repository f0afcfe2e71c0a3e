#include "movegen/attack.h"
#include "movegen/movegen.h"
#include "strong/evaluate.h"
#include "strong/makemove.h"
#include "strong/movepick.h"
#include "strong/searcher.h"
#include "strong/see.h"
#include "strong/techniques.h"

namespace tchess::strong {

namespace {

// The pushes to the last rank that make a queen: gencaptures has only
// the promotions that take.
void addqueening(int side, movelist& ml) {
    const int lastrank = side == white ? 7 : 0;
    const int f = forward(side);
    for (int k = 8; k < 16; k++) {
        const int s = piecetable[side][k];
        // These slots start as pawns but may be empty (negative) or hold a promoted piece, so the
        // piece on the board is checked.
        if (s < 0 || board.squares[s].piece != pawn || ((s + f) >> 4) != lastrank) continue;
        if (board.squares[s + f].piece != 0) continue;
        move m{pawn, k, s, s + f, 0, -1, queen, 0};
        inlined::addmove(side, m, ml);
    }
}

} // namespace

int qsearch(searcher& s, int alpha, int beta, int ply) {
    s.pvlength[ply] = ply;
    if (countnode(s)) return 0;
    if (ply > s.seldepth) s.seldepth = ply;
    const int us = s.side;
    if (ply >= maxply - 1 || board.flags.ply >= maxplies - 2) return evaluate(us, &s.pawns);
    const bool pvnode = beta - alpha > 1;
    const bool inCheck = inlined::incheck(us, piecetable[us][0]) != 0;

    const uint64_t key = s.key();
    ttentry tte;
    const bool hit = probe(key, tte);
    const int ttvalue = hit ? valuefromtable(tte.value, ply) : 0;
    const int ttbound = hit ? tte.genbound & 3 : boundnone;
    if (hit && !pvnode &&
        (ttbound == boundexact || (ttbound == boundlower && ttvalue >= beta) ||
         (ttbound == boundupper && ttvalue <= alpha)))
        return ttvalue;

    int best = -infinite, staticeval = 0;
    if (!inCheck) {
        staticeval = hit ? tte.eval : s.staticvalue(us);
        best = staticeval;
        if (best >= beta) {
            if (!hit) store(key, valuetotable(best, ply), staticeval, -1, boundlower, 0);
            return best;
        }
        if (best > alpha) alpha = best;
    }

    movelist& ml = s.stack[ply].moves;
    ml.last = -1;
    if (inCheck) {
        genmoves(us, ml);
        if (ml.last < 0) return -mate + ply;
    } else {
        gencaptures(us, ml);
        addqueening(us, ml);
    }

    movepicker picker(s, ml, ply, hit ? tte.best : 0, true);
    const int oldalpha = alpha;
    move bestmove = emptymove;
    movekind kind;
    while (move* mp = picker.pick(kind)) {
        const move m = *mp;
        // What is left loses material, or promotes to less than a queen.
        if (!inCheck && kind == kindbad && enabled.seepruning) break;
        // Even winning the piece outright would not reach alpha, unless the
        // capture checks: it may mate.
        const bool futile =
            !inCheck && m.special <= 0 && staticeval + seevalue[m.captured] + 200 <= alpha;
        boardflags saved;
        makemove(s, m, saved);
        if (futile && !inlined::incheck(s.side, piecetable[s.side][0])) {
            unmakemove(s, m, saved);
            continue;
        }
        s.stack[ply].current = m;
        const int v = -qsearch(s, -beta, -alpha, ply + 1);
        unmakemove(s, m, saved);
        if (s.stopped) return 0;
        if (v > best) {
            best = v;
            if (v > alpha) {
                bestmove = m;
                updatepv(s, ply, m);
                if (v >= beta) break;
                alpha = v;
            }
        }
    }

    const bound b = best >= beta ? boundlower : (best > oldalpha ? boundexact : boundupper);
    store(key, valuetotable(best, ply), staticeval, -1, b,
          bestmove.from >= 0 ? packmove(bestmove) : 0);
    return best;
}

} // namespace tchess::strong
