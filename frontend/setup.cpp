#include "frontend/setup.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "classic/squaretable.h"
#include "movegen/attack.h"
#include "position/position.h"
#include "engine/engine.h"

namespace tchess {

int firstply = 0;
bool gameover = false;

namespace {
char startfen[400] = "";

// The text as given, with the fields it may leave out filled in as the
// loader reads them.
void keepfen(const char* fen) {
    char fields[6][64] = {"", "", "-", "-", "0", "1"};
    const int got = std::sscanf(fen, "%63s %63s %63s %63s %63s %63s", fields[0], fields[1],
                                fields[2], fields[3], fields[4], fields[5]);
    if (got < 2) {
        startfen[0] = '\0';
        return;
    }
    std::snprintf(startfen, sizeof startfen, "%s %s %s %s %s %s", fields[0], fields[1], fields[2],
                  fields[3], fields[4], fields[5]);
}
} // namespace

const char* firstfen() {
    return startfen;
}

int setupgame(const char* fen, const char** error) {
    const int side = theengine().position(fen, error);
    if (side == 0) return 0;
    keepfen(fen);
    firstply = board.flags.ply;
    gameover = false;
    return side;
}

int newgame() {
    theengine().newgame();
    initboard();
    initsquaretable();
    initattacktab();
    board.flags.ply = 0;
    flaglist[0].ply = 0;
    firstply = 0;
    startfen[0] = '\0';
    gameover = false;
    return white;
}

namespace {

// Index in editboard::squares of a square named like "e4"; -1 otherwise.
int squareat(const char* name) {
    if (name[0] < 'a' || name[0] > 'h' || name[1] < '1' || name[1] > '8') return -1;
    return 8 * ('8' - name[1]) + (name[0] - 'a');
}

} // namespace

void editstart(editboard& e) {
    for (int r = 7; r >= 0; r--)
        for (int f = 0; f < 8; f++) {
            const square& q = board.squares[16 * r + f];
            const char letter = " PNBRQK"[q.piece];
            e.squares[8 * (7 - r) + f] =
                q.color == black ? static_cast<char>(std::tolower(letter)) : letter;
        }
    e.color = white;
}

bool editword(editboard& e, const char* word) {
    if (!std::strcmp(word, "#")) {
        std::memset(e.squares, ' ', sizeof e.squares);
        return true;
    }
    if (!std::strcmp(word, "c")) {
        e.color = opponent[e.color];
        return true;
    }
    if (std::strlen(word) != 3) return false;
    const int at = squareat(word + 1);
    if (at < 0) return false;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    if (letter == 'X') {
        e.squares[at] = ' ';
        return true;
    }
    if (!std::strchr("PNBRQK", letter)) return false;
    e.squares[at] = e.color == black ? static_cast<char>(std::tolower(letter)) : letter;
    return true;
}

void editfen(const editboard& e, int side, char* fen, int size) {
    char text[128];
    int n = 0;
    for (int r = 0; r < 8; r++) {
        int empty = 0;
        for (int f = 0; f < 8; f++) {
            const char c = e.squares[8 * r + f];
            if (c == ' ') {
                empty++;
                continue;
            }
            if (empty) text[n++] = static_cast<char>('0' + empty);
            empty = 0;
            text[n++] = c;
        }
        if (empty) text[n++] = static_cast<char>('0' + empty);
        if (r < 7) text[n++] = '/';
    }
    text[n] = '\0';
    const auto at = [&e](const char* name) { return e.squares[squareat(name)]; };
    char rights[5];
    int k = 0;
    if (at("e1") == 'K' && at("h1") == 'R') rights[k++] = 'K';
    if (at("e1") == 'K' && at("a1") == 'R') rights[k++] = 'Q';
    if (at("e8") == 'k' && at("h8") == 'r') rights[k++] = 'k';
    if (at("e8") == 'k' && at("a8") == 'r') rights[k++] = 'q';
    if (k == 0) rights[k++] = '-';
    rights[k] = '\0';
    std::snprintf(fen, static_cast<size_t>(size), "%s %c %s - 0 1", text, side == black ? 'b' : 'w',
                  rights);
}

} // namespace tchess
