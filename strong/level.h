// Playing levels of the strong search, by Elo: a level searches a bounded
// number of nodes (so it plays as weakly on a busy machine as on an idle
// one and never waits), looks at several root lines, and now and then
// plays one a little below the best, drawn at random within a margin that
// widens as the level falls. Only lines within the margin are drawn, so a
// level never plays a move its own search sees losing more than that.
// The draws come from a generator of their own: a fixed seed makes a
// level's games repeat exactly.
#pragma once

#include <cstdint>

namespace tchess {

struct playlevel {
    bool limited = false; // UCI_LimitStrength; false: full strength
    int elo = 1500;       // UCI_Elo, within minelo to maxelo
};

// The range of the levels, as far as the matches measured it.
constexpr int minelo = 1100;
constexpr int maxelo = 1900;

// The draws' seed from the next new game on (0: the clock's).
void seedlevel(unsigned seed);

namespace strong {

// Lines looked at on the root for a level's choice.
constexpr int levellines = 4;

// What a level may spend and give away.
int64_t levelnodes(int elo);
int levelmargin(int elo); // centipawns below the best line

// Restarts the draws from the seed: at a new game.
void restartdraws();

// The rank (0 the best) of the line a level plays among `n` lines of
// `values`, best first.
int levelchoice(const int* values, int n, int elo);

} // namespace strong
} // namespace tchess
