#include <algorithm>
#include <cmath>

#include "movegen/attack.h"
#include "movegen/movegen.h"
#include "search/limits.h"
#include "strong/evaluate.h"
#include "strong/makemove.h"
#include "strong/movepick.h"
#include "strong/searcher.h"
#include "strong/see.h"
#include "strong/techniques.h"

namespace tchess::strong {

namespace {

// Squares are numbered 16 to a rank, and the history tables want 0..63: 0x34 gives 4 + 24 = 28.
inline int sq64(int s) {
    return (s & 7) + ((s & 0x70) >> 1);
}

// Late-move reductions by depth and move number: slow to grow, as both
// logarithms.
struct reductiontable {
    int r[64][64];
    reductiontable() {
        // Row and column 0 stay 0, which keeps log(0) out. Depth 8, move 8 gives 0.75 + 4.32 /
        // 2.25 = 2.67, cut to 2.
        for (int d = 0; d < 64; d++)
            for (int n = 0; n < 64; n++)
                r[d][n] = d && n ? static_cast<int>(0.75 + std::log(d) * std::log(n) / 2.25) : 0;
    }
};
const reductiontable reductions;

constexpr int historymax = 16384;

// A static value this far above the one before the other side's move:
// that move gave up about a minor piece.
constexpr int sacrificemargin = 250;

// History with gravity: a bonus shrinks as the count nears its bound, so
// old successes fade and no count runs away.
inline void credit(int& h, int bonus) {
    // With h at 8192 a bonus of 1600 adds only 1600 - 800 = 800; at 16384 it adds nothing.
    h += bonus - h * (bonus < 0 ? -bonus : bonus) / historymax;
}

// Called when a quiet move reaches beta. That move gains history, and the quiet moves searched
// before it without success lose the same bonus.
void rewardquiet(searcher& s, int ply, const move& best, const packedmove* tried, int ntried,
                 int depth) {
    const int us = s.side;
    // Depth 5 gives 400 + 160 = 560; from depth 10 on the cap of 1600 holds, well inside
    // historymax.
    const int bonus = std::min(16 * depth * depth + 32 * depth, 1600);
    const packedmove p = packmove(best);
    credit(s.history[us][sq64(best.from)][sq64(best.to)], bonus);
    for (int i = 0; i < ntried; i++) {
        if (tried[i] == p) continue;
        // A packed move has its from square in the low six bits and its to square in the next six.
        credit(s.history[us][tried[i] & 63][(tried[i] >> 6) & 63], -bonus);
    }
    plyentry& e = s.stack[ply];
    // Shifting only when the move is new keeps the two killers different from each other.
    if (e.killers[0] != p) {
        e.killers[1] = e.killers[0];
        e.killers[0] = p;
    }
    if (ply > 0) {
        const move& prev = s.stack[ply - 1].current;
        // After a null move the previous ply holds emptymove, which has no square to index by.
        if (prev.from >= 0)
            s.counter[opponent[us]][prev.special > 0 ? prev.special : prev.piece][sq64(prev.to)] =
                p;
    }
}

} // namespace

int pvs(searcher& s, int alpha, int beta, int depth, int ply, bool cutnode) {
    const bool pvnode = beta - alpha > 1;
    const bool root = ply == 0;
    s.pvlength[ply] = ply;
    const int us = s.side;
    plyentry& e = s.stack[ply];
    e.nullmove = false;
    e.current = emptymove;

    if (!root) {
        if (board.flags.ply - board.flags.irrevply >= 100 || s.repeated()) return 0;
        if (ply >= maxply - 1 || board.flags.ply >= maxplies - 2) return evaluate(us, &s.pawns);
        // No mate found further on can beat one already in hand nearer.
        alpha = std::max(alpha, -mate + ply);
        beta = std::min(beta, mate - ply - 1);
        if (alpha >= beta) return alpha;
    }
    const bool inCheck = inlined::incheck(us, piecetable[us][0]) != 0;
    if (depth <= 0) return qsearch(s, alpha, beta, ply);
    if (countnode(s)) return 0;
    if (ply > s.seldepth) s.seldepth = ply;

    const uint64_t key = s.key();
    ttentry tte;
    const bool hit = probe(key, tte);
    const packedmove ttmove = hit ? tte.best : 0;
    const int ttvalue = hit ? valuefromtable(tte.value, ply) : 0;
    const int ttbound = hit ? tte.genbound & 3 : boundnone;
    if (hit && !pvnode && tte.depth >= depth &&
        (ttbound == boundexact || (ttbound == boundlower && ttvalue >= beta) ||
         (ttbound == boundupper && ttvalue <= alpha)))
        return ttvalue;

    int staticeval = 0, eval = 0;
    if (!inCheck) {
        staticeval = hit ? tte.eval : s.staticvalue(us);
        eval = staticeval;
        if (hit && !ismate(ttvalue) &&
            (ttbound == boundexact || (ttbound == boundlower && ttvalue > eval) ||
             (ttbound == boundupper && ttvalue < eval)))
            eval = ttvalue;
    }
    e.staticeval = inCheck ? -infinite : staticeval;
    const bool improving = !inCheck && ply >= 2 && s.stack[ply - 2].staticeval != -infinite &&
                           staticeval > s.stack[ply - 2].staticeval;

    // Once a mate is in the window a shorter one is looked for, and
    // pruning late quiet moves or reducing them would hide it.
    const bool matewindow = ismate(alpha) || ismate(beta);
    // The other side has just given up material: it may have seen a mate
    // for it, which the pruning that trusts a lead would not look for.
    const bool sacrificed = ply > 0 && !inCheck && !s.stack[ply - 1].nullmove &&
                            s.stack[ply - 1].staticeval != -infinite &&
                            staticeval + s.stack[ply - 1].staticeval > sacrificemargin;
    // Pruning that trusts the static value is off where it could hide a mate.
    const bool trusting = !matewindow && !sacrificed;

    if (!pvnode && !inCheck && trusting) {
        // Reverse futility: far enough above beta that a quiet move of the
        // other side will not bring it back.
        if (enabled.reversefutility && depth <= 7 && eval - 80 * (depth - improving) >= beta &&
            eval < matebound)
            return eval;

        // Null move: passing still holds beta, so a move will. Not with
        // only pawns left (zugzwang) and never twice in a row.
        if (enabled.nullmove && depth >= 2 && eval >= beta && !s.stack[ply - 1].nullmove &&
            beta > -matebound && haspieces(us)) {
            const int r = 3 + depth / 4 + std::min((eval - beta) / 200, 3);
            boardflags saved;
            e.nullmove = true;
            makenull(s, saved);
            const int v = -pvs(s, -beta, -beta + 1, depth - 1 - r, ply + 1, !cutnode);
            unmakenull(s, saved);
            e.nullmove = false;
            if (s.stopped) return 0;
            if (v >= beta) return v >= matebound ? beta : v;
        }
    }

    movelist& ml = e.moves;
    movepicker picker(s, ml, ply, ttmove);

    const int oldalpha = alpha;
    int best = -infinite;
    move bestmove = emptymove;
    int movecount = 0;
    packedmove quiets[64];
    int nquiets = 0;
    movekind kind;
    while (const move* mp = picker.pick(kind)) {
        const move m = *mp;
        const bool tactical = istactical(m);
        // Shallow nodes: once one move keeps the node from being mated,
        // late quiet moves and losing captures are passed over.
        if (!root && !inCheck && best > -matebound && trusting) {
            if (!tactical) {
                if (enabled.latemoves && depth <= 6 &&
                    movecount >= (3 + depth * depth) / (improving ? 1 : 2))
                    continue;
            } else if (enabled.seepruning && kind == kindbad && depth <= 4 &&
                       see(us, m) < -100 * depth) {
                continue;
            }
        }
        movecount++;
        if (root && !s.halt) { // the main search alone reports its progress
            progress.current = m;
            progress.currentnumber = movecount;
        }

        const int64_t nodesbefore = s.nodes;
        boardflags saved;
        makemove(s, m, saved);
        if (picker.unverified() && inlined::incheck(us, piecetable[us][0])) {
            unmakemove(s, m, saved);
            movecount--;
            continue;
        }
        prefetch(s.key());
        e.current = m;
        const int them = s.side;
        const bool givescheck = inlined::incheck(them, piecetable[them][0]) != 0;
        const int newdepth = depth - 1;
        int v;
        if (movecount == 1) {
            v = -pvs(s, -beta, -alpha, newdepth, ply + 1, !pvnode && !cutnode);
        } else {
            int r = 0;
            if (enabled.reductions && !matewindow && depth >= 3 && !tactical &&
                movecount > 1 + (pvnode ? 1 : 0)) {
                r = reductions.r[std::min(depth, 63)][std::min(movecount, 63)];
                if (pvnode) r--;
                if (!improving) r++;
                if (cutnode) r++;
                if (kind == kindkiller || kind == kindcounter) r--;
                if (givescheck || inCheck) r--;
                r -= s.history[us][sq64(m.from)][sq64(m.to)] / 6000;
                r = std::clamp(r, 0, newdepth - 1);
            }
            v = -pvs(s, -alpha - 1, -alpha, newdepth - r, ply + 1, true);
            if (v > alpha && r > 0) v = -pvs(s, -alpha - 1, -alpha, newdepth, ply + 1, !cutnode);
            if (v > alpha && v < beta) v = -pvs(s, -beta, -alpha, newdepth, ply + 1, false);
        }
        unmakemove(s, m, saved);
        if (root) s.watch.rootnodes[packmove(m) & 4095] += s.nodes - nodesbefore;
        if (s.stopped) return 0;
        if (root) s.rootmoves++;

        if (v > best) {
            best = v;
            if (v > alpha) {
                bestmove = m;
                updatepv(s, ply, m);
                if (root && v < beta) {
                    s.partialbest = m;
                    s.partialvalue = v;
                    s.partialline = s.pvlength[0];
                    for (int i = 0; i < s.partialline; i++) s.partialpv[i] = s.pv[0][i];
                    s.partial = true;
                    if (v >= matebound && !s.halt && s.nrootskip == 0) {
                        rootmatefound(s, depth, v);
                        // The mate sought, proven: the rest cannot matter.
                        if (s.mating > 0 && matein(v) <= s.mating) s.stopped = true;
                    }
                }
                if (v >= beta) {
                    if (!tactical) rewardquiet(s, ply, m, quiets, nquiets, depth);
                    break;
                }
                alpha = v;
            }
        }
        if (!tactical && nquiets < 64) quiets[nquiets++] = packmove(m);
    }

    if (movecount == 0 && picker.nomoves()) return inCheck ? -mate + ply : 0;
    if (root && s.rootrestricted) return best;
    const bound b = best >= beta ? boundlower : (best > oldalpha ? boundexact : boundupper);
    store(key, valuetotable(best, ply), staticeval, depth, b,
          bestmove.from >= 0 ? packmove(bestmove) : ttmove);
    return best;
}

} // namespace tchess::strong
