#include "frontend/uci/uciinfo.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "frontend/uci/uciposition.h"
#include "frontend/uci/ucistate.h"
#include "movegen/movegen.h"
#include "search/limits.h"
#include "engine/engine.h"
#include "strong/value.h"

namespace tchess {

namespace {

bool printedpv = false;
move lastfirst;
int64_t lastnodes = 0; // of the last best line shown
int matemoves = 0; // the last mate length the board confirmed, signed

// Plies of the line when it ends in mate on the board, otherwise -1.
int mateline(const pvlist& pv, int side) {
    boardflags saved[pvroom + 1];
    int played = 0, s = side;
    for (int i = pv.count; i >= 1 && played <= pvroom; i--) {
        saved[played++] = board.flags;
        playmove(s, pv.moves[i]);
        s = opponent[s];
    }
    movelist replies;
    genmoves(s, replies);
    const bool mate = replies.last < 0 && incheck(s, piecetable[s][0]);
    for (int k = played - 1; k >= 0; k--) {
        s = opponent[s];
        unplaymove(s, pv.moves[pv.count - k]);
        board.flags = saved[k];
    }
    return mate && played == pv.count ? pv.count : -1;
}

// "cp V", or "mate N" in moves from the line (negative when mated).
void scoretext(int value, const pvlist* pv, char* out, size_t size) {
    if (theengine().style() == playstyle::strong) {
        // Its values carry the distance to the mate.
        const int n = matein(value);
        if (n != 0)
            std::snprintf(out, size, "mate %d", n);
        else
            std::snprintf(out, size, "cp %d", value);
        return;
    }
    if (value < 10000 && value > -10000) {
        std::snprintf(out, size, "cp %d", value);
        return;
    }
    // A line to mate ends with the mating move: 2N - 1 plies when tchess
    // mates in N, 2N when it is mated in N. A line cut short (by a table
    // hit) is not confirmed on the board; a confirmed length from earlier
    // in the search then stands in for it.
    const int confirmed = pv ? mateline(*pv, session.tomove) : -1;
    int n;
    if (confirmed < 0 && matemoves != 0 && (matemoves > 0) == (value > 0)) {
        n = matemoves;
    } else {
        const int plies = confirmed >= 0 ? confirmed : (pv ? pv->count : 0);
        n = (plies + 1) / 2;
        if (n < 1) n = 1;
        if (value < 0) n = -n;
        if (confirmed >= 0) matemoves = n;
    }
    std::snprintf(out, size, "mate %d", n);
}

} // namespace

void freshinfo() {
    printedpv = false;
    matemoves = 0;
}

void printinfo(int depth, int value, int64_t ms, int64_t n, const pvlist* pv, const move* only,
               int rank, int bound) {
    char score[48];
    scoretext(value, pv, score, sizeof score);
    if (bound == upperbound) std::snprintf(score + std::strlen(score), 16, " upperbound");
    if (bound == lowerbound) std::snprintf(score + std::strlen(score), 16, " lowerbound");
    char text[32 + 6 * (pvroom + 2) + 128];
    const int64_t nps = n * 1000 / (ms > 0 ? ms : 1);
    // The strong search tells how deep its lines went and how full its
    // table is; Classic knows neither.
    char more[64] = "";
    if (theengine().style() == playstyle::strong) {
        if (progress.seldepth > 0)
            std::snprintf(more, sizeof more, " seldepth %d", progress.seldepth);
    }
    char ranktext[24] = "";
    if (rank > 0) std::snprintf(ranktext, sizeof ranktext, " multipv %d", rank);
    char full[32] = "";
    if (theengine().style() == playstyle::strong) std::snprintf(full, sizeof full, " hashfull %d", theengine().hashfull());
    int len = std::snprintf(text, sizeof text,
                            "info depth %d%s%s score %s time %" PRId64 " nodes %" PRId64 " nps %" PRId64
                            "%s pv",
                            depth, more, ranktext, score, ms, n, nps, full);
    char mt[6];
    if (pv && pv->count > 0) {
        for (int i = pv->count; i >= 1; i--) {
            ucimovetext(pv->moves[i], mt);
            len += std::snprintf(text + len, sizeof text - static_cast<size_t>(len), " %s", mt);
        }
        if (rank <= 1 && !bound) lastfirst = pv->moves[pv->count];
    } else {
        ucimovetext(*only, mt);
        len += std::snprintf(text + len, sizeof text - static_cast<size_t>(len), " %s", mt);
        if (!bound) lastfirst = *only;
    }
    std::printf("%s\n", text);
    if (rank <= 1 && !bound) {
        printedpv = true;
        lastnodes = n;
    }
}

bool shownfirst(const move& m) {
    return printedpv && samemove(lastfirst, m);
}

bool shownlast(const move& m, int64_t n) {
    return shownfirst(m) && lastnodes == n;
}

} // namespace tchess
