#include "search/repetition.h"

#include <cstdio>

#include "movegen/attack.h"
#include "movegen/movegen.h"
#include "position/position.h"

namespace tchess {

int repetition() {
    const boardflags& f = board.flags;
    if (f.irrevply > f.ply) return -1;
    int n = 0;
    for (int i = f.ply; i >= f.irrevply; i -= 2)
        if (flaglist[i].hashkey[0] == f.hashkey[0]) n++;
    return n > 2 ? 3 : n - 1;
}

int evalgame(int mover) {
    const int c = opponent[mover];
    movelist ml;
    genmoves(c, ml);
    if (ml.last < 0) return incheck(c, piecetable[c][0]) ? 1 : 3;
    if (board.flags.ply - board.flags.irrevply > 99 || repetition() > 2) {
        std::printf("Claim a draw!\n");
        std::printf("draw\n");
        return 3;
    }
    return 4;
}

} // namespace tchess
