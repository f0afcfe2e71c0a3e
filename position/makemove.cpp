#include "position/makemove.h"

namespace tchess {

// The bodies live in makemove.h so that the hot callers can inline them;
// these are the same routines for everyone else.
void playmove(int side, move m) {
    inlined::playmove(side, m);
}

void unplaymove(int side, move m) {
    inlined::unplaymove(side, m);
}

} // namespace tchess
