#include "strong/pawns.h"

#include <bit>

#include "position/position.h"

namespace tchess::strong {

void pawnstructure(const pawnfiles& ranks, uint64_t key, pawninfo& out) {
    out = pawninfo{};
    out.key = key;
    for (int c = white; c <= black; c++) {
        const int o = opponent[c];
        for (int f = 0; f < 8; f++) {
            const unsigned mine = ranks[c][f];
            if (mine == 0) continue;
            const int n = std::popcount(mine);
            out.doubled[c] += static_cast<int8_t>(n - 1);
            const unsigned left = f > 0 ? ranks[c][f - 1] : 0;
            const unsigned right = f < 7 ? ranks[c][f + 1] : 0;
            const unsigned beside = left | right;
            if (!beside) out.isolated[c] += static_cast<int8_t>(n);
            const unsigned theirsides =
                (f > 0 ? ranks[o][f - 1] : 0) | (f < 7 ? ranks[o][f + 1] : 0);
            const unsigned theirs = ranks[o][f] | theirsides;
            // The rearmost pawn of the file is backward when no own pawn
            // beside it stands level or behind, so none can ever guard its
            // step, and an enemy pawn already guards the square it steps to.
            if (beside) {
                if (c == white) {
                    const int r = std::countr_zero(mine);
                    const bool helped = (beside & ((2u << r) - 1)) != 0;
                    if (!helped && r < 6 && (theirsides >> (r + 2) & 1)) out.backward[c]++;
                } else {
                    const int r = 31 - std::countl_zero(mine);
                    const bool helped = (beside >> r) != 0;
                    if (!helped && r > 1 && (theirsides >> (r - 2) & 1)) out.backward[c]++;
                }
            }
            // The most advanced pawn of the file is passed when no enemy
            // pawn stands ahead of it on its own or a neighbouring file.
            if (c == white) {
                const int r = 31 - std::countl_zero(mine);
                if ((theirs >> (r + 1)) == 0) out.passed[c] |= uint64_t{1} << (r * 8 + f);
            } else {
                const int r = std::countr_zero(mine);
                if ((theirs & ((1u << r) - 1)) == 0) out.passed[c] |= uint64_t{1} << (r * 8 + f);
            }
        }
    }
}

} // namespace tchess::strong
