#include "strong/evaluate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

#include "position/position.h"
#include "strong/activity.h"
#include "strong/pst.h"
#include "strong/techniques.h"

namespace tchess::strong {

namespace {

constexpr int materialmg[7] = {0, 90, 320, 330, 480, 980, 0};
constexpr int materialeg[7] = {0, 110, 300, 320, 540, 1000, 0};
constexpr int phaseweight[7] = {0, 0, 1, 1, 2, 4, 0};
constexpr int fullphase = 24;

constexpr int passedmg[8] = {0, 5, 10, 15, 30, 50, 80, 0};
constexpr int passedeg[8] = {0, 10, 20, 35, 60, 100, 150, 0};
constexpr int doubledmg = 10, doubledeg = 20;
constexpr int isolatedmg = 10, isolatedeg = 15;
constexpr int openfilemg = 25, openfileeg = 10;
constexpr int halfopenmg = 12, halfopeneg = 8;
constexpr int bishoppairmg = 30, bishoppaireg = 50;
constexpr int tempo = 10;
constexpr int shelterstep = 8, sheltermissing = 20;

// Material plus table value by colour, type and 0x88 square.
struct scoretables {
    int mg[3][7][128];
    int eg[3][7][128];
};

constexpr scoretables maketables() {
    scoretables t{};
    for (int type = 1; type <= 6; type++)
        for (int s = 0; s < 128; s++) {
            if (s & 0x88) continue;
            const int r = s >> 4, f = s & 7;
            const int w = (7 - r) * 8 + f, b = r * 8 + f;
            t.mg[white][type][s] = materialmg[type] + pst::mg[type][w];
            t.eg[white][type][s] = materialeg[type] + pst::eg[type][w];
            t.mg[black][type][s] = materialmg[type] + pst::mg[type][b];
            t.eg[black][type][s] = materialeg[type] + pst::eg[type][b];
        }
    return t;
}

constexpr scoretables tables = maketables();

} // namespace

bool haspieces(int side) {
    for (int k = 1; k < 16; k++) {
        const int s = piecetable[side][k];
        if (s >= 0 && board.squares[s].piece > pawn) return true;
    }
    return false;
}

int evaluate(int side) {
    const square* b = board.squares;
    int mg[3] = {0, 0, 0}, eg[3] = {0, 0, 0};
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
            mg[c] += tables.mg[c][t][s];
            eg[c] += tables.eg[c][t][s];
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
        if (bishops[c] >= 2) {
            mg[c] += bishoppairmg;
            eg[c] += bishoppaireg;
        }
        for (int f = 0; f < 8; f++) {
            const unsigned ranks = pawnranks[c][f];
            if (ranks == 0) continue;
            const int n = pawnfield[c][f];
            if (n > 1) {
                mg[c] -= doubledmg * (n - 1);
                eg[c] -= doubledeg * (n - 1);
            }
            const unsigned left = f > 0 ? pawnranks[c][f - 1] : 0;
            const unsigned right = f < 7 ? pawnranks[c][f + 1] : 0;
            if (!left && !right) {
                mg[c] -= isolatedmg * n;
                eg[c] -= isolatedeg * n;
            }
            // The most advanced pawn of the file is passed when no enemy
            // pawn stands ahead of it on its own or a neighbouring file.
            const unsigned theirs = pawnranks[o][f] | (f > 0 ? pawnranks[o][f - 1] : 0) |
                                    (f < 7 ? pawnranks[o][f + 1] : 0);
            if (c == white) {
                const int r = 31 - std::countl_zero(ranks);
                if ((theirs >> (r + 1)) == 0) {
                    mg[c] += passedmg[r];
                    eg[c] += passedeg[r];
                }
            } else {
                const int r = std::countr_zero(ranks);
                if ((theirs & ((1u << r) - 1)) == 0) {
                    mg[c] += passedmg[7 - r];
                    eg[c] += passedeg[7 - r];
                }
            }
        }
        for (int i = 0; i < rooks[c]; i++) {
            const int f = rookfiles[c][i];
            if (pawnranks[c][f] == 0) {
                if (pawnranks[o][f] == 0) {
                    mg[c] += openfilemg;
                    eg[c] += openfileeg;
                } else {
                    mg[c] += halfopenmg;
                    eg[c] += halfopeneg;
                }
            }
        }
    }
    if (enabled.mobility || enabled.kingattack) {
        for (int c = white; c <= black; c++) {
            const activityscore a = activity(c);
            mg[c] += a.mg;
            eg[c] += a.eg;
        }
    }
    if (enabled.kingshelter) {
        // A king at home wants its pawns in front of it: the middlegame
        // cost of each file beside it without a pawn one or two ranks up.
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
                mg[c] -= (two >= 0 && two < 8 && (ranks >> two & 1)) ? shelterstep : sheltermissing;
            }
        }
    }
    // A bare king is driven to the edge and the winning king brought near:
    // the tables alone leave the mating side no way to make progress.
    for (int c = white; c <= black; c++) {
        const int o = opponent[c];
        if (others[o] || mg[c] - mg[o] < 400) continue;
        const int theirs = piecetable[o][0], ours = piecetable[c][0];
        const int tf = theirs & 7, tr = theirs >> 4;
        const int fromcentre = std::max(3 - tf, tf - 4) + std::max(3 - tr, tr - 4);
        const int apart = std::max(std::abs((ours & 7) - tf), std::abs((ours >> 4) - tr));
        eg[c] += 20 * fromcentre + 10 * (7 - apart);
    }
    if (phase > fullphase) phase = fullphase;
    const int mgscore = mg[white] - mg[black];
    const int egscore = eg[white] - eg[black];
    const int value = (mgscore * phase + egscore * (fullphase - phase)) / fullphase;
    return (side == white ? value : -value) + tempo;
}

} // namespace tchess::strong
