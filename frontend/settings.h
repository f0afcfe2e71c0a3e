// The settings of a run: set at start-up and by the command-line options,
// changed later by the commands of the interpreter.
#pragma once

#include <cstdint>

#include "classic/squaretable.h" // compplayer
#include "search/limits.h"    // notimelimit
#include "classic/search.h"    // maxdepth

namespace tchess {

// The depth a search without time limit stops after; the root search
// counts its iterations in maxdepth (search.h).
extern int depthsetting;
extern int maxtime; // seconds for one computer move
extern int dispboard;
extern int disppv;
extern int xboard;    // non-zero once the front end has said "xboard"
extern int compboth;  // the computer plays both colours
extern int humanboth; // the interpreter supplies both colours

// xboard mode: thinking lines are printed between "post" and "nopost".
extern int postmode;
// Non-zero after "st": "time" then leaves maxtime alone, until "level",
// "sd" or "new".
extern int fixedtime;
// The engine's clock in centiseconds from the last "time" of this game;
// -1 when none has come.
extern int clockcs;
// From "level MPS BASE INC": the moves of each control (0: the whole game)
// and the increment in ms.
extern int levelmoves;
extern int levelincms;
// The base of each control in ms, from the same "level". Until a "time"
// comes in a game the strong style keeps its own clock from it: it starts
// at the base, gains the increment (and a new base at each control) and
// loses the engine's own thinking on every move (eboard and Knights send
// "level" and never "time").
extern int levelbasems;
extern int64_t ownclockms;
// Non-zero in analysis mode: the position is searched, nothing is played.
extern int analyzing;

extern "C" void catch_sigint(int sig);

// Before the first command: unbuffered streams, the interrupt handler, the
// banner, the settings' start-up values and the command-line options.
void startup(int argc, char** argv);
// The options alone, applied to the current settings.
void readoptions(int argc, char** argv);

} // namespace tchess
