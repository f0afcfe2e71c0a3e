#include "classic/evaluate.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "movegen/attack.h"
#include "position/position.h"
#include "position/random.h"
#include "search/repetition.h"

namespace tchess {

namespace {

inline bool pawnof(int c, int s) {
    return onboard(s) && board.squares[s].piece == pawn && board.squares[s].color == c;
}

using four = int32_t __attribute__((vector_size(16)));

// The targets are the first four entries of the other list; two squares
// share a diagonal when their rank minus file, or rank plus file, agree,
// so the four are compared with a bishop at once.
int bishopaim(int c) {
    const int32_t* own = piecetable[c];
    four t;
    std::memcpy(&t, piecetable[opponent[c]], sizeof t);
    const four zero = {0, 0, 0, 0};
    const four there = t != -1;
    const four rank = t >> 4, file = t & 7;
    const four rising = rank - file, falling = rank + file;
    four hits = zero;
    for (int i = 4; i <= 5; i++) {
        const int b = own[i];
        if (b == -1) continue;
        const int r = b >> 4, f = b & 7;
        hits += ((rising == r - f) | (falling == r + f)) & there;
    }
    return -5 * (hits[0] + hits[1] + hits[2] + hits[3]);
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

// Doubled pawns, then isolated ones on files b to g. A file counts as
// isolated when it holds pawns and both neighbours hold none; its right
// neighbour then holds none either, so it can never be isolated itself, and
// the files can be judged all at once from the set of files holding any.
int pawnstructure(int c) {
    const int32_t* n = pawnfield[c];
    // Four files at a time: the pawns on files holding two or more, and a
    // bit for each file holding any.
    four low, high;
    std::memcpy(&low, n, sizeof low);
    std::memcpy(&high, n + 4, sizeof high);
    const four one = {1, 1, 1, 1}, zero = {0, 0, 0, 0};
    const four bits = {1, 2, 4, 8};
    const four doubled = (low & (low > one)) + (high & (high > one));
    const four held = (bits & (low != zero)) | ((bits << 4) & (high != zero));
    int score = -5 * (doubled[0] + doubled[1] + doubled[2] + doubled[3]);
    const unsigned any = static_cast<unsigned>(held[0] | held[1] | held[2] | held[3]);
    unsigned lone = any & ~(any << 1) & ~(any >> 1) & 0x7eu;
    while (lone) {
        const int f = std::countr_zero(lone);
        lone &= lone - 1;
        if (n[f] > 0) score -= 20 * n[f];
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

int evalunrepeated(int side) {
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
        value = diff + (ss[side] - ss[opp]) + nextrandom() % 5;
    }
    return value;
}

int evalmove(int side) {
    const int value = evalunrepeated(side);
    return repetition() > 0 ? 0 : value;
}

} // namespace tchess
