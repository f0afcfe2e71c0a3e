#include "frontend/uci/uciposition.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "frontend/display.h"
#include "frontend/input.h"
#include "frontend/setup.h"
#include "frontend/uci/ucistate.h"
#include "movegen/movegen.h"

namespace tchess {

namespace {

constexpr const char* startfen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The position of the last "position" command: its base text and how many
// of its moves stand on the board after the base's ply.
char basefen[linesize] = "";
bool havebase = false;
// The last position command's FEN was refused: no position stands for the
// front end's game until the next one is accepted.
bool refused = false;
int baseply = 0;
int applied = 0;

} // namespace

bool samemove(const move& a, const move& b) {
    return a.from == b.from && a.to == b.to && a.special == b.special;
}

bool findmove(int side, const token& t, move& out) {
    if (t.len != 4 && t.len != 5) return false;
    const char* w = t.at;
    if (w[0] < 'a' || w[0] > 'h' || w[1] < '1' || w[1] > '8' || w[2] < 'a' || w[2] > 'h' ||
        w[3] < '1' || w[3] > '8')
        return false;
    const int from = (w[0] - 'a') + 16 * (w[1] - '1');
    const int to = (w[2] - 'a') + 16 * (w[3] - '1');
    int promotion = 0;
    if (t.len == 5) {
        const char* at = std::strchr("nbrq", std::tolower(static_cast<unsigned char>(w[4])));
        if (!at || !w[4]) return false;
        promotion = knight + static_cast<int>(at - "nbrq");
    }
    movelist legal;
    genmoves(side, legal);
    // A king's step to a square it could also castle to is the step: in
    // Chess960 castling is written as the king taking its own rook.
    for (int i = 0; i <= legal.last; i++) {
        const move& m = legal.moves[i];
        if (m.from != from || m.to != to || m.special == castling) continue;
        if ((m.special > 1 ? m.special : 0) != promotion) continue;
        out = m;
        return true;
    }
    for (int i = 0; i <= legal.last; i++) {
        if (promotion || !castlingtyped(legal.moves[i], from, to)) continue;
        out = legal.moves[i];
        return true;
    }
    return false;
}

void position(const char* p) {
    token t;
    char fen[linesize];
    size_t fenlen = 0;
    refused = true; // until a base is set
    if (!nexttoken(p, t)) {
        infostring("position needs startpos or fen");
        return;
    }
    if (is(t, "startpos")) {
        std::snprintf(fen, sizeof fen, "%s", startfen);
        fenlen = std::strlen(fen);
        const char* q = p;
        if (nexttoken(q, t) && is(t, "moves")) p = q;
    } else if (is(t, "fen")) {
        fen[0] = '\0';
        bool toolong = false;
        for (;;) {
            const char* q = p;
            if (!nexttoken(q, t)) {
                p = q;
                break;
            }
            p = q;
            if (is(t, "moves")) break;
            if (fenlen + t.len + 2 >= sizeof fen) {
                toolong = true;
                continue;
            }
            if (fenlen) fen[fenlen++] = ' ';
            std::memcpy(fen + fenlen, t.at, t.len);
            fenlen += t.len;
            fen[fenlen] = '\0';
        }
        if (toolong || fenlen == 0) {
            infostring(toolong ? "bad fen: the text is too long" : "bad fen: no text");
            return;
        }
    } else {
        char text[linesize + 64];
        std::snprintf(text, sizeof text, "position needs startpos or fen, not %.*s",
                      static_cast<int>(t.len), t.at);
        infostring(text);
        return;
    }
    // p now stands before the moves, if any.

    // Does the new command only add moves to the position set now?
    bool extend = havebase && !std::strcmp(fen, basefen);
    const char* moves = p;
    if (extend) {
        const char* q = p;
        for (int i = 0; i < applied; i++) {
            char mt[6];
            ucimovetext(oldmoves[baseply + i], mt);
            if (!nexttoken(q, t) || !is(t, mt)) {
                extend = false;
                break;
            }
        }
        if (extend) moves = q;
    }
    if (!extend) {
        const char* error = nullptr;
        const int side = setupgame(fen, &error);
        if (!side) {
            char text[2 * linesize];
            std::snprintf(text, sizeof text, "bad fen %s: %s", fen, error ? error : "");
            infostring(text);
            return;
        }
        std::snprintf(basefen, sizeof basefen, "%s", fen);
        havebase = true;
        baseply = board.flags.ply;
        applied = 0;
        session.tomove = side;
    }

    refused = false;
    while (nexttoken(moves, t)) {
        move m;
        char text[linesize + 64];
        if (board.flags.ply >= maxgameply - 1) {
            infostring("the game is too long: the moves from here are not played");
            return;
        }
        if (!findmove(session.tomove, t, m)) {
            std::snprintf(text, sizeof text, "illegal move %.*s: the position is set before it",
                          static_cast<int>(t.len), t.at);
            infostring(text);
            return;
        }
        const int ply = board.flags.ply;
        oldmoves[ply] = m;
        flaglist[ply] = board.flags;
        playmove(session.tomove, m);
        session.tomove = opponent[session.tomove];
        applied++;
    }
}

bool positionset() {
    return havebase;
}

bool positionrefused() {
    return refused;
}

void freshposition() {
    newgame();
    board.flags.squarescore[white] = board.flags.squarescore[black] = 0;
    flaglist[0] = board.flags;
    havebase = false;
    refused = false;
    applied = 0;
    baseply = 0;
    session.tomove = white;
}

} // namespace tchess
