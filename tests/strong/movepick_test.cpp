// The move picker: the table's move, rebuilt from its 16 bits, is exactly
// the generator's record of that move whenever the generator has it, and
// is refused or found illegal on making it otherwise; the picker hands out
// every legal move once, the table's move first and good captures before
// quiet moves; the table's move comes before anything is generated, and
// only then is it unverified.
#include <gtest/gtest.h>

#include <set>

#include "movegen/attack.h"
#include "position/zobrist.h"
#include "strong/movepick.h"
#include "strongutil.h"

namespace tchess::testing {
namespace {

const char* starts[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
};

bool sameplay(const move& a, const move& b) {
    return a.piece == b.piece && a.index == b.index && a.from == b.from && a.to == b.to &&
           a.captured == b.captured && a.capindex == b.capindex && a.special == b.special;
}

// Whether `m` leaves its own king safe.
bool legal(int side, const move& m) {
    const boardflags saved = board.flags;
    playmove(side, m);
    const bool safe = !incheck(side, piecetable[side][0]);
    unplaymove(side, m);
    board.flags = saved;
    return safe;
}

TEST(TableMove, RebuiltExactlyOrRefused) {
    uint64_t seed = 3;
    int positions = 0;
    for (const char* fen : starts) {
        for (int game = 0; game < 3; game++) {
            int side = setup(fen);
            for (int ply = 0; ply < 60; ply++) {
                movelist ml;
                genmoves(side, ml);
                if (ml.last < 0) break;
                positions++;
                for (int p = 1; p < (1 << 15); p++) {
                    move rebuilt;
                    const bool can =
                        strong::tablemove(side, static_cast<strong::packedmove>(p), rebuilt);
                    const move* listed = nullptr;
                    for (int i = 0; i <= ml.last; i++)
                        if (strong::packmove(ml.moves[i]) == p) listed = &ml.moves[i];
                    if (listed) {
                        const bool castling =
                            listed->piece == king &&
                            (listed->to - listed->from == 2 || listed->from - listed->to == 2);
                        if (castling) {
                            EXPECT_FALSE(can);
                            continue;
                        }
                        ASSERT_TRUE(can) << fen << " " << movestring(*listed);
                        EXPECT_TRUE(sameplay(rebuilt, *listed)) << movestring(*listed);
                    } else if (can) {
                        EXPECT_FALSE(legal(side, rebuilt))
                            << fen << " offers " << movestring(rebuilt);
                    }
                }
                const move m = ml.moves[zobrist::splitmix(seed) % (ml.last + 1)];
                playmove(side, m);
                side = opponent[side];
            }
        }
    }
    EXPECT_GT(positions, 300);
}

TEST(MovePicker, EveryMoveOnceTableMoveFirst) {
    const int side = setup(starts[0]);
    auto s = std::make_unique<strong::searcher>();
    s->clearhistory();
    s->side = side;
    movelist ml;
    genmoves(side, ml);
    const int count = ml.last + 1;
    const move quiet = textmove(side, "a2a3");
    strong::movepicker picker(*s, ml, 0, strong::packmove(quiet), true);
    std::set<int> seen;
    strong::movekind kind;
    int n = 0;
    bool quietseen = false;
    while (const move* m = picker.pick(kind)) {
        if (n == 0) {
            EXPECT_EQ(movestring(*m), "a2a3");
            EXPECT_EQ(kind, strong::kindtt);
        } else if (kind == strong::kindgood) {
            EXPECT_FALSE(quietseen) << "good capture after a quiet move";
            EXPECT_TRUE(strong::istactical(*m));
        } else if (kind == strong::kindquiet) {
            quietseen = true;
            EXPECT_FALSE(strong::istactical(*m));
        }
        EXPECT_TRUE(seen.insert(strong::packmove(*m)).second) << "twice: " << movestring(*m);
        n++;
    }
    EXPECT_EQ(n, count);
}

// A move's 16 bits from its text, whether or not it is legal; a king's
// step of two files from e1 or e8 is castling, as the table packs it.
strong::packedmove packtext(const char* t) {
    const int from = (t[0] - 'a') + 8 * (t[1] - '1');
    const int to = (t[2] - 'a') + 8 * (t[3] - '1');
    const bool castles = t[0] == 'e' && (t[1] == '1' || t[1] == '8') && t[1] == t[3] &&
                         (t[2] == 'g' || t[2] == 'c');
    return static_cast<strong::packedmove>(from | to << 6 | (castles ? 5 << 12 : 0));
}

TEST(MovePicker, TheTableStageComesFirstAndAlone) {
    struct stagecase {
        const char* name;
        const char* fen;
        const char* ttmove; // "" for none
        bool rootskip;      // the searcher leaves the table's move out at the root
        const char* first;  // the first move handed out, "" for none
        bool unverified;    // ... before generation, as the table's
        int extra;          // moves handed out beyond the legal ones
    };
    const stagecase cases[] = {
        {"quiet", starts[0], "a2a3", false, "a2a3", true, 0},
        {"capture", starts[0], "e5f7", false, "e5f7", true, 0},
        // The pinned knight's move is offered once and never again.
        {"pinned", "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", "e2c3", false, "e2c3", true, 1},
        // Castling is not rebuilt: it waits for the list, still first.
        {"castling", starts[0], "e1g1", false, "e1g1", false, 0},
        {"none", starts[0], "", false, "", false, 0},
        {"leftout", starts[0], "a2a3", true, "", false, -1},
    };
    for (const stagecase& c : cases) {
        SCOPED_TRACE(c.name);
        const int side = setup(c.fen);
        auto s = std::make_unique<strong::searcher>();
        s->clearhistory();
        s->side = side;
        const int legalcount = countmoves(side);
        const strong::packedmove tt = *c.ttmove ? packtext(c.ttmove) : 0;
        if (c.rootskip) {
            s->rootrestricted = true;
            s->rootskip[0] = tt;
            s->nrootskip = 1;
        }
        movelist ml;
        strong::movepicker picker(*s, ml, 0, tt);
        std::set<int> seen;
        strong::movekind kind;
        int n = 0;
        while (const move* m = picker.pick(kind)) {
            if (n == 0 && *c.first) {
                EXPECT_EQ(movestring(*m), c.first);
                EXPECT_EQ(kind, strong::kindtt);
                EXPECT_EQ(picker.unverified(), c.unverified);
                // Nothing is generated before the table's move is tried.
                if (c.unverified) { EXPECT_EQ(ml.last, -1); }
            } else {
                EXPECT_FALSE(picker.unverified()) << movestring(*m);
            }
            if (c.rootskip) { EXPECT_NE(strong::packmove(*m), tt) << "left out, yet handed out"; }
            EXPECT_TRUE(seen.insert(strong::packmove(*m)).second) << "twice: " << movestring(*m);
            n++;
        }
        EXPECT_EQ(n, legalcount + c.extra);
        EXPECT_FALSE(picker.nomoves());
    }
}

// Mate and stalemate: the table's move, if any, is refused, and the list is empty.
TEST(MovePicker, NoLegalMoveIsToldApart) {
    for (const char* fen : {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"}) {
        const int side = setup(fen);
        auto s = std::make_unique<strong::searcher>();
        s->clearhistory();
        s->side = side;
        movelist ml;
        strong::movepicker picker(*s, ml, 3, packtext("h8g8"));
        strong::movekind kind;
        int n = 0;
        while (const move* m = picker.pick(kind)) {
            EXPECT_TRUE(picker.unverified()) << fen << " " << movestring(*m);
            n++;
        }
        EXPECT_LE(n, 1) << fen;
        EXPECT_TRUE(picker.nomoves()) << fen;
    }
}

} // namespace
} // namespace tchess::testing
