// The move picker: the table's move, rebuilt from its 16 bits, is exactly
// the generator's record of that move whenever the generator has it, and
// is refused or found illegal on making it otherwise; the picker hands out
// every legal move once, the table's move first and good captures before
// quiet moves.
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
    strong::movepicker picker(*s, ml, 0, strong::packmove(quiet));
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

} // namespace
} // namespace tchess::testing
