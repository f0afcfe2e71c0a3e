// The strong search's static evaluation, for the side to move, in
// centipawns: material and piece-square tables blended between a
// middlegame and an endgame value by the material left, a bishop pair,
// pawn structure (doubled, isolated, passed) and rooks on open files, and
// a small bonus for the move. Deterministic, and colour-blind: a position
// and its mirror with the colours exchanged get the same value.
//
// Every weight comes from one table (strong/weights.h); evaluatetraced
// gives the same value and says how often each weight was counted, for
// the tuner.
#pragma once

#include "strong/weights.h"

namespace tchess::strong {

int evaluate(int side);

// What an evaluation is made of, from White's point of view: White's count
// minus Black's for each weight, the phase (24 with all pieces, 0 with
// none), and the parts outside the table. The value is
// ((Σ coef·mg + mgfixed)·phase + (Σ coef·eg + egfixed)·(24 − phase)) / 24,
// then the tempo for the side to move.
struct evaltrace {
    int coef[nweights];
    int phase;
    int mgfixed, egfixed;
};
int evaluatetraced(int side, evaltrace& trace);

// The table the evaluation reads, the built-in one unless a tool chose
// another (the tuner, or a match between two tables); returns the last.
const evalweights* useweights(const evalweights* w);

// Non-pawn, non-king material of `side` is present (null-move guard).
bool haspieces(int side);

} // namespace tchess::strong
