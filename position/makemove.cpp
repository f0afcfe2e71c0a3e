#include "position/position.h"

namespace tchess {

namespace {

constexpr int forkbonus[3] = {0, 10, 50};

inline void keysub(boardflags& f, int row, int s) {
    f.hashkey[0] -= transtindex[0][row][s];
    f.hashkey[1] -= transtindex[1][row][s];
}
inline void keyadd(boardflags& f, int row, int s) {
    f.hashkey[0] += transtindex[0][row][s];
    f.hashkey[1] += transtindex[1][row][s];
}
inline int32_t normalise(int32_t key) {
    while (key < 0) key += keyrange;
    return key % keyrange;
}

} // namespace

void playmove(int side, move m) {
    const int opp = opponent[side];
    boardflags& f = board.flags;
    square* sq = board.squares;
    const int row = keyrow(m.piece, side);

    const int p = ++f.ply;
    f.material[opp] -= piecevalue[sq[m.to].piece];
    sq[m.to] = sq[m.from];
    sq[m.from] = emptysquare;
    f.squarescore[side] += sv[side][m.piece][m.to] - sv[side][m.piece][m.from];

    keysub(f, row, m.from);
    keyadd(f, 0, m.from);
    keyadd(f, row, m.to);

    if (m.captured > 0 && m.special != -1) {
        keysub(f, keyrow(m.captured, opp), m.to);
        f.squarescore[opp] -= sv[opp][m.captured][m.to];
    } else {
        keysub(f, 0, m.to);
    }

    if (m.captured > 0) {
        piecetable[opp][m.capindex] = -1;
        if (m.captured == pawn) pawnfield[opp][m.to & 7] -= 1;
        if (m.piece == pawn) {
            pawnfield[side][m.to & 7] += 1;
            pawnfield[side][m.from & 7] -= 1;
        }
    }
    piecetable[side][m.index] = m.to;

    if (m.special == -1) {
        // The taken pawn stands on the square of the double step, which
        // epsquare still names until it is cleared below.
        const int e = f.epsquare;
        sq[e] = emptysquare;
        f.material[opp] -= 100;
        f.squarescore[opp] -= sv[opp][pawn][e];
        keysub(f, keyrow(pawn, opp), e);
        keyadd(f, 0, e);
    }
    f.epsquare = -1;

    switch (m.piece) {
    case king:
        if (m.to - m.from == 2 || m.from - m.to == 2) {
            const int rfrom = m.to > m.from ? m.to + 1 : m.to - 2;
            const int rto = m.to > m.from ? m.from + 1 : m.from - 1;
            sq[rto] = sq[rfrom];
            sq[rfrom] = emptysquare;
            piecetable[side][sq[rto].index] = rto;
            const int rrow = keyrow(rook, side);
            keysub(f, rrow, rfrom);
            keyadd(f, 0, rfrom);
            keysub(f, 0, rto);
            keyadd(f, rrow, rto);
            f.squarescore[side] += 20;
        }
        f.kcastle[side] = 0;
        f.qcastle[side] = 0;
        break;
    case pawn: {
        if (m.special > 0) {
            sq[m.to].piece = m.special;
            pawnfield[side][m.to & 7] -= 1;
            f.material[side] += piecevalue[m.special] - 100;
            keysub(f, keyrow(pawn, side), m.to);
            keyadd(f, keyrow(m.special, side), m.to);
        }
        if (m.to - m.from == 32 || m.from - m.to == 32) f.epsquare = m.to;
        int count = 0;
        const int ahead = m.to + forward(side);
        for (int s = ahead - 1; s <= ahead + 1; s += 2)
            if (onboard(s) && sq[s].color == opp && sq[s].piece > pawn) count++;
        f.squarescore[side] += forkbonus[count];
        f.irrevply = p;
        break;
    }
    case rook:
        if ((m.from & 7) == 0) f.qcastle[side] = 0;
        if ((m.from & 7) == 7) f.kcastle[side] = 0;
        break;
    default:
        break;
    }

    if (m.captured != 0) {
        f.irrevply = p;
        switch (m.to) {
        case 112: f.qcastle[black] = 0; break;
        case 119: f.kcastle[black] = 0; break;
        case 0: f.qcastle[white] = 0; break;
        case 7: f.kcastle[white] = 0; break;
        default: break;
        }
    }

    f.hashkey[0] = normalise(f.hashkey[0]);
    f.hashkey[1] = normalise(f.hashkey[1]);
    // The search stops a line at the last usable ply, so this never refuses
    // in play; it only keeps a stray caller from writing past the record.
    if (p < maxplies) flaglist[p] = f;
}

void unplaymove(int side, move m) {
    const int opp = opponent[side];
    square* sq = board.squares;

    piecetable[side][m.index] = m.from;
    sq[m.from] = sq[m.to];
    sq[m.to] = emptysquare;

    if (m.captured > 0) {
        piecetable[opp][m.capindex] = m.to;
        sq[m.to] = {m.captured, m.capindex, opp};
        if (m.captured == pawn) pawnfield[opp][m.to & 7] += 1;
        if (m.piece == pawn) {
            pawnfield[side][m.to & 7] -= 1;
            pawnfield[side][m.from & 7] += 1;
        }
    }

    if (m.piece == king && (m.to - m.from == 2 || m.from - m.to == 2)) {
        const int rnow = m.to > m.from ? m.to - 1 : m.to + 1;
        const int rhome = m.to > m.from ? m.to + 1 : m.to - 2;
        sq[rhome] = sq[rnow];
        sq[rnow] = emptysquare;
        piecetable[side][sq[rhome].index] = rhome;
    }

    if (m.piece == pawn) {
        if (m.special > 0) {
            sq[m.from].piece = pawn;
            pawnfield[side][m.to & 7] += 1;
        } else if (m.special == -1) {
            const int e = m.to - forward(side);
            sq[e] = {pawn, m.capindex, opp};
            sq[m.to] = emptysquare;
            piecetable[opp][m.capindex] = e;
        }
    }
}

} // namespace tchess
