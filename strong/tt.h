// The strong search's transposition table: clusters of four 16-byte
// entries, one cache line each, addressed and confirmed by the 64-bit key.
// An entry keeps the best move, a bound, the depth, the static evaluation
// and the search's generation; a store replaces the same position, else the
// entry of least depth and oldest generation. Mate values are kept relative
// to the stored node (see valuetotable / valuefromtable), so a mate found
// through the table has the right distance from any ply.
//
// Every search thread reads and writes the one table without locks. A slot
// is two 64-bit words, the data and the key XOR the data, each written and
// read whole: a slot whose words come from two different stores does not
// match its key, so a torn write is a miss, never another position's entry.
// A move read from the table can still be a stranger's (two positions of
// one key), so the search checks it against the board before playing it.
//
// Memory is taken only by sethashsize (or by the first strong search, at the
// default size), never while a search runs; a failed allocation is reported
// and leaves the table it had. With no table at all every probe misses.
#pragma once

#include <cstddef>
#include <cstdint>

#include "position/position.h"

namespace tchess::strong {

enum bound : uint8_t { boundnone = 0, boundupper = 1, boundlower = 2, boundexact = 3 };

// A move in 16 bits: from and to as 0..63, and the promotion piece, or 5
// for castling (a Chess960 king may castle to a square it could step to).
using packedmove = uint16_t;
inline packedmove packmove(const move& m) {
    const int from = sq64(m.from), to = sq64(m.to);
    const int promo = m.special > 0 ? m.special - 1 : m.special == castling ? 5 : 0; // 1..4 N..Q
    return static_cast<packedmove>(from | to << 6 | promo << 12);
}
inline bool samemove(packedmove p, const move& m) {
    return p != 0 && p == packmove(m);
}

// An entry as probe gives it.
struct ttentry {
    packedmove best; // 0: none
    int16_t value;
    int16_t eval;
    int8_t depth;
    uint8_t genbound; // generation << 2 | bound
};

constexpr int defaulthashmb = 16;
constexpr int maxhashmb = 65536;

// Sizes the table to `mb` megabytes (1 to maxhashmb) and clears it.
// Returns false and keeps the old table when the memory cannot be had, the
// size is beyond maxhashmb or beyond the machine's physical memory (which
// a system that overcommits would grant, and then end the program when
// the table is cleared).
bool sethashsize(int mb);
// Every entry forgotten (for "new" and Clear Hash); no allocation.
void clearhash();
// The table's size in MB, 0 when none is held.
int hashsizemb();
// Sized at the default unless a table is held already; false on failure.
bool ensurehash();
// Called once at the start of each search.
void newsearch();

// The entry for `key`, if held: true and `out` filled.
bool probe(uint64_t key, ttentry& out);
void store(uint64_t key, int value, int eval, int depth, bound b, packedmove best);
void prefetch(uint64_t key);

// Mate values relative to the node for the table, and back for the node at
// `ply` from the root.
int valuetotable(int value, int ply);
int valuefromtable(int value, int ply);

// Permille of the first thousand entries (250 clusters of four) written
// this search.
int hashfull();

} // namespace tchess::strong
