// The pawn structure as the strong evaluation sees it, which depends on
// the pawns alone: per side the doubled, isolated and backward pawns and
// the passed ones. A small table keyed by the pawns' own key keeps it for
// positions met again; it holds counts and squares, never weighted sums,
// so it is right under any weight table. Owned by a searcher: allocated
// with it, never while searching.
#pragma once

#include <cstdint>

namespace tchess::strong {

struct pawninfo {
    uint64_t key = 0;
    uint64_t passed[3] = {}; // passed pawns, squares 0..63 (a1 = 0)
    int8_t doubled[3] = {}, isolated[3] = {}, backward[3] = {};
};

struct pawntable {
    static constexpr int slots = 1 << 12;
    pawninfo slot[slots];
};

// Per side and file, the ranks holding its pawns as bits (rank 0 the
// lowest bit).
using pawnfiles = unsigned[3][8];

// The structure for the pawns `ranks` describes, keyed `key`.
void pawnstructure(const pawnfiles& ranks, uint64_t key, pawninfo& out);

} // namespace tchess::strong
