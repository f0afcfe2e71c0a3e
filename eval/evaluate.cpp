#include "eval/evaluate.h"

#include <cstdlib>

#include "movegen/attack.h"
#include "position/position.h"
#include "search/repetition.h"

namespace tchess {

namespace {

inline bool pawnof(int c, int s) {
    return onboard(s) && board.squares[s].piece == pawn && board.squares[s].color == c;
}

int bishopaim(int c) {
    int count = 0;
    for (int i = 4; i <= 5; i++) {
        const int b = piecetable[c][i];
        if (b == -1) continue;
        for (int k = 0; k < 4; k++) {
            const int t = piecetable[opponent[c]][k];
            if (t != -1 && (attacktab[b - t + 128].mask & 8)) count++;
        }
    }
    return 5 * count;
}

int kingfile(int c) {
    const int file = piecetable[c][0] & 7;
    int score = 0;
    if (pawnfield[c][file] == 0) score -= 10;
    if (pawnfield[opponent[c]][file] == 0) score -= pawnfield[c][file] != 0 ? 10 : 40;
    return score;
}

int kingcover(int c) {
    const int k = piecetable[c][0], f = forward(c);
    int score = 0;
    for (int s = k - 1; s <= k + 1; s++) {
        if (!onboard(s)) continue;
        if (pawnof(c, s + f)) score += 4;
        if (pawnof(c, s + 2 * f)) score += 2;
    }
    return score;
}

int pawnstructure(int c) {
    int score = 0;
    for (int f = 0; f < 8; f++)
        if (pawnfield[c][f] > 1) score -= 5 * pawnfield[c][f];
    for (int f = 1; f <= 6;) {
        if (pawnfield[c][f] > 0 && pawnfield[c][f - 1] == 0 && pawnfield[c][f + 1] == 0) {
            score -= 20 * pawnfield[c][f];
            f += 2;
        } else {
            f += 1;
        }
    }
    return score;
}

} // namespace

int matesearch(int side) {
    const int e = piecetable[opponent[side]][0], own = piecetable[side][0];
    const int r = e >> 4, f = e & 7;
    int edge = r;
    if (f < edge) edge = f;
    if (7 - r < edge) edge = 7 - r;
    if (7 - f < edge) edge = 7 - f;
    const int dr = std::abs((own >> 4) - r), df = std::abs((own & 7) - f);
    const int d = dr > df ? dr : df;
    return 80 - 5 * d - 10 * edge;
}

int evalmove(int side) {
    const int opp = opponent[side];
    const int g = gamestate;
    int32_t* ss = board.flags.squarescore;
    const int diff = board.flags.material[side] - board.flags.material[opp];
    int value;

    if (g <= 1)
        for (int c = white; c <= black; c++) ss[c] += bishopaim(c);
    if (g == 1)
        for (int c = white; c <= black; c++) ss[c] += kingfile(c);
    if (g <= 1)
        for (int c = white; c <= black; c++) ss[c] += kingcover(c);
    if (g >= 3) {
        value = diff + matesearch(side);
    } else {
        for (int c = white; c <= black; c++) ss[c] += pawnstructure(c);
        value = diff + (ss[side] - ss[opp]) + std::rand() % 5;
    }
    return repetition() > 0 ? 0 : value;
}

} // namespace tchess
