#include "frontend/display.h"

#include <cstdio>
#include <cctype>
#include <cstring>

#include "engine/engine.h"
#include "frontend/settings.h"

namespace tchess {

void squaretext(int s, char* out) {
    out[0] = static_cast<char>('a' + s % 16);
    out[1] = static_cast<char>('1' + s / 16);
    out[2] = '\0';
}

namespace {

// A king castles on its own back rank, which names its colour even when
// the move is read away from its position (a line of play).
int castlingside(const move& m) {
    return (m.from >> 4) == 0 ? white : black;
}

// The king's squares say that it castles, as in standard chess.
bool standardcastle(const move& m) {
    return (m.from & 7) == 4 && (m.to - m.from == 2 || m.from - m.to == 2);
}

} // namespace

void setchess960(bool on) {
    theengine().options().chess960 = on;
}

bool chess960() {
    return theengine().options().chess960;
}

bool castlingtyped(const move& m, int from, int to) {
    return m.special == castling && m.from == from &&
           (m.to == to || castlerook[castlingside(m)][castlewing(m)] == to);
}

const move* castlingword(const movelist& legal, const char* word) {
    int wing;
    const char* rest;
    if (!std::strncmp(word, "O-O-O", 5) || !std::strncmp(word, "0-0-0", 5)) {
        wing = 1;
        rest = word + 5;
    } else if (!std::strncmp(word, "O-O", 3) || !std::strncmp(word, "0-0", 3)) {
        wing = 0;
        rest = word + 3;
    } else {
        return nullptr;
    }
    while (*rest == '+' || *rest == '#') rest++;
    if (*rest && !std::isspace(static_cast<unsigned char>(*rest))) return nullptr;
    for (int i = 0; i <= legal.last; i++)
        if (legal.moves[i].special == castling && castlewing(legal.moves[i]) == wing)
            return &legal.moves[i];
    return nullptr;
}

void movetext(const move& m, char* out, bool letter) {
    if (m.special == castling && (chess960() || !standardcastle(m))) {
        std::strcpy(out, castlewing(m) == 0 ? "O-O" : "O-O-O");
        return;
    }
    squaretext(m.from, out);
    squaretext(m.to, out + 2);
    if (letter && m.special > 1) {
        out[4] = " PNBRQK"[m.special];
        out[5] = '\0';
    }
}

void ucimovetext(const move& m, char* out) {
    squaretext(m.from, out);
    if (m.special == castling && chess960()) {
        squaretext(castlerook[castlingside(m)][castlewing(m)], out + 2);
        return;
    }
    squaretext(m.to, out + 2);
    if (m.special > 1) {
        out[4] = " pnbrqk"[m.special];
        out[5] = '\0';
    }
}

bool typedsquares(const char* word, int& from, int& to) {
    // A shorter word would put its terminator among the four characters.
    if (std::strlen(word) < 4) return false;
    const auto c = [word](int i) { return static_cast<unsigned char>(word[i]); };
    from = c(0) + 16 * c(1) - 881;
    to = c(2) + 16 * c(3) - 881;
    return true;
}

int typedpromotion(const char* word) {
    switch (word[4]) {
    case '\0':
    case '\n':
    case 'q':
    case 'Q':
    case '5':
        return queen;
    case 'r':
    case 'R':
    case '4':
        return rook;
    case 'b':
    case 'B':
    case '3':
        return bishop;
    case 'n':
    case 'N':
    case '2':
        return knight;
    default:
        return 0;
    }
}

void displayboard() {
    if (xboard != 0) return;
    constexpr const char* letters = " PNBRQKpnbrqk";
    const boardflags& f = board.flags;
    std::printf("Move No:%d\n", (f.ply + 1) / 2);
    std::printf("Trans Table = %d Board Hash = %ld\n", f.hashkey[0],
                static_cast<long>(f.hashkey[1]));
    std::printf("-----------------\n");
    for (int rank = 7; rank >= 0; rank--) {
        char line[18];
        for (int file = 0; file < 8; file++) {
            const square& q = board.squares[16 * rank + file];
            line[2 * file] = '|';
            line[2 * file + 1] = letters[q.color == black ? q.piece + 6 : q.piece];
        }
        line[16] = '|';
        line[17] = '\0';
        std::printf("%s\n-----------------\n", line);
    }
}

} // namespace tchess
