// A game's start for the program and its tools: the keys, the board, the
// square tables and the attack table.
#pragma once

namespace tchess {

// Fresh keys, an empty transposition table, the initial position, the base
// square tables and the attack table, in that order.
void initgame();
// The same with the table's clearing put off until the search next starts:
// what the program does, so that a run playing the strong style never
// touches Classic's table.
void initgamelater();
// The same with the transposition table left as it is, for tools that make
// and generate moves but never search.
void initmovegen();

} // namespace tchess
