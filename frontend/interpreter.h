// The only reader of standard input: reads lines until it has a legal move
// for the side to move or a flow command for the game loop, and carries out
// every other command on the spot. One table serves the console and the
// xboard engine protocol.
#pragma once

#include "position/position.h"

namespace tchess {

// Flow codes, handed back in the `from` field of an otherwise empty move.
constexpr int flowgo = -2;     // the computer takes the side to move
constexpr int flowself = -3;   // the interpreter supplies both colours
constexpr int flowback = -4;   // take back one ply
constexpr int flownew = -5;    // a new game has been set up
constexpr int flowremove = -6; // take back two plies, modes unchanged
constexpr int flowquit = -7;   // "quit" or the end of input: the program ends

// Set by the game loop while a finished game waits for a take-back or a
// new game; moves are refused then.
extern bool gameover;

move playermove(int side);

// The number a "%d" conversion would read at the start of `text`; false
// when there is none. Values beyond the int range are clamped.
bool scanint(const char* text, int& out);

} // namespace tchess
