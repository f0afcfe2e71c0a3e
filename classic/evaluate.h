// The static value of a position reached in the search, for the side to
// move. Its positional terms are added to both colours' `squarescore` in
// the header and stay there until the caller restores its saved header.
#pragma once

namespace tchess {

int evalmove(int side);
// evalmove of a position its caller has just found to be no repetition
// (repetition() at most 0): the same value and the same terms added,
// without counting the repetitions again.
int evalunrepeated(int side);
// The mating phase's term: the enemy king to the edge, the own king near it.
int matesearch(int side);

} // namespace tchess
