#include "classic/squaretable.h"

#include <cstring>
#include <initializer_list>

#include "movegen/movegen.h"
#include "position/position.h"

namespace tchess {

int compplayer = 2;
int32_t oldsv[3][8][128];
int32_t minefield[3][128];

namespace {

constexpr int ranktable[7][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 2, 4, 6, 10, 20}, {0, 1, 3, 3, 5, 7, 5, 2},
    {0, 1, 1, 3, 4, 4, 3, 1}, {1, 1, 2, 3, 4, 5, 6, 7},   {0, 0, 1, 1, 2, 2, 3, 4},
    {3, 2, 1, 1, 1, 1, 2, 3},
};
constexpr int centretable[8] = {1, 2, 3, 5, 5, 3, 2, 1};
constexpr int kingranktable[8] = {1, 2, 3, 4, 4, 3, 2, 1};
constexpr int minecost[7] = {0, 0, 5, 5, 2, 1, 0};

inline int kingdistance(int a, int b) {
    const int dr = (a >> 4) - (b >> 4), df = (a & 7) - (b & 7);
    const int r = dr < 0 ? -dr : dr, f = df < 0 ? -df : df;
    return r > f ? r : f;
}

// Black's value on s is White's on 119 - s: the board turned round.
inline void setboth(int type, int s, int value) {
    oldsv[white][type][s] = value;
    oldsv[black][type][119 - s] = value;
}

void minemoves(int side, int target) {
    movelist ml;
    genmoves(side, ml);
    for (int i = 0; i <= ml.last; i++)
        minefield[target][ml.moves[i].to] -= minecost[ml.moves[i].piece];
}

} // namespace

void initsquaretable() {
    std::memset(movehist, 0, sizeof movehist);
    for (int r = 0; r < 8; r++)
        for (int f = 0; f < 8; f++) {
            const int s = 16 * r + f;
            for (int type = pawn; type <= queen; type++)
                setboth(type, s, ranktable[type][r] * centretable[f]);
            setboth(king, s, (5 - centretable[f]) * ranktable[king][r]);
        }
}

void updatesquaretable() {
    for (auto& row : movehist)
        for (uint32_t& h : row) h >>= 4;

    const boardflags& fl = board.flags;
    if (fl.ply > 20 && gamestate <= 0) {
        for (int c = white; c <= black; c++)
            for (int s = 0; s < 128; s++)
                if (onboard(s)) oldsv[c][queen][s] *= 2;
        gamestate = 1;
    }
    if (fl.material[white] <= 1499 && fl.material[black] <= 1499 && gamestate <= 1) {
        for (int r = 0; r < 8; r++)
            for (int f = 0; f < 8; f++)
                setboth(king, 16 * r + f, kingranktable[r] * centretable[f]);
        gamestate = 2;
    }
    if (fl.material[compplayer] > 499 && fl.material[opponent[compplayer]] <= 299) gamestate = 3;

    std::memcpy(sv, oldsv, sizeof sv);
    if (gamestate == 0) {
        for (int s : {1, 6}) sv[white][knight][s] -= 5;
        for (int s : {2, 5}) sv[white][bishop][s] -= 5;
        for (int s : {113, 118}) sv[black][knight][s] -= 5;
        for (int s : {114, 117}) sv[black][bishop][s] -= 5;
    }

    for (int s = 0; s < 128; s++) {
        if (!onboard(s)) continue;
        minefield[white][s] = 8 - kingdistance(s, piecetable[black][0]);
        minefield[black][s] = 8 - kingdistance(s, piecetable[white][0]);
    }
    for (int c = white; c <= black; c++)
        for (int k = 0; k < 16; k++) {
            const int s = piecetable[c][k];
            if (s < 0 || board.squares[s].piece != pawn) continue;
            const int ahead = s + forward(c);
            for (int t = ahead - 1; t <= ahead + 1; t += 2)
                if (onboard(t)) minefield[opponent[c]][t] -= 10;
        }
    minemoves(white, black);
    minemoves(black, white);

    for (int c = white; c <= black; c++)
        for (int type = knight; type <= queen; type++)
            for (int s = 0; s < 128; s++)
                if (onboard(s)) sv[c][type][s] += minefield[c][s];
}

} // namespace tchess
