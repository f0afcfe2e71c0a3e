// Negamax alpha-beta: full width while depth remains, then captures from a
// standing evaluation; check extension, mate and stalemate at full-width
// nodes, repetitions and fifty-move positions as draws, the transposition
// table probed and filled for the position after every move, and history
// credits for moves that raise the best value or cut off.
#pragma once

#include <cstdint>

#include "position/position.h"
#include "search/limits.h"
#include "search/lines.h"

namespace tchess {

// The value for the side to move after `mover`'s move; `alpha` < `beta`.
// `unrepeated`: the caller has just found the position no repetition.
int search(int mover, int depth, int alpha, int beta, pvlist& pv, bool unrepeated = false);

// `pv` becomes `child` with `m` appended; a full record drops its deepest
// move so that the moves nearest the root are kept.
void pvappend(pvlist& pv, const pvlist& child, const move& m);

// The root: iterative deepening with aspiration windows under `limits`;
// leaves its choice in bmove and returns its value. `maxdepth` counts its
// iterations.
//
// Stopped from outside (stopsearch) in the middle of an iteration, it plays
// the move of the last iteration its clock could have ended on, unless the
// cut iteration has given another move an exact value above what it showed
// of that one; reporting.end's line is then that of the move played.
//
// With no legal move for `side` (mate or stalemate) it searches nothing,
// reports nothing and leaves resigncounter alone: bmove is emptymove, whose
// from and to are -1 (see nomove), with score -10000 when mated and 0 when
// stalemated, and that score is returned. Front ends end the game rather
// than ask, so this is a guard, not a way to learn the result.
int firstlevel(int side);
int findbestmove(int side);
extern int maxdepth;
extern int timeleft;

} // namespace tchess
