// The game at the console written as PGN: the seven tags (the computer
// named as "Tarnwick Chess", a person as "Player"), SetUp and FEN when it
// began from a position set up, and the moves from there in standard
// algebraic notation, lines of at most 80 characters. The result is the
// board's: mate or stalemate, "*" otherwise.
#pragma once

#include <string>

namespace tchess {

// false: savepgn writes nothing and says so. Nothing in the program clears
// it: the fuzz targets do, so that no input of theirs writes a file.
extern bool pgnwrites;

// Writes the game to `path`; an existing file only when `replace`. false
// with a sentence in `error` when it cannot; `moves` is the plies written.
bool savepgn(const char* path, bool replace, int side, std::string& error, int& moves);

} // namespace tchess
