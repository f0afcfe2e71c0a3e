// Checks on the one global position shared by the position and move
// generation tests: a snapshot of everything a move touches, the keys by
// their definition worked out here rather than by the engine, the facts
// that must hold after any move, and moves built from coordinate text.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "frontend/display.h"
#include "movetext.h"
#include "position/position.h"

namespace tchess::testing {

// Squares, piece lists, pawn counts and header: what making and taking back
// a move must restore. flaglist is left out, since trying a move writes the
// record of the ply above and nothing restores it.
struct snapshot {
    square squares[128];
    int32_t table[3][16];
    int32_t pawns[3][8];
    boardflags flags;

    static snapshot take() {
        snapshot s;
        std::memcpy(s.squares, board.squares, sizeof s.squares);
        std::memcpy(s.table, piecetable, sizeof s.table);
        std::memcpy(s.pawns, pawnfield, sizeof s.pawns);
        s.flags = board.flags;
        return s;
    }
};

inline std::string sqname(int s) {
    if (s < 0 || s > 127 || (s & 0x88)) return std::to_string(s);
    char t[3];
    squaretext(s, t);
    return t;
}

inline std::string movename(const move& m) {
    char t[8];
    movetext(m, t, true);
    return t;
}

inline bool sameflags(const boardflags& a, const boardflags& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Names every field that differs, so a failure says what was not restored.
inline ::testing::AssertionResult same(const snapshot& a, const snapshot& b) {
    std::ostringstream out;
    for (int s = 0; s < 128; s++) {
        const square &x = a.squares[s], &y = b.squares[s];
        if (x.piece != y.piece || x.index != y.index || x.color != y.color)
            out << " square " << sqname(s) << " {" << x.piece << "," << x.index << "," << x.color
                << "} vs {" << y.piece << "," << y.index << "," << y.color << "};";
    }
    for (int c = 0; c < 3; c++)
        for (int i = 0; i < 16; i++)
            if (a.table[c][i] != b.table[c][i])
                out << " piecetable[" << c << "][" << i << "] " << a.table[c][i] << " vs "
                    << b.table[c][i] << ";";
    for (int c = 0; c < 3; c++)
        for (int f = 0; f < 8; f++)
            if (a.pawns[c][f] != b.pawns[c][f])
                out << " pawnfield[" << c << "][" << f << "] " << a.pawns[c][f] << " vs "
                    << b.pawns[c][f] << ";";
    const int32_t* x = &a.flags.kcastle[0];
    const int32_t* y = &b.flags.kcastle[0];
    for (int i = 0; i < 17; i++)
        if (x[i] != y[i]) out << " header[" << i << "] " << x[i] << " vs " << y[i] << ";";
    const std::string diff = out.str();
    if (diff.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diff;
}

// Key j is the sum over the 64 squares of the key table's entry for what
// stands there (row 0 for an empty square), reduced mod 2,000,000.
inline void sumkeys(int32_t key[2]) {
    for (int j = 0; j < 2; j++) {
        long sum = 0;
        for (int s = 0; s < 128; s++) {
            if (s & 0x88) continue;
            const square& q = board.squares[s];
            const int row = q.piece == 0 ? 0 : q.color == white ? q.piece : q.piece + 6;
            sum += transtindex[j][row][s];
        }
        key[j] = static_cast<int32_t>(sum % 2000000);
    }
}

// What must hold after any move: keys by the sum definition and in range,
// material as the sum of piece values less 40, pawn counts as on the board,
// piece lists and squares naming each other, empty off-board records, and
// the new header recorded for its ply (once a move has been made).
inline ::testing::AssertionResult consistent(bool moved = true) {
    std::ostringstream out;
    const boardflags& f = board.flags;
    int32_t key[2];
    sumkeys(key);
    for (int j = 0; j < 2; j++) {
        if (f.hashkey[j] != key[j])
            out << " hashkey[" << j << "] " << f.hashkey[j] << ", sum " << key[j] << ";";
        if (f.hashkey[j] < 0 || f.hashkey[j] > 1999999)
            out << " hashkey[" << j << "] out of range;";
    }
    int material[3] = {0, -40, -40}, pawns[3][8] = {};
    for (int s = 0; s < 128; s++) {
        const square& q = board.squares[s];
        if (s & 0x88) {
            if (q.piece != 0 || q.index != -1 || q.color != 0)
                out << " off-board record " << s << " not empty;";
            continue;
        }
        if (q.piece == 0) {
            if (q.index != -1 || q.color != 0) out << " empty " << sqname(s) << " not {0,-1,0};";
            continue;
        }
        if (q.color < 1 || q.color > 2 || q.index < 0 || q.index > 15 ||
            piecetable[q.color][q.index] != s) {
            out << " " << sqname(s) << " not named by its piece list entry;";
            continue;
        }
        if (q.piece != king) material[q.color] += piecevalue[q.piece];
        if (q.piece == pawn) pawns[q.color][s & 7]++;
    }
    for (int c = 1; c <= 2; c++) {
        for (int i = 0; i < 16; i++) {
            const int s = piecetable[c][i];
            if (s < 0) continue;
            if (s > 127 || (s & 0x88) || board.squares[s].color != c || board.squares[s].index != i)
                out << " piecetable[" << c << "][" << i << "] = " << s << " names another square;";
        }
        if (piecetable[c][0] < 0 || board.squares[piecetable[c][0]].piece != king)
            out << " entry 0 of colour " << c << " is not the king;";
        if (f.material[c] != material[c])
            out << " material[" << c << "] " << f.material[c] << ", pieces " << material[c] << ";";
        for (int file = 0; file < 8; file++)
            if (pawnfield[c][file] != pawns[c][file])
                out << " pawnfield[" << c << "][" << file << "] " << pawnfield[c][file]
                    << ", board " << pawns[c][file] << ";";
    }
    if (moved && f.ply >= 0 && f.ply < maxplies && !sameflags(flaglist[f.ply], f))
        out << " flaglist[ply] is not the header;";
    const std::string diff = out.str();
    if (diff.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diff;
}

// The move of the piece on the first square of coordinate text ("e2e4",
// "b7a8q"), filled in as the generators fill it: the victim from the target
// square, en passant for a pawn moving diagonally onto an empty square,
// castling for a king moving two files or onto its own rook ("f1h1").
inline move parsemove(const std::string& text) {
    const int from = squareat(text.c_str()), to = squareat(text.c_str() + 2);
    const square& p = board.squares[from];
    const square& t = board.squares[to];
    if (p.piece == king && t.piece == rook && t.color == p.color) {
        const int wing = to > from ? 0 : 1;
        return {king, p.index, from, castlekingto(from, wing), 0, -1, castling, 0};
    }
    if (p.piece == king && (to - from == 2 || from - to == 2))
        return {king, p.index, from, to, 0, -1, castling, 0};
    move m{p.piece, p.index, from, to, t.piece, t.index, 0, 0};
    if (p.piece == pawn && t.piece == 0 && ((from ^ to) & 7) != 0) {
        const square& e = board.squares[to - forward(p.color)];
        m.captured = e.piece;
        m.capindex = e.index;
        m.special = -1;
    }
    if (text.size() > 4) {
        const char* letters = "  nbrq";
        m.special = static_cast<int>(std::strchr(letters + 2, text[4]) - letters);
    }
    return m;
}

} // namespace tchess::testing
