#include "strong/level.h"

#include <cmath>
#include <ctime>

#include "strong/value.h"

namespace tchess {

namespace {

unsigned seed = 0;
bool started = false;
uint64_t state = 0;

// splitmix64: small, and the same on every machine.
uint64_t draw() {
    if (!started) strong::restartdraws();
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int clampelo(int elo) {
    return elo < minelo ? minelo : (elo > maxelo ? maxelo : elo);
}

} // namespace

void seedlevel(unsigned s) {
    seed = s;
}

namespace strong {

void restartdraws() {
    started = true;
    state = seed ? seed : static_cast<uint64_t>(std::time(nullptr));
}

namespace {

// The nodes a move and the margin of each step, set by games against
// Debian's stockfish at its own levels (README.md: Playing levels), with the
// levels between them drawn on a line (the nodes' logarithm). The last step
// lies beyond the levels offered: it gives the line from 1800 to maxelo its
// slope.
struct levelstep {
    int elo;
    double nodes;
    int margin;
};
constexpr levelstep steps[] = {
    {1100, 100, 150},  {1200, 260, 135},   {1400, 900, 105},  {1600, 2600, 75},
    {1700, 5500, 45}, {1800, 12000, 15}, {2000, 50000, 0},
};
constexpr int nsteps = sizeof steps / sizeof steps[0];
static_assert(steps[0].elo == minelo && steps[nsteps - 1].elo >= maxelo);

// The step at or below elo, and how far towards the next.
int stepof(int elo, double& t) {
    int i = 0;
    while (i < nsteps - 2 && elo >= steps[i + 1].elo) i++;
    t = static_cast<double>(elo - steps[i].elo) / (steps[i + 1].elo - steps[i].elo);
    return i;
}

} // namespace

int64_t levelnodes(int elo) {
    double t;
    const int i = stepof(clampelo(elo), t);
    return static_cast<int64_t>(steps[i].nodes * std::pow(steps[i + 1].nodes / steps[i].nodes, t));
}

int levelmargin(int elo) {
    double t;
    const int i = stepof(clampelo(elo), t);
    return static_cast<int>(steps[i].margin + t * (steps[i + 1].margin - steps[i].margin) + 0.5);
}

int levelchoice(const int* values, int n, int elo) {
    const int margin = levelmargin(elo);
    if (n <= 1 || margin <= 0) return 0;
    // A mate found is played, and a line to being mated never chosen.
    if (ismate(values[0])) return 0;
    int best = 0, bestscore = 0;
    for (int i = 0; i < n; i++) {
        const int loss = values[0] - values[i];
        if (loss > margin || ismate(values[i])) break;
        const int score = static_cast<int>(draw() % static_cast<uint64_t>(margin + 1)) - loss;
        if (i == 0 || score > bestscore) {
            best = i;
            bestscore = score;
        }
    }
    return best;
}

} // namespace strong
} // namespace tchess
