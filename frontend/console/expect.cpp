#include "frontend/console/expect.h"

#include "frontend/uci/uciposition.h"
#include "movegen/movegen.h"
#include "classic/search.h"
#include "engine/engine.h"

namespace tchess {

namespace {

pvlist line;         // the last search's line, root move at line.count
move reply;          // expected after the computer's move
bool replyknown = false;
int32_t key0 = 0, key1 = 0; // the position the computer's move made
int value = 0;
bool valueknown = false;

constexpr int drawbelow = -50;

bool sameposition() {
    return board.flags.hashkey[0] == key0 && board.flags.hashkey[1] == key1;
}

bool legalhere(int side, const move& m) {
    movelist legal;
    genmoves(side, legal);
    for (int i = 0; i <= legal.last; i++)
        if (samemove(legal.moves[i], m)) return true;
    return false;
}

} // namespace

void rememberline(const searchend& end) {
    line.count = 0;
    if (end.pv) line = *end.pv;
}

void computermoved(int, const move& m) {
    key0 = board.flags.hashkey[0];
    key1 = board.flags.hashkey[1];
    const bool ours = line.count >= 1 && samemove(line.moves[line.count], m);
    replyknown = ours && line.count >= 2;
    if (replyknown) reply = line.moves[line.count - 1];
    value = m.score;
    valueknown = true;
    line.count = 0; // the next move needs a search of its own
}

bool expectedreply(int side, move& m) {
    if (!replyknown || !sameposition() || !legalhere(side, reply)) return false;
    m = reply;
    return true;
}

void forgetexpected() {
    replyknown = false;
    valueknown = false;
    line.count = 0;
}

bool hintmove(int side, move& m) {
    if (expectedreply(side, m)) return true;
    if (theengine().style() != playstyle::strong) return false;
    movelist legal;
    genmoves(side, legal);
    if (legal.last < 0) return false;
    // A search of its own, quiet and short, that leaves everything as the
    // game had it.
    const move best = bmove;
    const int resigns = resigncounter;
    const int64_t counted = nodes;
    searchlimits wanted;
    wanted.depth = 31;
    wanted.softms = 200;
    wanted.hardms = 1000;
    theengine().go(side, wanted, reporter{});
    m = bmove;
    bmove = best;
    resigncounter = resigns;
    nodes = counted;
    return !nomove(m);
}

bool takedraw() {
    return theengine().style() == playstyle::strong && valueknown && value <= drawbelow;
}

} // namespace tchess
