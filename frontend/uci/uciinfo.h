// The "info depth ... pv ..." lines of a search. The score is "cp V", or
// "mate N" in moves (negative when tchess is mated), N counted from a line
// that ends in mate on the board; a line cut short keeps the last length
// the board confirmed in this search. Every line names at least one move.
#pragma once

#include <cstdint>

#include "classic/search.h"

namespace tchess {

// A new search: no line shown, no mate length confirmed.
void freshinfo();

// One line for `pv` (from the side to move), or, with no line, for `only`;
// with a rank (1 the best) when several lines are searched; a value that
// is only a bound (a boundkind) says so, and the line is not taken for
// the last one shown.
void printinfo(int depth, int value, int64_t ms, int64_t n, const pvlist* pv, const move* only,
               int rank = 0, int bound = 0);

// The last best line shown in this search began with m.
bool shownfirst(const move& m);
// ... and at a count of `n` nodes: nothing has changed since.
bool shownlast(const move& m, int64_t n);

} // namespace tchess
