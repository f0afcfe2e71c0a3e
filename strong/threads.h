// The strong search on several threads ("lazy SMP"). With n threads, n - 1
// helpers search the root the main search searches, each on its own board
// (position/perthread.h) and its own searcher, at depths of their own;
// they share only the transposition table, and stop when the main search
// stops them. The main search alone keeps the clock, reads input, reports
// and plays its own best move: what the helpers give it is what they leave
// in the table. Helpers are started by setthreads, wait between searches
// without spinning, and are stopped and joined by setthreads(1) or when
// the program ends. A build without threads has one thread only.
//
// All of it is called from the main search's thread, never while a search
// runs except starthelpers, stophelpers and helpernodes, which the search
// itself calls.
#pragma once

#include <cstdint>

#include "strong/searcher.h"

namespace tchess::strong {

// Twice the machine's hardware threads; 1 in a build without threads.
int maxthreads();
// The threads a strong search runs on, the main one included.
int threadcount();
// Runs searches on `n` threads from now on. False, with nothing changed,
// for `n` outside 1 to maxthreads(); false, with as many threads as could
// be had, when a thread or its searcher cannot be had.
bool setthreads(int n);

// Sets the helpers off on the position on the board, which `main` has
// loaded the game's keys for. They deepen until they are stopped (or the
// stack's depth is reached), past the main search's last depth too: what
// they find deeper still orders its moves. A search that wants none of them
// (a playing level, whose nodes are counted) passes false: their counts are
// then zero and they sleep.
void starthelpers(const searcher& main, bool wanted = true);
// Stops the helpers and waits until every one is idle again.
void stophelpers();
// The nodes the helpers have searched since they were set off: as last
// published while they run, exact once they are stopped.
int64_t helpernodes();
// Forgets what the helpers learnt (history, cached values): a new game.
void clearhelpers();

} // namespace tchess::strong
