#include <algorithm>
#include <cstring>

#include "search/limits.h"
#include "strong/searcher.h"
#include "strong/techniques.h"
#include "strong/value.h"

namespace tchess::strong {

int searchiteration(searcher& s, int depth, int lastvalue, bool windowed) {
    s.seldepth = 0;
    int delta = 20;
    int alpha = -infinite, beta = infinite;
    if (windowed && enabled.aspiration && depth >= 5 && !ismate(lastvalue)) {
        alpha = lastvalue - delta;
        beta = lastvalue + delta;
    }
    for (;;) {
        s.partial = false;
        s.rootmoves = 0;
        const int v = pvs(s, alpha, beta, depth, 0, false);
        if (s.stopped || (v > alpha && v < beta)) return v;
        // The main search's best line: a front end shows the fail.
        if (!s.halt && s.nrootskip == 0) rootboundfound(s, depth, v, v >= beta);
        if (v <= alpha) {
            beta = (alpha + beta) / 2;
            alpha = v - delta < -infinite ? -infinite : v - delta;
        } else {
            beta = v + delta > infinite ? infinite : v + delta;
        }
        delta += delta / 2;
        if (delta > 600) alpha = -infinite, beta = infinite;
    }
}

double targetscale(double instability, int drop, double share) {
    const double stability = 0.8 + 0.5 * std::clamp(instability, 0.0, 2.4);
    const double falling = 1 + std::clamp(drop, 0, 80) / 160.0;
    const double spread = 0.6 + 1.2 * (1 - std::clamp(share, 0.0, 1.0));
    return std::clamp(stability * falling * spread, minscale, maxscale);
}

void startwatch(searcher& s) {
    searcher::clockwatch& w = s.watch;
    std::memset(w.rootnodes, 0, sizeof w.rootnodes);
    w.startnodes = s.nodes;
    w.best = 0;
    w.instability = 0;
    w.lastvalue = 0;
    w.iterations = 0;
}

bool deepeningdone(searcher& s, int depth, const move& best, int value) {
    searcher::clockwatch& w = s.watch;
    const packedmove p = packmove(best);
    // Each change of the best move counts, the older ones less.
    w.instability /= 2;
    if (w.iterations > 0 && p != w.best) w.instability += 1;
    const int drop = w.iterations > 0 ? w.lastvalue - value : 0;
    w.best = p;
    w.lastvalue = value;
    w.iterations++;

    const int64_t soft = limits.softms, hard = limits.hardms;
    if (soft <= 0) return false;
    const int64_t elapsed = searchms();
    // A fixed time for the move is spent as it is.
    if (hard <= soft) return elapsed >= soft;
    // The iteration after this one takes longer than all before it.
    if (elapsed >= hard / 2) return true;
    double scale = 1;
    // The first iterations say little about the move.
    if (depth >= 5 && !ismate(value)) {
        const int64_t all = s.nodes - w.startnodes;
        const double share = all > 0 ? static_cast<double>(w.rootnodes[p & 4095]) / all : 0.5;
        scale = targetscale(w.instability, drop, share);
    }
    return elapsed >= std::min<double>(soft * scale, hard);
}

} // namespace tchess::strong
