#include "strong/evaluate.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "position/position.h"
#include "strong/activity.h"
#include "strong/techniques.h"
#include "strong/weighttable.h"

namespace tchess::strong {

namespace {

constexpr int phaseweight[7] = {0, 0, 1, 1, 2, 4, 0};
constexpr int fullphase = 24;

const evalweights* current = &weighttable;

// Middlegame and endgame sums by colour; with a trace, every weight added
// is also counted there, so that the tuner sees the same sum as a linear
// function of the table.
template <bool tracing>
struct sums {
    const evalweights& w;
    evaltrace* trace;
    int mg[3] = {0, 0, 0}, eg[3] = {0, 0, 0};

    void add(int c, const score& s, int n = 1) {
        mg[c] += s.mg * n;
        eg[c] += s.eg * n;
        if constexpr (tracing) trace->coef[&s - weightarray(w)] += c == white ? n : -n;
    }
    void fixed(int c, int m, int e) {
        mg[c] += m;
        eg[c] += e;
        if constexpr (tracing) {
            trace->mgfixed += c == white ? m : -m;
            trace->egfixed += c == white ? e : -e;
        }
    }
};

// The table's square for `side`'s piece on 0x88 square `s`.
inline int tablesquare(int side, int s) {
    const int r = s >> 4, f = s & 7;
    return side == white ? (7 - r) * 8 + f : r * 8 + f;
}

template <bool tracing>
int evaluation(int side, evaltrace* trace) {
    const evalweights& w = *current;
    sums<tracing> sum{w, trace};
    const square* b = board.squares;
    int phase = 0;
    // Per side and file, the ranks holding its pawns as bits (rank 0 the
    // lowest bit), for passed pawns; the rooks' files; the bishops; and
    // how many pieces other than the king.
    unsigned pawnranks[3][8] = {};
    int rookfiles[3][10];
    int rooks[3] = {0, 0, 0}, bishops[3] = {0, 0, 0}, others[3] = {0, 0, 0};
    for (int c = white; c <= black; c++) {
        const int32_t* list = piecetable[c];
        for (int k = 0; k < 16; k++) {
            const int s = list[k];
            if (s < 0) continue;
            const int t = b[s].piece;
            sum.add(c, w.material[t]);
            sum.add(c, w.pst[t][tablesquare(c, s)]);
            phase += phaseweight[t];
            others[c] += k > 0;
            if (t == pawn)
                pawnranks[c][s & 7] |= 1u << (s >> 4);
            else if (t == bishop)
                bishops[c]++;
            else if (t == rook)
                rookfiles[c][rooks[c]++] = s & 7;
        }
    }
    for (int c = white; c <= black; c++) {
        const int o = opponent[c];
        if (bishops[c] >= 2) sum.add(c, w.bishoppair);
        for (int f = 0; f < 8; f++) {
            const unsigned ranks = pawnranks[c][f];
            if (ranks == 0) continue;
            const int n = pawnfield[c][f];
            if (n > 1) sum.add(c, w.doubled, n - 1);
            const unsigned left = f > 0 ? pawnranks[c][f - 1] : 0;
            const unsigned right = f < 7 ? pawnranks[c][f + 1] : 0;
            if (!left && !right) sum.add(c, w.isolated, n);
            // The most advanced pawn of the file is passed when no enemy
            // pawn stands ahead of it on its own or a neighbouring file.
            const unsigned theirs = pawnranks[o][f] | (f > 0 ? pawnranks[o][f - 1] : 0) |
                                    (f < 7 ? pawnranks[o][f + 1] : 0);
            if (c == white) {
                const int r = 31 - std::countl_zero(ranks);
                if ((theirs >> (r + 1)) == 0) sum.add(c, w.passed[r]);
            } else {
                const int r = std::countr_zero(ranks);
                if ((theirs & ((1u << r) - 1)) == 0) sum.add(c, w.passed[7 - r]);
            }
        }
        for (int i = 0; i < rooks[c]; i++) {
            const int f = rookfiles[c][i];
            if (pawnranks[c][f] == 0) sum.add(c, pawnranks[o][f] == 0 ? w.openfile : w.halfopen);
        }
    }
    if (enabled.mobility || enabled.kingattack) {
        for (int c = white; c <= black; c++) {
            const activityscore a = activity(c);
            if (enabled.mobility)
                for (int t = knight; t <= queen; t++) sum.add(c, w.mobility[t], a.reach[t]);
            sum.fixed(c, a.danger, 0);
        }
    }
    if (enabled.kingshelter) {
        // A king at home wants its pawns in front of it: the cost of each
        // file beside it without a pawn one or two ranks up.
        for (int c = white; c <= black; c++) {
            const int k = piecetable[c][0];
            const int kf = k & 7, rel = c == white ? k >> 4 : 7 - (k >> 4);
            if (rel > 1) continue;
            for (int f = kf - 1; f <= kf + 1; f++) {
                if (f < 0 || f > 7) continue;
                const unsigned ranks = pawnranks[c][f];
                const int one = c == white ? (k >> 4) + 1 : (k >> 4) - 1;
                const int two = c == white ? (k >> 4) + 2 : (k >> 4) - 2;
                if (ranks >> one & 1) continue;
                sum.add(c, (two >= 0 && two < 8 && (ranks >> two & 1)) ? w.shelterstep
                                                                        : w.sheltermissing);
            }
        }
    }
    // A bare king is driven to the edge and the winning king brought near:
    // the tables alone leave the mating side no way to make progress.
    for (int c = white; c <= black; c++) {
        const int o = opponent[c];
        if (others[o] || sum.mg[c] - sum.mg[o] < 400) continue;
        const int theirs = piecetable[o][0], ours = piecetable[c][0];
        const int tf = theirs & 7, tr = theirs >> 4;
        const int fromcentre = std::max(3 - tf, tf - 4) + std::max(3 - tr, tr - 4);
        const int apart = std::max(std::abs((ours & 7) - tf), std::abs((ours >> 4) - tr));
        sum.add(c, w.edge, fromcentre);
        sum.add(c, w.near, 7 - apart);
    }
    if (phase > fullphase) phase = fullphase;
    if constexpr (tracing) trace->phase = phase;
    const int mgscore = sum.mg[white] - sum.mg[black];
    const int egscore = sum.eg[white] - sum.eg[black];
    const int value = (mgscore * phase + egscore * (fullphase - phase)) / fullphase;
    return (side == white ? value : -value) + 10;
}

} // namespace

bool haspieces(int side) {
    for (int k = 1; k < 16; k++) {
        const int s = piecetable[side][k];
        if (s >= 0 && board.squares[s].piece > pawn) return true;
    }
    return false;
}

int evaluate(int side) {
    return evaluation<false>(side, nullptr);
}

int evaluatetraced(int side, evaltrace& trace) {
    std::memset(&trace, 0, sizeof trace);
    return evaluation<true>(side, &trace);
}

const evalweights* useweights(const evalweights* w) {
    const evalweights* last = current;
    current = w;
    return last;
}

} // namespace tchess::strong
