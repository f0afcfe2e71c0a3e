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

} // namespace tchess::strong
