// The only reader of standard input between searches: reads lines until it
// has a legal move for the side to move or a flow code for the game loop,
// and carries out every other command on the spot. One table serves the
// console and the xboard engine protocol; a command is one entry in it.
#pragma once

#include "position/position.h"

namespace tchess {

// Flow codes, handed back in the `from` field of an otherwise empty move.
constexpr int flownone = -1;   // nothing to do: the game loop decides again
constexpr int flowgo = -2;     // the computer takes the side to move
constexpr int flowself = -3;   // the interpreter supplies both colours
constexpr int flowback = -4;   // take back one ply
constexpr int flownew = -5;    // a new game has been set up
constexpr int flowremove = -6; // take back two plies, modes unchanged
constexpr int flowquit = -7;   // "quit" or the end of input: the program ends
constexpr int flowsetup = -8;  // the game now starts from a position set up
constexpr int flowexit = -9;   // analysis ends

// Reads until a move or a flow code; with `maxlines` > 0, returns flownone
// once that many lines have been carried out without either.
move playermove(int side, int maxlines = 0);

// Carries out one line that is a command needing no position (the replies
// to `post`, `time`, `ping`, ...) and returns its flow code or 0; the
// search's poll uses it for the commands it carries out while thinking.
int carryout(const char* line);

} // namespace tchess
