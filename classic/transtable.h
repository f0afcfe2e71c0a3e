// The transposition table: one entry per value of the first key, always
// replaced, confirmed by the second key. It describes the position after a
// move, seen from the side that made that move.
#pragma once

#include <cstdint>

#include "position/position.h"

namespace tchess {

// What an entry's value says of the position's: Classic's codes, which
// are not Strong's (strong::bound).
enum transbound : uint8_t { transexact = 0, transupper = 1, translower = 2, transcleared = 99 };

struct transentry {
    int32_t key;   // hashkey[1] of the stored position
    int32_t value; // exact, or one past the bound it stands for
    int16_t depth; // -100 when cleared
    int8_t mover;
    uint8_t bound; // a transbound
};
static_assert(sizeof(transentry) == 12);

constexpr int transsize = 2000000;
extern transentry transtable[transsize];
extern int64_t transhits;
extern int64_t transadds;

// Seeds the generator with the time (or the fixed seed), clears the table
// and fills the key tables.
void inittranstable();
// The same with the clearing put off until the search next starts
// (findbestmove asks for it with transtableready): a run that plays the
// other style never touches the table's 24 MB. Until then nothing else may
// read or write the table.
void inittranstablelater();
// The clearing alone, put off in the same way.
void cleartranstablelater();
// Clears the table when a clearing is due.
void transtableready();
// The same without clearing the table: the generator seeded and the key
// tables filled, all that making moves needs.
void initkeys();
// Tests and tools make whole searches reproducible with a fixed seed.
void fixseed(unsigned seed);
// Back to the time as the seed of the next game.
void clockseed();

// The entry of the position on the board when its depth, key and mover
// all fit; counted in transhits.
inline const transentry* transprobe(int depth, int mover) {
    const transentry* e = &transtable[board.flags.hashkey[0]];
    if (e->depth >= depth && e->key == board.flags.hashkey[1] && e->mover == mover) {
        transhits++;
        return e;
    }
    return nullptr;
}

inline void transstore(int mover, int depth, int v, int alpha, int beta) {
    transentry& e = transtable[board.flags.hashkey[0]];
    transadds++;
    e.mover = static_cast<int8_t>(mover);
    e.depth = static_cast<int16_t>(depth);
    e.key = board.flags.hashkey[1];
    if (v <= alpha) {
        e.bound = transupper;
        e.value = v + 1;
    } else if (v < beta) {
        e.bound = transexact;
        e.value = v;
    } else {
        e.bound = translower;
        e.value = v - 1;
    }
}

} // namespace tchess
