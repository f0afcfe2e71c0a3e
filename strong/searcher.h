// Everything one strong search owns: the side to move, the line of keys
// back to the last irreversible move, a stack entry per ply (its move list,
// static evaluation, killers, the move made), history and counter-move
// tables, the principal variation, the node count and what the root has
// found. The board is its thread's board (position/perthread.h), made and
// unmade in place; the transposition table is shared by every thread. A
// searcher is allocated once, before its first search, and nothing is
// allocated while it searches.
#pragma once

#include <atomic>
#include <cstdint>

#include "position/position.h"
#include "search/lines.h"
#include "strong/level.h"
#include "strong/nnue.h"
#include "strong/pawns.h"
#include "strong/tt.h"
#include "strong/value.h"

namespace tchess::strong {

struct plyentry {
    movelist moves;
    move current; // the move made from this ply (from -1: none, or a null move)
    int staticeval;
    packedmove killers[2];
    bool nullmove; // the move made from this ply passed the turn
};

struct searcher {
    int side = white; // to move at the current node
    int64_t nodes = 0;
    int seldepth = 0;
    bool stopped = false;

    // A helper thread's search (strong/threads.h) stops when *halt is set
    // and publishes its node count now and then in *published; the main
    // search has neither, and polls the limits and input instead.
    const std::atomic<bool>* halt = nullptr;
    std::atomic<int64_t>* published = nullptr;
    // The main search: the helpers' nodes as last counted, so that its
    // polls keep their interval in its own nodes, plus `pollahead`, by
    // which it polls sooner: helpers on the same cores slow it down, and
    // input and the clock must be heard as soon as on one thread.
    int64_t othernodes = 0;
    int64_t pollahead = 0;

    // Keys by game ply (board.flags.ply) from the last irreversible move
    // on; 0 where a position is not known.
    uint64_t keys[maxplies];

    plyentry stack[maxply + 4];

    int history[3][64][64];       // by side, from and to (0..63)
    packedmove counter[3][7][64]; // the reply that refuted a side's piece landing on a square

    move pv[maxply + 1][maxply + 1];
    int pvlength[maxply + 1];

    // The root: the move of the last finished iteration, and of the
    // running one once a root move has an exact value in it.
    move rootbest;
    int rootvalue = 0;
    move partialbest;
    int partialvalue = 0;
    bool partial = false;
    move partialpv[maxply + 1];
    int partialline = 0;
    int rootmoves = 0; // root moves searched in the running iteration

    // Root moves the running pass leaves out: those of the lines already
    // found in this iteration, when several are asked for, and those the
    // front end did not list. A restricted root's value is not the
    // position's, so the table does not keep it.
    packedmove rootskip[maxmoves];
    int nrootskip = 0;
    bool rootrestricted = false;
    bool skippedatroot(const move& m) const;

    // The lines of the last iteration (several when asked for), best first.
    struct rootline {
        int value;
        pvlist line;
    };
    rootline lines[maxmoves];
    int nlines = 0;
    // A level's choice: the lines of the last finished iteration, and
    // the node count that ends the search (a level's budget).
    rootline finished[levellines];
    int nfinished = 0;
    int64_t stopat = INT64_MAX;
    // Seeking a mate in this many moves (0: no): the deepening ends when
    // it has one, however deep that is.
    int mating = 0;

    // Static values of positions met recently, by key: re-searches and
    // transpositions meet the same leaves again. A value depends on the
    // position alone, so the cache never goes stale.
    struct evalslot {
        uint64_t key;
        int32_t value;
    };
    static constexpr int evalslots = 1 << 14;
    evalslot evalcache[evalslots] = {};
    pawntable pawns; // the pawn structure of positions met, by the pawns' key
    int staticvalue(int side);

    // What the deepening on a clock watches to scale its target: the
    // nodes spent under each root move in this search (by from and to
    // squares), how often the best move changed lately, and the value
    // of the iteration before.
    struct clockwatch {
        int64_t rootnodes[64 * 64];
        int64_t startnodes;
        packedmove best;
        double instability;
        int lastvalue;
        int iterations;
    };
    clockwatch watch;

    // Ply of the position the search starts from, on the game's count.
    int rootply = 0;

    // The network's sums by ply from the root (the game's ply less
    // rootply): each made move leaves what it changed, and the sums are
    // brought up to date from the nearest ply that has them when a value
    // is asked for. The root's are known good only for the position and
    // network they were computed for.
    struct netply {
        nnue::accumulator acc;
        nnue::change change;
        bool computed = false;
    };
    static constexpr int netplies = maxply + 4;
    netply net[netplies];
    nnue::accumulator netscratch; // beyond the stack
    uint64_t netrootkey = 0;
    uint32_t netrootgen = 0;
    void notemove(int mover, const move& m) {
        const int i = board.flags.ply - rootply;
        if (i <= 0 || i >= netplies) return;
        net[i].change = nnue::changeof(mover, m);
        net[i].computed = false;
    }
    void notenull() {
        const int i = board.flags.ply - rootply;
        if (i <= 0 || i >= netplies) return;
        net[i].change = nnue::change{};
        net[i].computed = false;
    }
    // The sums of the position on the board, brought up to date.
    const nnue::accumulator& accumulatorhere();
    int networkvalue(int side);

    void clearhistory();
    // Forgets the cached static values: for a change of weight table.
    void clearvalues();
    // Loads the game's keys since the last irreversible move.
    void loadgame(int rootside);
    // What was learnt for the last move mostly still holds: history at
    // half weight, no killers. For the start of each search.
    void agehistory();

    // The key of the position at the current node.
    uint64_t key() const { return keys[board.flags.ply]; }
    bool repeated() const;
};

// Negamax principal variation search of the current position to `depth`
// plies, at `ply` plies from the root.
int pvs(searcher& s, int alpha, int beta, int depth, int ply, bool cutnode);
// Quiescence: captures and queen promotions that do not lose material by
// SEE, or every evasion when in check.
int qsearch(searcher& s, int alpha, int beta, int ply);

// Counts a node; true when the search must unwind.
bool countnode(searcher& s);

// One iteration of the deepening at the root to `depth`, in an aspiration
// window around `lastvalue` (the last iteration's value) from depth 5 on,
// widened until the value falls inside (a full window when not `windowed`:
// a line with no value of its own yet). The value, unless s.stopped.
int searchiteration(searcher& s, int depth, int lastvalue, bool windowed = true);

// The deepening's use of the clock: startwatch at the start of a search,
// and after each finished iteration (`best` and `value` its result)
// deepeningdone says whether to stop. With a target below the hard limit
// (a clock, not a fixed move time) the target is scaled: up while the best
// move changes and when the value drops, down when the best move has had
// most of the nodes; no iteration is begun past half the hard limit, which
// it would not finish. Without a target it never stops the deepening.
void startwatch(searcher& s);
// The factor on the target: `instability` the recent changes of the best
// move (each iteration halves it, a change adds one), `drop` how far the
// value fell in the last iteration (centipawns), `share` the fraction of
// the search's nodes spent under the best move.
constexpr double minscale = 0.35, maxscale = 2.5;
double targetscale(double instability, int drop, double share);
bool deepeningdone(searcher& s, int depth, const move& best, int value);

// A mate for the side to move found by the root inside the running
// iteration: its line is shown at once (defined with the root's deepening).
void rootmatefound(searcher& s, int depth, int value);
// The root's window failed (high or low) on `value`: the line is shown
// with its bound, as the window is widened.
void rootboundfound(searcher& s, int depth, int value, bool failedhigh);

} // namespace tchess::strong
