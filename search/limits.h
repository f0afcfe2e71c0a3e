// Every way a search can end, and how it is heard from. The front end fills
// `limits` before each search and installs the hooks once; the search reads
// nothing else of whoever drives it. With no hook installed and no limit
// beyond seconds and depth, a search visits exactly the nodes it always did.
#pragma once

#include <cstdint>

#include "position/position.h"

namespace tchess {

constexpr int notimelimit = 33554432; // 2^25 seconds: no practical limit

struct searchlimits {
    int32_t seconds = notimelimit; // whole seconds a move, looked at between root moves
    int32_t depth = 4;             // the last iteration when `seconds` sets no limit
    int64_t softms = 0;            // no new iteration once this is spent (0: none)
    int64_t hardms = 0;            // the search is stopped when this is spent (0: none)
    int64_t nodes = 0;             // ... or when it has evaluated this many (0: none)
    int32_t mate = 0;              // Strong: a mate in this many moves or fewer ends it (0: none)
};
extern searchlimits limits;

// Non-zero: the search unwinds at once and the best move of the finished
// root moves stands. Set by the limits, by the poll hook, or by anyone.
extern volatile int stopsearch;

// Every search stops once it has evaluated this many positions, whatever
// the front end's limits say (0: no bound). Nothing in the program sets it:
// the fuzz targets keep a whole session of searches fast with it.
extern int64_t nodecap;

// Called every few thousand evaluations and between root moves while a
// search runs; it may read input and set stopsearch.
extern void (*searchpoll)();

struct pvlist;

// One finished iteration: the fields of Classic's thinking line and the time
// in milliseconds.
struct iterationinfo {
    int32_t depth;
    int32_t value;
    int32_t seconds; // whole seconds, as Classic's clock measures them
    int64_t ms;
    int64_t nodes;
    const pvlist* pv; // the root move at pv->count, the deepest at 1
    int32_t multipv = 0; // the line's rank, 1 the best, when several are searched; else 0
    int32_t bound = 0;   // a line of an unfinished iteration: 0 exact, else a boundkind
};
// The value of a line shown while the root's window is widened.
enum boundkind : int32_t { upperbound = 1, lowerbound = 2 };

// The end of one search.
struct searchend {
    int32_t depth;    // the iteration count when the deepening ended
    int32_t searched; // root moves searched in the last iteration
    int32_t value;
    int32_t hopeless; // the value was at or below the resignation threshold
    int32_t resigns;  // ... for the third time running
    int32_t stopped;  // ended by stopsearch rather than by its own rules
    const pvlist* pv; // the line of the move played; valid during the report
};

// Where a running search is, for what a front end shows between its
// iterations. The strong search keeps it up (depth when an iteration
// begins, the root move as it is tried, seldepth before each report);
// Classic leaves it alone. Reading it changes nothing.
struct searchprogress {
    int32_t depth = 0;         // the iteration under way
    int32_t seldepth = 0;      // the deepest ply of the last finished iteration
    int32_t rootmoves = 0;     // legal moves at the root
    int32_t currentnumber = 0; // the root move being searched, from 1 (0: none yet)
    move current;
};
extern searchprogress progress;

extern void (*reportiteration)(const iterationinfo&);
// A line the strong search found inside an iteration it has not finished,
// shown at once: a mate for the side to move, or the bound its window
// failed on (info.bound). No front end needs it.
extern void (*reportline)(const iterationinfo&);
extern void (*reportend)(const searchend&);

// Milliseconds since the current search began.
int64_t searchms();

// The limits' check, made by the search at its polling points.
void pollsearch();

// Nothing of the last search left: the default limits, no stop request,
// the poll at its first interval and no progress shown. Every front end
// calls it before it sets the limits of a search; a search that stopped on
// a node limit or a stop request would otherwise end the next one at once.
void freshlimits();

} // namespace tchess
