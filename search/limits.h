// Every way a search can end, and how it is heard from. The engine
// (engine/engine.h) sets `limits` and `reporting` before each search; the
// search reads nothing else of whoever drives it. With no hook installed
// and no limit beyond seconds and depth, a search visits exactly the nodes
// it always did.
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

// How a search is heard from; any hook may be left out.
struct reporter {
    // Called every few thousand evaluations and between root moves while a
    // search runs; it may read input and set stopsearch.
    void (*poll)() = nullptr;
    // Each finished iteration (each line of it, when several are searched).
    void (*iteration)(const iterationinfo&) = nullptr;
    // A line the strong search found inside an iteration it has not
    // finished, shown at once: a mate for the side to move, or the bound
    // its window failed on (info.bound).
    void (*line)(const iterationinfo&) = nullptr;
    // The end of the search.
    void (*end)(const searchend&) = nullptr;
};
// The hooks of the search under way, set by the engine for that search.
extern reporter reporting;

// Positions evaluated by the search under way (both styles count here).
extern int64_t nodes;

// The search looks at its limits and input when `nodes` reaches nextpoll.
constexpr int64_t pollinterval = 4096;
extern int64_t nextpoll;
// nextpoll set a poll interval on, or at the node bound when nearer.
void armpoll();
// Marks the start of a search for searchms().
void startclock();

// Hopeless searches running (see searchend), the count both styles keep
// for resigning.
extern int resigncounter;
// A search whose value is at or below this is hopeless.
constexpr int hopelessvalue = -800;

// The end of every search of either style: counts it in resigncounter and
// tells reporting.end, with `pv` the line of the move played.
void endsearch(int depth, int searched, int value, const pvlist* pv);

// The value of a position where `side` has no legal move: `matedvalue`,
// the style's value of being checkmated, when its king is attacked; 0, a
// stalemate, when it is not.
int nomovevalue(int side, int matedvalue);

// Milliseconds since the current search began.
int64_t searchms();

// The limits' check, made by the search at its polling points.
void pollsearch();

// Nothing of the last search left: the default limits, no stop request,
// no positions counted, the poll at its first interval and no progress
// shown. The engine calls it before every search (and sets the hooks); a search that
// stopped on a node limit or a stop request would otherwise end the next
// one at once.
void freshlimits();

} // namespace tchess
