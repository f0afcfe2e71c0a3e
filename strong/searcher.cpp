#include "strong/searcher.h"

#include <cstring>

#include "position/makemove.h"
#include "position/zobrist.h"
#include "search/limits.h"
#include "search/rootmoves.h"
#include "search/lines.h"
#include "strong/evaluate.h"
#include "strong/threads.h"

namespace tchess::strong {

void searcher::clearhistory() {
    std::memset(history, 0, sizeof history);
    std::memset(counter, 0, sizeof counter);
    for (plyentry& e : stack) e.killers[0] = e.killers[1] = 0;
}

void searcher::agehistory() {
    for (auto& bySide : history)
        for (auto& byFrom : bySide)
            for (int& h : byFrom) h /= 2;
    for (plyentry& e : stack) e.killers[0] = e.killers[1] = 0;
}

void searcher::clearvalues() {
    std::memset(evalcache, 0, sizeof evalcache);
}

namespace {

// Whether `m`, recorded as the game move from the position before, can be
// taken back from the board as it stands: the piece it moved is on its
// destination.
bool plausible(int mover, const move& m) {
    if (!onboard(m.from) || !onboard(m.to) || m.index < 0 || m.index > 15) return false;
    if (m.captured > 0 && (m.capindex < 0 || m.capindex > 15)) return false;
    const square& t = board.squares[m.to];
    if (t.color != mover || t.index != m.index) return false;
    return m.special > 0 ? t.piece == m.special : t.piece == m.piece;
}

} // namespace

void searcher::loadgame(int rootside) {
    rootply = board.flags.ply;
    keys[rootply] = zobristkey(rootside);
    const int low = board.flags.irrevply < 0 ? 0 : board.flags.irrevply;
    if (low >= rootply) return;

    // Walk the game back to its last irreversible move, keying each
    // position, then put the board back as it was. A record that does not
    // fit the board ends the walk: the earlier positions stay unknown (0).
    const boardtype savedboard = board;
    int32_t savedtable[3][16];
    int32_t savedfield[3][8];
    std::memcpy(savedtable, piecetable, sizeof savedtable);
    std::memcpy(savedfield, pawnfield, sizeof savedfield);
    int p = rootply - 1;
    for (; p >= low; p--) {
        const int mover = (rootply - p) % 2 ? opponent[rootside] : rootside;
        const move& m = oldmoves[p];
        if (flaglist[p].hashkey[0] < 0 || flaglist[p].ply != p || !plausible(mover, m)) break;
        inlined::unplaymove(mover, m);
        board.flags = flaglist[p];
        int32_t k[2];
        computekeys(k);
        if (k[0] != flaglist[p].hashkey[0] || k[1] != flaglist[p].hashkey[1]) break;
        keys[p] = zobristkey(mover);
    }
    for (; p >= low; p--) keys[p] = 0;
    board = savedboard;
    std::memcpy(piecetable, savedtable, sizeof savedtable);
    std::memcpy(pawnfield, savedfield, sizeof savedfield);
}

namespace {

// Endings the hand-made evaluation knows and the games seldom reach: a bare
// king (driven to the edge, to the bishop's corner), and material no one
// can mate with (a draw).
bool handmadeending() {
    const int bare = piecevalue[king] - 40; // the board's count for a king alone
    const int32_t* m = board.flags.material;
    if (m[white] == bare || m[black] == bare) return true;
    if (m[white] > bare + piecevalue[bishop] || m[black] > bare + piecevalue[bishop]) return false;
    for (int f = 0; f < 8; f++)
        if (pawnfield[white][f] || pawnfield[black][f]) return false;
    return true;
}

} // namespace

int searcher::staticvalue(int tomove) {
    // The network's values are kept apart from the hand-made ones, and
    // each network's from another's.
    const uint64_t k = usenetwork ? key() ^ (0x9e3779b97f4a7c15u * nnue::generation()) : key();
    evalslot& e = evalcache[k & (evalslots - 1)];
    if (e.key != k) {
        e.key = k;
        e.value = usenetwork && !handmadeending() ? networkvalue(tomove) : evaluate(tomove, &pawns);
    }
    return e.value;
}

const nnue::accumulator& searcher::accumulatorhere() {
    const nnue::network& n = nnue::current();
    const int i = board.flags.ply - rootply;
    if (i < 0 || i >= netplies) {
        nnue::refresh(n, netscratch);
        return netscratch;
    }
    int j = i;
    while (j > 0 && !net[j].computed) j--;
    const bool rootgood =
        net[0].computed && netrootkey == keys[rootply] && netrootgen == nnue::generation();
    if (j == 0 && !rootgood) {
        nnue::refresh(n, net[i].acc);
        net[i].computed = true;
        if (i == 0) netrootkey = keys[rootply], netrootgen = nnue::generation();
        return net[i].acc;
    }
    for (int k = j + 1; k <= i; k++) {
        nnue::applychange(n, net[k - 1].acc, net[k].acc, net[k].change);
        net[k].computed = true;
    }
    return net[i].acc;
}

int searcher::networkvalue(int tomove) {
    return nnue::output(nnue::current(), accumulatorhere(), tomove);
}

bool searcher::repeated() const {
    // A position met again inside the search is a draw: the side that went
    // back to it could do so again. One the game met only once before the
    // root is not: the opponent need not repeat it, and counting it as a
    // draw made lost positions look level. Twice before is the third time.
    const int p = board.flags.ply;
    const uint64_t k = keys[p];
    // A set-up clock may reach back before the first record.
    const int low = board.flags.irrevply < 0 ? 0 : board.flags.irrevply;
    // The root side is pessimistic about a position met once before the
    // root when the opponent steers into it (the opponent may repeat it
    // for real), never when it steers there itself: a winning side keeps
    // making progress and a losing one finds no draw that is not there.
    const bool opponentmoved = (p - rootply) % 2 == 0;
    int before = 0;
    for (int i = p - 4; i >= low; i -= 2)
        if (keys[i] == k && (i >= rootply || ++before == 2 || opponentmoved)) return true;
    return false;
}

bool searcher::skippedatroot(const move& m) const {
    if (!rootallowed(m)) return true;
    const packedmove p = packmove(m);
    for (int i = 0; i < nrootskip; i++)
        if (rootskip[i] == p) return true;
    return false;
}

bool countnode(searcher& s) {
    // A stopped search visits nothing more on its way back.
    if (s.stopped) return true;
    ++s.nodes;
    if (s.halt) {
        if ((s.nodes & 1023) == 0) s.published->store(s.nodes, std::memory_order_relaxed);
        // A search off the main thread may have a node budget of its own
        // (the training games' searches).
        if (s.halt->load(std::memory_order_relaxed) || s.nodes >= s.stopat) s.stopped = true;
        return s.stopped;
    }
    if (s.nodes >= s.stopat) s.stopped = true;
    if (s.nodes + s.othernodes >= nextpoll) {
        const int64_t others = helpernodes();
        tchess::nodes = s.nodes + others;
        s.othernodes = others + s.pollahead;
        pollsearch();
    }
    if (stopsearch) s.stopped = true;
    return s.stopped;
}

} // namespace tchess::strong
