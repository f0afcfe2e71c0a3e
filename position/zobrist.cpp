#include "position/zobrist.h"

namespace tchess {

uint64_t zobristkey(int side) {
    uint64_t k = zobrist::flagkey(board.flags);
    if (side == black) k ^= zobrist::keys.blacktomove;
    for (int s = 0; s < 128; s++) {
        if (!onboard(s)) continue;
        const square& q = board.squares[s];
        if (q.piece) k ^= zobrist::keys.piece[keyrow(q.piece, q.color)][s];
    }
    return k;
}

} // namespace tchess
