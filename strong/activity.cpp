#include "strong/activity.h"

#include "movegen/attack.h"
#include "position/position.h"

namespace tchess::strong {

namespace {

// Per reachable square beyond a typical count, by type.
constexpr int mobilitymg[7] = {0, 0, 4, 5, 2, 1, 0};
constexpr int mobilityeg[7] = {0, 0, 4, 5, 4, 2, 0};
constexpr int typical[7] = {0, 0, 4, 6, 6, 12, 0};
// Weight of one attacked square next to the enemy king, by type.
constexpr int attackweight[7] = {0, 0, 2, 2, 3, 5, 0};

inline bool pawnguarded(int side, int t) {
    // An enemy pawn guards t from one rank ahead of it, seen from `side`.
    const int opp = opponent[side];
    const square* b = board.squares;
    const int s1 = t + forward(side) - 1, s2 = t + forward(side) + 1;
    return (onboard(s1) && b[s1].color == opp && b[s1].piece == pawn) ||
           (onboard(s2) && b[s2].color == opp && b[s2].piece == pawn);
}

inline bool nearking(int king, int t) {
    const int df = (t & 7) - (king & 7), dr = (t >> 4) - (king >> 4);
    return df >= -1 && df <= 1 && dr >= -1 && dr <= 1;
}

} // namespace

activityscore activity(int side) {
    activityscore a;
    const square* b = board.squares;
    const int theirking = piecetable[opponent[side]][0];
    int units = 0, attackers = 0;
    bool queen_ = false;
    for (int k = 1; k < 16; k++) {
        const int s = piecetable[side][k];
        if (s < 0) continue;
        const int t = b[s].piece;
        if (t < knight || t > queen) continue;
        int reach = 0, hits = 0;
        auto visit = [&](int to) {
            if (b[to].color != side && !pawnguarded(side, to)) reach++;
            if (nearking(theirking, to)) hits++;
        };
        if (t == knight) {
            for (int d : knightoffsets) {
                const int to = s + d;
                if (onboard(to)) visit(to);
            }
        } else {
            if (t != rook)
                for (int d : diagonals)
                    for (int to = s + d; onboard(to); to += d) {
                        visit(to);
                        if (b[to].piece) break;
                    }
            if (t != bishop)
                for (int d : straights)
                    for (int to = s + d; onboard(to); to += d) {
                        visit(to);
                        if (b[to].piece) break;
                    }
        }
        if (t == queen) queen_ = true;
        a.mg += mobilitymg[t] * (reach - typical[t]);
        a.eg += mobilityeg[t] * (reach - typical[t]);
        if (hits) {
            attackers++;
            units += attackweight[t] * hits;
        }
    }
    // Attacks on the king count once several pieces join them, and far
    // more with the queen among them.
    if (attackers >= 2) {
        int danger = units * units / (queen_ ? 2 : 6);
        a.mg += danger < 400 ? danger : 400;
    }
    return a;
}

} // namespace tchess::strong
