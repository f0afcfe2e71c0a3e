// Square tables: the value of each piece type on each square for each
// colour. playmove reads `sv`; it is rebuilt from the base tables `oldsv`
// before every computer move, with the game phase advanced and a mine field
// (near the enemy king is good, squares enemy pawns and pieces reach are
// bad) laid over knights, bishops, rooks and queens.
#pragma once

#include <cstdint>

namespace tchess {

// The colour the computer plays: the mating phase is judged from its side.
extern int compplayer;

extern int32_t oldsv[3][8][128];
extern int32_t minefield[3][128];

// Clears the history counts and builds the opening's base tables.
void initsquaretable();
// Ages the history, advances the phase, rebuilds sv and the mine field.
void updatesquaretable();

} // namespace tchess
