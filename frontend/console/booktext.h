// The book at the console and over xboard: the computer's move taken from
// it, with the line that says so, and the "bk" listing of the book's moves
// for the position (lines that begin with a blank, then an empty line, as
// the protocol has it).
#pragma once

#include "position/position.h"

namespace tchess {

// A book move for `side` into `m` when the strong style plays with a book
// that has one; it prints "book move e2e4, weight W of T" at the console,
// and in xboard mode after "post" the protocol's book line
// "0 0 0 0 (book e2e4 37%)". A book that fails to open is told once.
bool bookturn(int side, move& m);

// "bk".
void booklisting(int side);

} // namespace tchess
