#include "strong/evaluate.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "position/position.h"
#include "position/zobrist.h"
#include "strong/activity.h"
#include "strong/techniques.h"
#include "strong/weighttable.h"

namespace tchess::strong {

namespace {

constexpr int phaseweight[7] = {0, 0, 1, 1, 2, 4, 0};
constexpr int fullphase = 24;

// Drawish endings keep this share (of 64) of their value.
constexpr int oppositebishopscale = 32;
constexpr int minoraheadscale = 16;

const evalweights* current = &weighttable;

// Middlegame and endgame sums by colour; with a trace, every weight added
// is also counted there, so that the tuner sees the same sum as a linear
// function of the table.
template <bool tracing> struct sums {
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

inline int distance(int a, int b) {
    return std::max(std::abs((a & 7) - (b & 7)), std::abs((a >> 4) - (b >> 4)));
}

// Rank counted from `side`'s own first rank.
inline int relrank(int side, int r) {
    return side == white ? r : 7 - r;
}

struct material {
    int count[3][7] = {};
    int colours[3] = {}; // bit 0: a bishop on a dark square, bit 1: on a light one
    int pieces[3] = {};  // non-pawn material by the board's values
};

// Endings no one can win: a bare king, or a king and a knight or a bishop,
// or two knights, against a bare king, or bishops of one colour each.
bool insufficient(const material& m) {
    for (int c = white; c <= black; c++)
        if (m.count[c][pawn] || m.count[c][rook] || m.count[c][queen]) return false;
    const int wn = m.count[white][knight], wb = m.count[white][bishop];
    const int bn = m.count[black][knight], bb = m.count[black][bishop];
    const int wminor = wn + wb, bminor = bn + bb;
    if (wminor == 0 || bminor == 0) {
        const int n = wminor ? wn : bn, b = wminor ? wb : bb;
        return n + b <= 1 || (n == 2 && b == 0);
    }
    return wn == 0 && bn == 0 && wb == 1 && bb == 1 && m.colours[white] == m.colours[black];
}

// The share (of 64) of its value that an ending keeps, for the side ahead.
int scale(const material& m, int ahead) {
    const int behind = opponent[ahead];
    // Without pawns a minor piece or less ahead is seldom enough to win.
    if (m.count[ahead][pawn] == 0 && m.pieces[ahead] - m.pieces[behind] < piecevalue[rook] - 100)
        return minoraheadscale;
    bool bishopsonly = true;
    for (int c = white; c <= black; c++)
        if (m.count[c][knight] || m.count[c][rook] || m.count[c][queen] || m.count[c][bishop] != 1)
            bishopsonly = false;
    if (bishopsonly && m.colours[white] != m.colours[black]) return oppositebishopscale;
    return 64;
}

template <bool tracing> int evaluation(int side, pawntable* pawns, evaltrace* trace) {
    const evalweights& w = *current;
    sums<tracing> sum{w, trace};
    const square* b = board.squares;
    int phase = 0;
    material m;
    pawnfiles pawnranks = {};
    uint64_t pawnkey = 0;
    int rooksquares[3][10], knightsquares[3][10];
    for (int c = white; c <= black; c++) {
        const int32_t* list = piecetable[c];
        for (int k = 0; k < 16; k++) {
            const int s = list[k];
            if (s < 0) continue;
            const int t = b[s].piece;
            sum.add(c, w.material[t]);
            sum.add(c, w.pst[t][tablesquare(c, s)]);
            phase += phaseweight[t];
            if (t != pawn && t != king) m.pieces[c] += piecevalue[t];
            int& n = m.count[c][t];
            if (t == pawn) {
                pawnranks[c][s & 7] |= 1u << (s >> 4);
                pawnkey ^= zobrist::keys.piece[keyrow(pawn, c)][s];
            } else if (t == bishop) {
                m.colours[c] |= ((s >> 4) + s) & 1 ? 2 : 1;
            } else if (t == rook && n < 10) {
                rooksquares[c][n] = s;
            } else if (t == knight && n < 10) {
                knightsquares[c][n] = s;
            }
            n++;
        }
    }
    if (insufficient(m)) {
        if constexpr (tracing) trace->phase = std::min(phase, fullphase);
        return 0;
    }

    // The pawn structure, from the table when it holds these pawns.
    pawninfo computed;
    const pawninfo* p = &computed;
    if (pawns) {
        pawninfo& e = pawns->slot[pawnkey & (pawntable::slots - 1)];
        if (e.key != pawnkey || pawnkey == 0) pawnstructure(pawnranks, pawnkey, e);
        p = &e;
    } else {
        pawnstructure(pawnranks, pawnkey, computed);
    }

    for (int c = white; c <= black; c++) {
        const int o = opponent[c];
        const int ourking = piecetable[c][0], theirking = piecetable[o][0];
        if (m.count[c][bishop] >= 2) sum.add(c, w.bishoppair);
        sum.add(c, w.doubled, p->doubled[c]);
        sum.add(c, w.isolated, p->isolated[c]);
        sum.add(c, w.backward, p->backward[c]);
        for (uint64_t passed = p->passed[c]; passed; passed &= passed - 1) {
            const int i = std::countr_zero(passed);
            const int s = (i >> 3) * 16 + (i & 7), r = relrank(c, i >> 3);
            sum.add(c, w.passed[r]);
            const int step = forward(c);
            bool free = true;
            for (int to = s + step; onboard(to); to += step)
                if (b[to].piece) {
                    free = false;
                    break;
                }
            if (free) sum.add(c, w.passedfree[r]);
            const int behind = s - step;
            if ((onboard(behind - 1) && b[behind - 1].piece == pawn && b[behind - 1].color == c) ||
                (onboard(behind + 1) && b[behind + 1].piece == pawn && b[behind + 1].color == c))
                sum.add(c, w.passedprotected);
            const int stop = s + step;
            if (onboard(stop)) {
                sum.add(c, w.passedtheirking, distance(theirking, stop) * (r - 1));
                sum.add(c, w.passedourking, distance(ourking, stop) * (r - 1));
            }
        }
        const int n = std::min(m.count[c][rook], 10);
        for (int i = 0; i < n; i++) {
            const int s = rooksquares[c][i], f = s & 7;
            if (pawnranks[c][f] == 0) sum.add(c, pawnranks[o][f] == 0 ? w.openfile : w.halfopen);
            if (relrank(c, s >> 4) == 6) {
                const int seventh = c == white ? 6 : 1;
                bool pawnsthere = false;
                for (int g = 0; g < 8; g++) pawnsthere |= (pawnranks[o][g] >> seventh & 1) != 0;
                if (pawnsthere || relrank(c, theirking >> 4) == 7) sum.add(c, w.rookseventh);
            }
        }
        const int knights = std::min(m.count[c][knight], 10);
        for (int i = 0; i < knights; i++) {
            const int s = knightsquares[c][i], f = s & 7, r = s >> 4;
            const int rel = relrank(c, r);
            if (rel < 3 || rel > 5) continue;
            const int behind = s - forward(c);
            const bool guarded =
                (onboard(behind - 1) && b[behind - 1].piece == pawn && b[behind - 1].color == c) ||
                (onboard(behind + 1) && b[behind + 1].piece == pawn && b[behind + 1].color == c);
            if (!guarded) continue;
            const unsigned chasers =
                (f > 0 ? pawnranks[o][f - 1] : 0) | (f < 7 ? pawnranks[o][f + 1] : 0);
            const unsigned ahead = c == white ? chasers >> (r + 1) : chasers & ((1u << r) - 1);
            if (!ahead) sum.add(c, w.outpost);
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
        for (int c = white; c <= black; c++) {
            const int o = opponent[c];
            const int k = piecetable[c][0];
            const int kf = k & 7, rel = relrank(c, k >> 4);
            for (int f = std::max(kf - 1, 0); f <= std::min(kf + 1, 7); f++) {
                const unsigned ranks = pawnranks[c][f];
                // Files open towards the king are roads for the enemy rooks.
                if (!ranks) sum.add(c, pawnranks[o][f] ? w.kinghalfopen : w.kingopenfile);
                // A king at home wants its pawns in front of it.
                if (rel > 1) continue;
                const int one = c == white ? (k >> 4) + 1 : (k >> 4) - 1;
                const int two = c == white ? (k >> 4) + 2 : (k >> 4) - 2;
                if (ranks >> one & 1) continue;
                sum.add(c, (two >= 0 && two < 8 && (ranks >> two & 1)) ? w.shelterstep
                                                                       : w.sheltermissing);
            }
        }
    }
    // A bare king is driven to the edge and the winning king brought near:
    // the tables alone leave the mating side no way to make progress. With
    // bishop and knight only a corner of the bishop's colour is a mate.
    for (int c = white; c <= black; c++) {
        const int o = opponent[c];
        if (m.pieces[o] || m.count[o][pawn] || sum.mg[c] - sum.mg[o] < 400) continue;
        const int theirs = piecetable[o][0], ours = piecetable[c][0];
        const int tf = theirs & 7, tr = theirs >> 4;
        const int fromcentre = std::max(3 - tf, tf - 4) + std::max(3 - tr, tr - 4);
        sum.add(c, w.edge, fromcentre);
        sum.add(c, w.near, 7 - distance(ours, theirs));
        if (m.count[c][bishop] == 1 && m.count[c][knight] == 1 && m.pieces[c] == 620 &&
            !m.count[c][pawn]) {
            const bool dark = m.colours[c] == 1;
            const int a = dark ? 0x00 : 0x70, h = dark ? 0x77 : 0x07;
            sum.add(c, w.corner, 7 - std::min(distance(theirs, a), distance(theirs, h)));
        }
    }
    sum.add(side, w.tempo);
    if (phase > fullphase) phase = fullphase;
    const int mgscore = sum.mg[white] - sum.mg[black];
    const int egscore = sum.eg[white] - sum.eg[black];
    int value = (mgscore * phase + egscore * (fullphase - phase)) / fullphase;
    const int share = scale(m, value >= 0 ? white : black);
    value = value * share / 64;
    if constexpr (tracing) {
        trace->phase = phase;
        trace->scale = share;
    }
    return side == white ? value : -value;
}

} // namespace

bool haspieces(int side) {
    for (int k = 1; k < 16; k++) {
        const int s = piecetable[side][k];
        if (s >= 0 && board.squares[s].piece > pawn) return true;
    }
    return false;
}

int evaluate(int side, pawntable* pawns) {
    return evaluation<false>(side, pawns, nullptr);
}

int evaluatetraced(int side, evaltrace& trace) {
    std::memset(&trace, 0, sizeof trace);
    return evaluation<true>(side, nullptr, &trace);
}

const evalweights* useweights(const evalweights* w) {
    const evalweights* last = current;
    current = w;
    return last;
}

} // namespace tchess::strong
