// The open book's moves for the position on the board and a choice among
// them by weight. Each entry's move is decoded from the format (castling
// written as the king taking its own rook on its corner becomes the king's
// two-file move, as does that step written as it is; promotions keep their
// piece) and kept only when it is a
// legal move of the position: entries naming anything else are counted as
// ignored, never played. Entries naming the same move add their weights,
// up to the most a single entry can weigh.
// A move of weight 0 is listed but never chosen. The choice is a pure
// function of the list and the caller's random number, so a seeded
// generator gives the same moves every time. Nothing here allocates; the
// board and its header are as before after every call.
#pragma once

#include <cstdint>

#include "position/position.h"

namespace tchess {

constexpr int32_t maxbookweight = 65535;

struct bookchoice {
    move m;         // the legal move, as genmoves makes it
    int32_t weight; // the entries' weights added, at most maxbookweight
    uint16_t code;  // the first entry's move field, as the file has it
};

// A legal move is listed at most once, so the room of a move list holds
// every book move of a position (about 10 KB in all).
struct booklist {
    int32_t count = 0;
    int32_t ignored = 0; // entries of the position naming no legal move
    int64_t total = 0;   // the sum of the weights listed
    bookchoice choices[maxmoves];
};

// The squares and promotion piece a move field names: from and to in 0x88
// numbering, promotion the engine's piece type (knight 2 to queen 5), 0
// for none, -1 for a code the format does not have.
struct bookcode {
    int from, to, promotion;
};
bookcode decodebookmove(uint16_t code);

// The book moves of the position with `side` to move, heaviest first
// (equal weights in the order of the file). Returns the count; 0 when no
// book is open or the position is not in it.
int bookmoves(int side, booklist& out);

// The index of the choice a random number picks, each with the chance of
// its weight in the total; -1 when the total is 0.
int bookpick(const booklist& list, uint64_t random);

// A book move for `side`, drawn with `random`; false, with `out` as it
// was, when the book has no move of weight above 0 for the position.
bool bookmove(int side, uint64_t random, move& out);

// A seedable generator for the draws (splitmix64): the next number of the
// stream `state`. Any seed gives a full-period stream.
uint64_t bookrandom(uint64_t& state);

} // namespace tchess
