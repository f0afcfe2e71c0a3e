#include <bit>

#include "movegen/attack.h"
#include "movegen/generate.h"
#include "movegen/movegen.h"

namespace tchess {

namespace {
constexpr int knightsteps[8] = {31, 33, 18, -14, -31, -33, -18, 14};
constexpr int kingsteps[8] = {16, 17, 1, -17, -16, -15, -1, 15};
constexpr int linedirs[8] = {15, 17, -17, -15, 16, 1, -16, -1}; // diagonals, then straights
} // namespace

void pawnattacks(int side, movelist& ml, int sq) {
    inlined::pawncaptures(side, ml, sq, inlined::plaingate{});
}

namespace {

// The victims (opp's list positions 1 to 15) that the piece on `a` attacks,
// as a bit set, found from the attacker's side: a knight or king looks at
// its eight squares, a slider along its lines up to the first piece. A
// victim is a square of opp's whose record names a list position pointing
// back at it; when every live entry of opp's list is such a square (the
// caller makes sure), these are exactly the entries j with attacks(a, v_j).
unsigned reachedvictims(int opp, int a) {
    const square* b = board.squares;
    const int32_t* victims = piecetable[opp];
    unsigned hits = 0;
    const auto hit = [&](int t) {
        const int j = b[t].index;
        if (j >= 1 && j < 16 && victims[j] == t) hits |= 1u << j;
    };
    const auto steps = [&](const int (&offsets)[8]) {
        for (int d : offsets) {
            const int t = a + d;
            if (onboard(t) && b[t].color == opp) hit(t);
        }
    };
    const auto lines = [&](const int* dirs, int count) {
        for (int k = 0; k < count; k++) {
            const int d = dirs[k];
            int t = a + d;
            while (onboard(t) && b[t].color == 0) t += d;
            if (onboard(t) && b[t].color == opp) hit(t);
        }
    };
    switch (b[a].piece) {
    case knight: steps(knightsteps); break;
    case king: steps(kingsteps); break;
    case bishop: lines(linedirs, 4); break;
    case rook: lines(linedirs + 4, 4); break;
    case queen: lines(linedirs, 8); break;
    default: break;
    }
    return hits;
}

// The same set by the list: each victim tested with attacks(), after a
// first pass keeping those the attacker's type could reach on an empty
// board. For lists that do not match the board.
unsigned listedvictims(int opp, int a) {
    const int type = board.squares[a].piece;
    const int bit = 1 << type;
    const attackentry* tab = attacktab + 128 + a;
    const int32_t* victims = piecetable[opp];
    unsigned candidates = 0;
    for (int j = 1; j < 16; j++) {
        const int v = victims[j];
        if (v >= 0 && (tab[-v].mask & bit)) candidates |= 1u << j;
    }
    unsigned hits = 0;
    while (candidates) {
        const int j = std::countr_zero(candidates);
        candidates &= candidates - 1;
        const int v = victims[j];
        if (inlined::reaches(tab[-v], type, a, v)) hits |= 1u << j;
    }
    return hits;
}

// Every live entry of `c`'s list names a square whose record points back.
bool listmatchesboard(int c) {
    const square* b = board.squares;
    const int32_t* list = piecetable[c];
    for (int j = 1; j < 16; j++) {
        const int v = list[j];
        if (v < 0) continue;
        if (!onboard(v) || b[v].index != j || b[v].color != c) return false;
    }
    return true;
}

} // namespace

void gencaptures(int side, movelist& ml) {
    const int opp = opponent[side];
    const bool bysquares = listmatchesboard(opp);
    inlined::lazywatchedgate gate; // no {}: the watch is filled when first needed
    for (int i = 0; i < 16; i++) {
        const int a = piecetable[side][i];
        if (a < 0) continue;
        const square& p = board.squares[a];
        if (p.piece == pawn) {
            inlined::pawncaptures(side, ml, a, gate);
            continue;
        }
        // The victims in list order. Every addmove puts the board and the
        // lists back, so the set found before the proposals holds for each.
        unsigned hits = bysquares ? reachedvictims(opp, a) : listedvictims(opp, a);
        while (hits) {
            const int j = std::countr_zero(hits);
            hits &= hits - 1;
            const int v = piecetable[opp][j];
            const square& t = board.squares[v];
            move m{p.piece, p.index, a, v, t.piece, t.index, 0, 0};
            gate(side, m, ml);
        }
    }
    sortcaptures(ml);
}

} // namespace tchess
