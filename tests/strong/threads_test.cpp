// The strong search on several threads: the thread count's range, mates
// found at their distance with helpers beside the main search, a stop that
// ends every thread and leaves the board as it was, and one thread that
// searches exactly as it did before any helper ran.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "strong/threads.h"
#include "strong/tt.h"
#include "strong/value.h"
#include "strongutil.h"

namespace tchess::testing {
namespace {

class StrongThreads : public ::testing::Test {
  protected:
    void TearDown() override {
        reporting.poll = nullptr;
        EXPECT_TRUE(strong::setthreads(1));
    }
};

TEST_F(StrongThreads, CountOutsideItsRangeChangesNothing) {
    ASSERT_GE(strong::maxthreads(), 2);
    ASSERT_TRUE(strong::setthreads(3));
    EXPECT_EQ(strong::threadcount(), 3);
    for (int bad : {0, -1, strong::maxthreads() + 1}) {
        EXPECT_FALSE(strong::setthreads(bad)) << bad;
        EXPECT_EQ(strong::threadcount(), 3) << bad;
    }
    ASSERT_TRUE(strong::setthreads(2));
    EXPECT_EQ(strong::threadcount(), 2);
    ASSERT_TRUE(strong::setthreads(1));
    EXPECT_EQ(strong::threadcount(), 1);
}

// Helpers leave nothing behind that a later one-thread search would meet:
// its node count and move are those of a run that never had helpers.
TEST_F(StrongThreads, OneThreadSearchesAsIfNoHelperHadRun) {
    const char* fen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    struct result {
        int64_t nodes;
        std::string move;
        int value;
    };
    const auto run = [&](int threads) {
        EXPECT_TRUE(strong::setthreads(threads));
        const int side = setup(fen);
        strongnewgame();
        const int value = strongsearch(side, 8);
        return result{nodes, movestring(bmove), value};
    };
    const result before = run(1);
    const result many = run(4);
    EXPECT_FALSE(many.move.empty());
    const result after = run(1);
    EXPECT_EQ(after.nodes, before.nodes);
    EXPECT_EQ(after.move, before.move);
    EXPECT_EQ(after.value, before.value);
}

struct matecase {
    const char* fen;
    int matein;
};
const matecase mates[] = {
    {"6rk/6pp/8/6N1/8/8/8/1Q4K1 w - - 0 1", 1},
    {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 10", 2},
    {"6k1/8/6K1/8/8/8/8/1R6 b - - 0 1", -2},
    {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", 3},
    {"k7/8/8/8/3K4/8/8/1R6 w - - 0 1", 4},
};

class StrongThreadMates : public StrongThreads, public ::testing::WithParamInterface<matecase> {};

TEST_P(StrongThreadMates, FourThreadsFindTheMateAtItsDistance) {
    const matecase& c = GetParam();
    ASSERT_TRUE(strong::setthreads(4));
    const int side = setup(c.fen);
    ASSERT_NE(side, 0);
    strongnewgame();
    const int n = c.matein < 0 ? -c.matein : c.matein;
    for (int round = 0; round < 2; round++) {
        // The second search starts from what all four left in the table.
        const int value = strongsearch(side, 2 * n + 12);
        EXPECT_EQ(matein(value), c.matein) << c.fen << " round " << round;
        ASSERT_GE(bmove.from, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Mates, StrongThreadMates, ::testing::ValuesIn(mates),
                         [](const ::testing::TestParamInfo<matecase>& p) {
                             const int n = p.param.matein;
                             return (n > 0 ? "mateIn" : "matedIn") +
                                    std::to_string(n > 0 ? n : -n) + "_case" +
                                    std::to_string(p.index + 1);
                         });

int polls = 0;
void stopafterpolls() {
    if (++polls >= 40) stopsearch = 1;
}

// A search without a depth in reach, stopped from the poll as a front end
// stops it: it returns with a legal move, the board as it was, and the
// helpers idle for the next search.
TEST_F(StrongThreads, StopEndsEveryThreadAndTheBoardIsAsItWas) {
    ASSERT_TRUE(strong::setthreads(4));
    const int side = setup("r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3");
    strongnewgame();
    const boardtype before = board;
    polls = 0;
    reporting.poll = stopafterpolls;
    strongsearch(side, 100);
    reporting.poll = nullptr;
    EXPECT_GE(polls, 40);
    EXPECT_EQ(std::memcmp(&before, &board, sizeof board), 0) << "the board changed";
    EXPECT_NE(textmove(side, movestring(bmove)).from, -1) << movestring(bmove);
    // Every helper answered the stop: another search runs and ends.
    strongsearch(side, 6);
    EXPECT_NE(textmove(side, movestring(bmove)).from, -1) << movestring(bmove);
}

} // namespace
} // namespace tchess::testing
