// The one position of the program: a 0x88 board with its 17-integer header,
// the per-side piece lists and the pawn counts per file, plus the per-ply
// records of the game. Making a move keeps all of them exact; taking a move
// back restores squares, piece lists and pawn counts only, so whoever takes
// a move back copies the header it saved before making it.
#pragma once

#include <cstdint>

#include "position/perthread.h"

namespace tchess {

constexpr int none = 0, white = 1, black = 2;
constexpr int pawn = 1, knight = 2, bishop = 3, rook = 4, queen = 5, king = 6;

constexpr int opponent[3] = {0, 2, 1};
constexpr int piecevalue[7] = {0, 100, 300, 320, 500, 900, 10000};

inline constexpr bool onboard(int s) {
    return (s & 0x88) == 0;
}
// The square's number 0..63 (a1 0, h8 63), for tables of the 64 squares.
inline constexpr int sq64(int s) {
    return (s & 7) + ((s & 0x70) >> 1);
}
inline constexpr int forward(int side) {
    return side == white ? 16 : -16;
}
inline constexpr int keyrow(int type, int color) {
    return type == 0 ? 0 : (color == white ? type : type + 6);
}

struct square {
    int32_t piece;
    int32_t index;
    int32_t color;
};

// Everything a move changes outside the squares, lists and pawn counts, so
// that trying a move costs one block copy to save and one to restore.
struct boardflags {
    int32_t kcastle[3];
    int32_t qcastle[3];
    int32_t epsquare;
    int32_t irrevply;
    int32_t ply;
    int32_t hashkey[2];
    int32_t material[3];
    int32_t squarescore[3];
};
static_assert(sizeof(boardflags) == 17 * 4);

struct boardtype {
    boardflags flags;
    square squares[128];
};

struct move {
    int32_t piece;
    int32_t index;
    int32_t from;
    int32_t to;
    int32_t captured;
    int32_t capindex;
    int32_t special; // 0 plain, 2..5 promotion piece, -1 en passant, castling
    int32_t score;
};
static_assert(sizeof(move) == 32);

// A castling move: the king from its square to the g- or c-file (which
// names the wing), its rook from the square castlerook gives to the f- or
// d-file. Either may stay where it is, or land where the other stood.
constexpr int castling = -2;

// The squares the castling rooks start on, [colour][0 king's side (towards
// h), 1 queen's side]. A right belongs to one rook for the whole game, and
// is only ever lost, so these are set with the position (the corners
// unless a Chess960 position is set up) and read by every move after it;
// each search thread has its own, as it has its board.
TCHESS_PERTHREAD extern int32_t castlerook[3][2];
// The king's and the rook's targets of a castling on wing 0 or 1 from a
// king on `kingsquare`'s back rank.
inline constexpr int castlekingto(int kingsquare, int wing) {
    return (kingsquare & 0x70) + (wing == 0 ? 6 : 2);
}
inline constexpr int castlerookto(int kingsquare, int wing) {
    return (kingsquare & 0x70) + (wing == 0 ? 5 : 3);
}
// The wing of a castling move, from the king's target.
inline constexpr int castlewing(const move& m) {
    return (m.to & 7) == 6 ? 0 : 1;
}

// A legal position can have 218 moves; the append refuses beyond the room.
constexpr int maxmoves = 256;

struct movelist {
    int32_t last = -1;
    move moves[maxmoves];
};

// The fifty-move rule bounds a game by about 100 plies per irreversible move
// (at most 126 of them): 13,000 game plies, plus room for the deepest search
// line below the last of them.
constexpr int maxgameply = 13000;
constexpr int maxplies = maxgameply + 512;

constexpr int keyrange = 2000000;

// Each search thread's own (perthread.h).
TCHESS_PERTHREAD extern boardtype board;
TCHESS_PERTHREAD extern int32_t piecetable[3][16];
TCHESS_PERTHREAD extern int32_t pawnfield[3][8];
TCHESS_PERTHREAD extern boardflags flaglist[maxplies];

extern move oldmoves[maxplies];
extern move bmove;
extern int32_t gamestate;
extern int32_t transtindex[2][16][128];
extern int32_t sv[3][8][128];

extern square emptysquare;
extern move emptymove;
struct capturepair {
    int32_t captured;
    int32_t capindex;
};
extern capturepair nocapture;

// Fills the key tables from the standard generator (already seeded).
void filltranstindex();
// The initial position, its keys and the constant records; gamestate 0.
// The window of repetitions and of the fifty-move count starts at ply 0,
// whose record holds the new position. Leaves ply and squarescore as they
// are.
void initboard();
// Both keys by their definition: the sum over the 64 squares, mod 2,000,000.
void computekeys(int32_t key[2]);

void playmove(int side, move m);
void unplaymove(int side, move m);
// The two halves for castling moves, which playmove and unplaymove hand on:
// the king and the rook leave their squares before either arrives.
void playcastle(int side, const move& m);
void unplaycastle(int side, const move& m);

// A position from Forsyth-Edwards notation, for tests and tools. Returns the
// side to move, or 0 with the position untouched and a reason in `error`
// when the text is not a well-formed, playable position. The castling
// field may name the rooks by file (Shredder-FEN, "HAha") or by wing
// ("KQkq", the outermost rook of that wing, as X-FEN reads it).
int loadfen(const char* fen, const char** error = nullptr);
// The current position as FEN with `side` to move, into `out` (room for
// 100 characters): castling as "KQkq" where that names the rooks, and by
// the rooks' files otherwise (Shredder-FEN).
void writefen(int side, char* out, int size);

} // namespace tchess
