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

// The same updates as a king move plus a rook move, without a capture: the
// keys take the king's and the rook's steps, the square score the king's
// step and the castling bonus (the rook's square values are not applied).
void playcastle(int side, const move& m) {
    boardflags& f = board.flags;
    square* sq = board.squares;
    const int kfrom = m.from, kto = m.to;
    const int rfrom = castlerook[side][castlewing(m)], rto = castlerookto(kfrom, castlewing(m));
    const int krow = keyrow(king, side), rrow = keyrow(rook, side);
    int32_t d[2];
    for (int j = 0; j < 2; j++) {
        const int32_t(&t)[16][128] = transtindex[j];
        d[j] = t[0][kfrom] - t[krow][kfrom] + t[krow][kto] - t[0][kto] + t[0][rfrom] -
               t[rrow][rfrom] + t[rrow][rto] - t[0][rto];
    }

    const square kingrecord = sq[kfrom], rookrecord = sq[rfrom];
    sq[kfrom] = emptysquare;
    sq[rfrom] = emptysquare;
    sq[kto] = kingrecord;
    sq[rto] = rookrecord;
    piecetable[side][kingrecord.index] = kto;
    piecetable[side][rookrecord.index] = rto;

    f.ply += 1;
    f.squarescore[side] += sv[side][king][kto] - sv[side][king][kfrom] + 20;
    f.epsquare = -1;
    f.kcastle[side] = 0;
    f.qcastle[side] = 0;
    f.hashkey[0] = inlined::normalise(f.hashkey[0] + d[0]);
    f.hashkey[1] = inlined::normalise(f.hashkey[1] + d[1]);
    if (f.ply < maxplies) flaglist[f.ply] = f;
}

void unplaycastle(int side, const move& m) {
    square* sq = board.squares;
    const int kfrom = m.from, kto = m.to;
    const int rfrom = castlerook[side][castlewing(m)], rto = castlerookto(kfrom, castlewing(m));
    const square kingrecord = sq[kto], rookrecord = sq[rto];
    sq[kto] = emptysquare;
    sq[rto] = emptysquare;
    sq[kfrom] = kingrecord;
    sq[rfrom] = rookrecord;
    piecetable[side][kingrecord.index] = kfrom;
    piecetable[side][rookrecord.index] = rfrom;
}

} // namespace tchess
