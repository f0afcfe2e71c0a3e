#include "frontend/san.h"

#include "frontend/display.h"
#include "movegen/attack.h"
#include "movegen/movegen.h"

namespace tchess {

void santext(int side, const move& m, char* out) {
    int n = 0;
    const int type = board.squares[m.from].piece;
    if (m.special == castling) {
        const char* castle = castlewing(m) == 0 ? "O-O" : "O-O-O";
        while (*castle) out[n++] = *castle++;
    } else {
        const bool capture = board.squares[m.to].piece != 0 || m.special == -1;
        char sq[3];
        if (type == pawn) {
            if (capture) out[n++] = static_cast<char>('a' + m.from % 16);
        } else {
            out[n++] = " PNBRQK"[type];
            // Another piece of the kind that can go there names its file,
            // or its rank, or both.
            movelist legal;
            genmoves(side, legal);
            bool other = false, samefile = false, samerank = false;
            for (int i = 0; i <= legal.last; i++) {
                const move& o = legal.moves[i];
                if (o.to != m.to || o.from == m.from || board.squares[o.from].piece != type)
                    continue;
                other = true;
                samefile = samefile || o.from % 16 == m.from % 16;
                samerank = samerank || o.from / 16 == m.from / 16;
            }
            if (other && (!samefile || samerank))
                out[n++] = static_cast<char>('a' + m.from % 16);
            if (other && samefile) out[n++] = static_cast<char>('1' + m.from / 16);
        }
        if (capture) out[n++] = 'x';
        squaretext(m.to, sq);
        out[n++] = sq[0];
        out[n++] = sq[1];
        if (m.special >= knight && m.special <= queen) {
            out[n++] = '=';
            out[n++] = " PNBRQK"[m.special];
        }
    }
    const boardflags saved = board.flags;
    playmove(side, m);
    const int them = opponent[side];
    if (incheck(them, piecetable[them][0])) {
        movelist replies;
        genmoves(them, replies);
        out[n++] = replies.last < 0 ? '#' : '+';
    }
    unplaymove(side, m);
    board.flags = saved;
    out[n] = '\0';
}

} // namespace tchess
