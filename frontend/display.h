// The board diagram and the coordinate notation of squares and moves.
#pragma once

#include "position/position.h"

namespace tchess {

// The 19-line diagram; nothing at all in xboard mode.
void displayboard();

// "e4": writes two characters and a terminator.
void squaretext(int s, char* out);
// "e7e8" and, with `letter`, the promotion piece in upper case ("e7e8Q").
// Castling is "e1g1" in standard chess, and "O-O" or "O-O-O" in Chess960
// or wherever the king's squares would not say it castles: out needs room
// for six characters.
void movetext(const move& m, char* out, bool letter);
// The UCI text: promotion in lower case, castling as the king taking its
// own rook ("e1h1") under Chess960.
void ucimovetext(const move& m, char* out);

// Chess960 notation on or off (UCI_Chess960, xboard's fischerandom); the
// rules themselves follow the position whichever it is.
void setchess960(bool on);
bool chess960();
// Whether typed squares name the castling move `m`: the king's own two, or
// the king onto its own rook as Chess960 writes it.
bool castlingtyped(const move& m, int from, int to);
// The castling move of the legal list that "O-O", "0-0", "O-O-O" or "0-0-0"
// names (a check sign after it is allowed), or nullptr.
const move* castlingword(const movelist& legal, const char* word);
// The squares typed as the first four characters of a word, by the rule
// from = c0 + 16 * c1 - 881; false for a word of fewer than four characters.
bool typedsquares(const char* word, int& from, int& to);
// The piece a typed promotion asks for: the fifth character q, r, b or n
// (either case) or the digit 5, 4, 3 or 2; a queen when the word has only
// four. 0 when that character names no piece a pawn becomes.
int typedpromotion(const char* word);

} // namespace tchess
