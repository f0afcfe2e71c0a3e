// The "go" command and what is heard while its search runs. Every go
// searches the position last set and ends in exactly one "bestmove", held
// back under "go infinite" and "go ponder" until "stop" or "ponderhit" (or
// any command but isready, debug and register, which release it first).
// The search polls the input: "isready", "stop", "ponderhit", "quit" and
// "debug" are carried out at once, however many lines wait before them
// for the end of the search; after a "stop" or a "quit" nothing more is,
// so the bestmove comes before the answers to what follows them. At the
// end of input the search moves at once. A depth, node or mate limit
// below 1 is taken as 1, with an "info string" that says so; a value that
// is no whole number is read in decimal notation or left out, and told.
// The time and node limits hold from the end of the first iteration, which
// every search finishes; from then on a node limit is met exactly.
#pragma once

namespace tchess {

// The rest of a "go" line; returns when the search is over.
void go(const char* p);

// A bestmove is held back for "stop" or "ponderhit".
bool holdingbestmove();

// Prints the held bestmove, if any.
void releasebestmove();

// "debug", "debug on", "debug off".
void debugcommand(const char* p);

} // namespace tchess
