// The strong search's static evaluation, for the side to move, in
// centipawns: material and piece-square tables blended between a
// middlegame and an endgame value by the material left, a bishop pair,
// pawn structure (doubled, isolated, passed) and rooks on open files, and
// a small bonus for the move. Deterministic, and colour-blind: a position
// and its mirror with the colours exchanged get the same value.
#pragma once

namespace tchess::strong {

int evaluate(int side);

// Non-pawn, non-king material of `side` is present (null-move guard).
bool haspieces(int side);

} // namespace tchess::strong
