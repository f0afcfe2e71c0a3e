#include "position/position.h"

#include "position/random.h"

namespace tchess {

TCHESS_PERTHREAD boardtype board{};
TCHESS_PERTHREAD int32_t piecetable[3][16]{};
TCHESS_PERTHREAD int32_t pawnfield[3][8]{};
TCHESS_PERTHREAD boardflags flaglist[maxplies]{};
move oldmoves[maxplies];
move bmove;
int32_t gamestate;
int32_t transtindex[2][16][128];
int32_t sv[3][8][128];
TCHESS_PERTHREAD int32_t castlerook[3][2] = {{0, 0}, {7, 0}, {119, 112}};

square emptysquare;
move emptymove;
capturepair nocapture;
randomstate randomstream;

void seedrandom(unsigned seed) {
    randomstate& r = randomstream;
    // From 0 the recurrence below would yield nothing but zeros.
    if (seed == 0) seed = 1;
    int32_t word = static_cast<int32_t>(seed);
    r.words[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < 31; i++) {
        // 16807 * word mod 2^31 - 1, without leaving 32 bits.
        const int32_t hi = word / 127773, lo = word % 127773;
        // 2147483647 is 16807 * 127773 + 2836, so a word of 127773 gives hi 1, lo 0 and -2836,
        // which the next line lifts to 2147480811.
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        r.words[i] = static_cast<uint32_t>(word);
    }
    r.front = 3;
    r.rear = 0;
    for (int i = 0; i < 310; i++) nextrandom();
}

void filltranstindex() {
    // Numbers are drawn in loop order and for on-board squares only; reordering the loops changes
    // the keys a seed produces.
    for (int j = 0; j < 2; j++)
        for (int r = 0; r < 14; r++)
            for (int s = 0; s < 128; s++)
                if (onboard(s)) transtindex[j][r][s] = nextrandom() % 32768;
}

void computekeys(int32_t key[2]) {
    for (int j = 0; j < 2; j++) {
        int32_t sum = 0;
        for (int s = 0; s < 128; s++) {
            if (!onboard(s)) continue;
            const square& q = board.squares[s];
            // Empty squares count too, through row 0, which is why playmove also adds and
            // subtracts row 0 entries.
            sum += transtindex[j][keyrow(q.piece, q.color)][s];
        }
        key[j] = sum % keyrange;
    }
}

void initboard() {
    emptysquare = {0, -1, 0};
    nocapture = {0, -1};
    emptymove = {0, 0, -1, -1, 0, 0, 0, 0};
    gamestate = 0;

    boardflags& f = board.flags;
    f.hashkey[0] = f.hashkey[1] = 0;
    for (square& q : board.squares) q = {0, -1, 0};

    constexpr int backrank[8] = {rook, knight, bishop, queen, king, bishop, knight, rook};
    constexpr int backindex[8] = {2, 6, 4, 1, 0, 5, 7, 3};
    for (int file = 0; file < 8; file++) {
        board.squares[file] = {backrank[file], backindex[file], white};
        piecetable[white][backindex[file]] = file;
        board.squares[112 + file] = {backrank[file], backindex[file], black};
        piecetable[black][backindex[file]] = 112 + file;
        pawnfield[white][file] = pawnfield[black][file] = 1;
    }
    for (int file = 0; file < 8; file++) {
        board.squares[16 + file] = {pawn, 8 + file, white};
        piecetable[white][8 + file] = 16 + file;
        board.squares[96 + file] = {pawn, 8 + file, black};
        piecetable[black][8 + file] = 96 + file;
    }

    f.material[white] = f.material[black] = 3900;
    f.kcastle[white] = f.kcastle[black] = f.qcastle[white] = f.qcastle[black] = 1;
    castlerook[white][0] = 7;
    castlerook[white][1] = 0;
    castlerook[black][0] = 119;
    castlerook[black][1] = 112;
    f.epsquare = -1;
    // The first position is one occurrence for the repetition count, and
    // the fifty-move count runs from it as from a capture or pawn move.
    f.irrevply = 0;
    computekeys(f.hashkey);
    flaglist[0] = f;
    flaglist[0].ply = 0;
}

} // namespace tchess
