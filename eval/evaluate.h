// The static value of a position reached in the search, for the side to
// move. Its positional terms are added to both colours' `squarescore` in
// the header and stay there until the caller restores its saved header.
#pragma once

namespace tchess {

int evalmove(int side);
// The mating phase's term: the enemy king to the edge, the own king near it.
int matesearch(int side);

} // namespace tchess
