// The strong search's static evaluation, for the side to move, in
// centipawns: material and piece-square tables blended between a
// middlegame and an endgame value by the material left; a bishop pair;
// pawn structure (doubled, isolated, backward, and passed pawns by rank,
// with a free path, a guard and the kings' distances); rooks on open files
// and on the seventh; knight outposts; mobility; king attack, shelter and
// open files by the king; a bonus for the move. Endings: 0 for those no
// one can win (KK, KNK, KBK, KNNK, KB v KB of one colour), a fraction of
// the value for drawish ones (opposite bishops; no pawns and no more than
// a minor ahead), and the bare king driven to the edge (to a corner of the
// bishop's colour with bishop and knight). Deterministic, and colour-blind:
// a position and its mirror with the colours exchanged get the same value.
//
// Every weight comes from one table (strong/weights.h); evaluatetraced
// gives the same value and says how often each weight was counted, for
// the tuner.
#pragma once

#include "strong/pawns.h"
#include "strong/weights.h"

namespace tchess::strong {

// With a pawn table the pawn structure is looked up there, and kept.
int evaluate(int side, pawntable* pawns = nullptr);

// What an evaluation is made of, from White's point of view: White's count
// minus Black's for each weight, the phase (24 with all pieces, 0 with
// none), the parts outside the table and the scale of drawish endings.
// White's value is, but for rounding,
// ((Σ coef·mg + mgfixed)·phase + (Σ coef·eg + egfixed)·(24 − phase)) / 24
// · scale / 64; scale 0 is a draw the evaluation knows.
struct evaltrace {
    int coef[nweights];
    int phase;
    int mgfixed, egfixed;
    int scale;
};
int evaluatetraced(int side, evaltrace& trace);

// The table the evaluation reads, the built-in one unless a tool chose
// another (the tuner, or a match between two tables); returns the last.
const evalweights* useweights(const evalweights* w);

// Non-pawn, non-king material of `side` is present (null-move guard).
bool haspieces(int side);

} // namespace tchess::strong
