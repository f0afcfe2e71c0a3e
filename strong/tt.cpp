#include "strong/tt.h"

#include <cstring>
#include <new>

#include "strong/value.h"

namespace tchess::strong {

namespace {

ttcluster* table = nullptr;
uint64_t clusters = 0;
uint8_t generation = 0;

inline ttcluster& clusterof(uint64_t key) {
    // The key's low half picks the cluster; its high half is the check.
    // (fewer than 2^32 clusters, so the product fits in 64 bits).
    return table[((key & 0xffffffffu) * clusters) >> 32];
}

} // namespace

bool sethashsize(int mb) {
    if (mb < 1) mb = 1;
    if (mb > maxhashmb) return false;
    const uint64_t n = (static_cast<uint64_t>(mb) << 20) / sizeof(ttcluster);
    ttcluster* fresh = new (std::nothrow) ttcluster[n];
    if (!fresh) return false;
    delete[] table;
    table = fresh;
    clusters = n;
    clearhash();
    return true;
}

void clearhash() {
    if (table) std::memset(static_cast<void*>(table), 0, clusters * sizeof(ttcluster));
    generation = 0;
}

int hashsizemb() {
    return static_cast<int>((clusters * sizeof(ttcluster)) >> 20);
}

bool ensurehash() {
    return table || sethashsize(defaulthashmb) || sethashsize(1);
}

void newsearch() {
    generation = static_cast<uint8_t>((generation + 1) & 63);
}

bool probe(uint64_t key, ttentry& out) {
    if (!table) return false;
    const uint32_t check = static_cast<uint32_t>(key >> 32);
    for (const ttentry& e : clusterof(key).e) {
        if (e.check == check && (e.genbound & 3) != boundnone) {
            out = e;
            return true;
        }
    }
    return false;
}

void store(uint64_t key, int value, int eval, int depth, bound b, packedmove best) {
    if (!table) return;
    const uint32_t check = static_cast<uint32_t>(key >> 32);
    ttcluster& c = clusterof(key);
    ttentry* victim = &c.e[0];
    int worst = 1 << 30;
    for (ttentry& e : c.e) {
        if (e.check == check || (e.genbound & 3) == boundnone) {
            victim = &e;
            break;
        }
        // Older generations count as shallower: a search's own entries
        // outlive those of earlier moves of the game.
        const int age = (generation - (e.genbound >> 2)) & 63;
        const int worth = e.depth - 8 * age;
        if (worth < worst) {
            worst = worth;
            victim = &e;
        }
    }
    // The same position searched shallower keeps its deeper entry unless
    // the new one is exact, but always learns a best move it lacked.
    if (victim->check == check && (victim->genbound & 3) != boundnone && b != boundexact &&
        depth + 2 < victim->depth && ((victim->genbound >> 2) == generation)) {
        if (!victim->best) victim->best = best;
        return;
    }
    if (!best && victim->check == check) best = victim->best;
    victim->check = check;
    victim->best = best;
    victim->value = static_cast<int16_t>(value);
    victim->eval = static_cast<int16_t>(eval);
    victim->depth = static_cast<int8_t>(depth < -100 ? -100 : (depth > 127 ? 127 : depth));
    victim->genbound = static_cast<uint8_t>(generation << 2 | b);
}

void prefetch(uint64_t key) {
    if (table) __builtin_prefetch(&clusterof(key));
}

int valuetotable(int value, int ply) {
    if (value >= matebound) return value + ply;
    if (value <= -matebound) return value - ply;
    return value;
}

int valuefromtable(int value, int ply) {
    if (value >= matebound) return value - ply;
    if (value <= -matebound) return value + ply;
    return value;
}

int hashfull() {
    if (!table) return 0;
    const uint64_t n = clusters < 250 ? clusters : 250;
    int used = 0;
    for (uint64_t i = 0; i < n; i++)
        for (const ttentry& e : table[i].e)
            if ((e.genbound & 3) != boundnone && (e.genbound >> 2) == generation) used++;
    return n ? static_cast<int>(used * 1000 / (n * 4)) : 0;
}

} // namespace tchess::strong
