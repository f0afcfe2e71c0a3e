#include "strong/activity.h"

#include <cstdint>

#include "movegen/attack.h"
#include "position/position.h"
#include "strong/techniques.h"

namespace tchess::strong {

namespace {

// Reachable squares a piece of each type counts from.
constexpr int typical[7] = {0, 0, 4, 6, 6, 12, 0};
// Weight of one attacked square next to the enemy king, by type.
constexpr int attackweight[7] = {0, 0, 2, 2, 3, 5, 0};

// Bits set, by bytes: the build assumes no population-count instruction.
struct bytecounts {
    uint8_t n[256];
    constexpr bytecounts() : n() {
        for (int i = 1; i < 256; i++) n[i] = static_cast<uint8_t>((i & 1) + n[i >> 1]);
    }
};
constexpr bytecounts bytebits;

inline int count(uint64_t x) {
    int n = 0;
    for (; x; x >>= 8) n += bytebits.n[x & 0xff];
    return n;
}

} // namespace

activityscore activity(int side) {
    activityscore a;
    const square* b = board.squares;
    const int opp = opponent[side];
    // The squares the enemy pawns guard and those around the enemy king,
    // as sets of the 64 squares.
    uint64_t guarded = 0;
    const int back = forward(opp);
    for (int k = 8; k < 16; k++) {
        const int s = piecetable[opp][k];
        if (s < 0 || b[s].piece != pawn) continue;
        if (onboard(s + back - 1)) guarded |= uint64_t{1} << sq64(s + back - 1);
        if (onboard(s + back + 1)) guarded |= uint64_t{1} << sq64(s + back + 1);
    }
    uint64_t own = 0;
    for (int k = 0; k < 16; k++)
        if (piecetable[side][k] >= 0) own |= uint64_t{1} << sq64(piecetable[side][k]);
    const int theirking = piecetable[opp][0];
    uint64_t zone = uint64_t{1} << sq64(theirking);
    for (int d : kingoffsets)
        if (onboard(theirking + d)) zone |= uint64_t{1} << sq64(theirking + d);

    int units = 0, attackers = 0;
    bool queen_ = false;
    for (int k = 1; k < 16; k++) {
        const int s = piecetable[side][k];
        if (s < 0) continue;
        const int t = b[s].piece;
        if (t < knight || t > queen) continue;
        uint64_t reached = 0; // every square the piece sees, own pieces' too
        if (t == knight) {
            for (int d : knightoffsets) {
                const int to = s + d;
                if (onboard(to)) reached |= uint64_t{1} << sq64(to);
            }
        } else {
            if (t != rook)
                for (int d : diagonals)
                    for (int to = s + d; onboard(to); to += d) {
                        reached |= uint64_t{1} << sq64(to);
                        if (b[to].piece) break;
                    }
            if (t != bishop)
                for (int d : straights)
                    for (int to = s + d; onboard(to); to += d) {
                        reached |= uint64_t{1} << sq64(to);
                        if (b[to].piece) break;
                    }
        }
        if (t == queen) queen_ = true;
        const int reach = count(reached & ~guarded & ~own);
        if (enabled.mobility) { a.reach[t] += reach - typical[t]; }
        if (const uint64_t hits = reached & zone) {
            attackers++;
            units += attackweight[t] * count(hits);
        }
    }
    // Attacks on the king count once several pieces join them, and far
    // more with the queen among them.
    if (attackers >= 2 && enabled.kingattack) {
        int danger = units * units / (queen_ ? 2 : 6);
        a.danger = danger < 400 ? danger : 400;
    }
    return a;
}

} // namespace tchess::strong
