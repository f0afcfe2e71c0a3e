// The transposition table's storage, clearing, and its probe and store rules.
#include "classic/transtable.h"
#include "testutil.h"

namespace tchess {
namespace {

static_assert(sizeof(transentry) == 12);
static_assert(sizeof(transtable) == 24000000);

TEST(TransTable, ClearedByInitgame) {
    testing::freshgame();
    for (const transentry& e : transtable) {
        ASSERT_EQ(e.depth, -100);
        ASSERT_EQ(e.bound, 99);
    }
    transhits = 0;
    for (int depth : {-99, -1, 0, 1, 30})
        for (int mover : {white, black}) EXPECT_EQ(transprobe(depth, mover), nullptr);
    EXPECT_EQ(transhits, 0);
}

TEST(TransTable, NewGameForgetsEntriesUnderTheSameKeys) {
    testing::freshgame(7);
    transstore(white, 5, 33, -100, 100);
    ASSERT_NE(transprobe(5, white), nullptr);
    // The same seed gives the same keys, so only the clearing can refuse it.
    testing::freshgame(7);
    EXPECT_EQ(transprobe(5, white), nullptr);
    EXPECT_EQ(transprobe(-99, white), nullptr);
}

// A program that may never search with Classic puts the clearing off:
// the table is left untouched until the search asks, then cleared once.
TEST(TransTable, ClearingPutOffUntilTheSearchAsks) {
    testing::freshgame(7);
    transstore(white, 5, 33, -100, 100);
    const transentry stored = transtable[board.flags.hashkey[0]];
    fixseed(7);
    inittranstablelater();
    const transentry& e = transtable[board.flags.hashkey[0]];
    EXPECT_EQ(e.depth, stored.depth); // not touched yet
    EXPECT_EQ(e.key, stored.key);
    transtableready();
    EXPECT_EQ(transprobe(5, white), nullptr);
    for (const transentry& c : transtable) {
        ASSERT_EQ(c.depth, -100);
        ASSERT_EQ(c.bound, 99);
    }
    // Once cleared, what the search then stores stays.
    transstore(white, 5, 33, -100, 100);
    transtableready();
    EXPECT_NE(transprobe(5, white), nullptr);
    cleartranstablelater();
    EXPECT_NE(transprobe(5, white), nullptr);
    transtableready();
    EXPECT_EQ(transprobe(5, white), nullptr);
}

struct storecase {
    int v, alpha, beta;
    int bound, value;
};

const storecase storecases[] = {
    {50, 10, 100, 0, 50},          {11, 10, 100, 0, 11},
    {99, 10, 100, 0, 99},          {10, 10, 100, 1, 11},
    {-300, 10, 100, 1, -299},      {100, 10, 100, 2, 99},
    {150, 10, 100, 2, 149},        {-10000, -10000, 10000, 1, -9999},
    {10000, -900, 10000, 2, 9999},
};

TEST(TransTable, StoreKeepsBoundsOnePastTheValue) {
    testing::freshgame();
    transadds = 0;
    int stores = 0;
    for (const storecase& c : storecases) {
        transstore(black, 3, c.v, c.alpha, c.beta);
        stores++;
        const transentry& e = transtable[board.flags.hashkey[0]];
        EXPECT_EQ(e.bound, c.bound) << c.v << " in " << c.alpha << ".." << c.beta;
        EXPECT_EQ(e.value, c.value) << c.v << " in " << c.alpha << ".." << c.beta;
        EXPECT_EQ(e.key, board.flags.hashkey[1]);
        EXPECT_EQ(e.depth, 3);
        EXPECT_EQ(e.mover, black);
        EXPECT_EQ(transadds, stores);
    }
}

struct probecase {
    const char* name;
    int depth, mover, keyshift;
    bool match;
};

// An entry stored at depth 3 by White's move.
const probecase probecases[] = {
    {"samedepth", 3, white, 0, true},
    {"shallower", 2, white, 0, true},
    {"capturesearch", -5, white, 0, true},
    {"deeper", 4, white, 0, false},
    {"othermover", 3, black, 0, false},
    {"collisiononfirstkey", 3, white, 1, false},
    {"collisionshallower", -5, white, 1, false},
};

class Probe : public ::testing::TestWithParam<probecase> {};

TEST_P(Probe, MatchesOnDepthKeyAndMover) {
    const probecase& c = GetParam();
    testing::freshgame();
    transstore(white, 3, 40, 0, 100);
    // Another position with the same first key has another second key.
    board.flags.hashkey[1] = (board.flags.hashkey[1] + c.keyshift) % keyrange;
    transhits = 0;
    const transentry* e = transprobe(c.depth, c.mover);
    EXPECT_EQ(e != nullptr, c.match);
    EXPECT_EQ(transhits, c.match ? 1 : 0);
    if (e) {
        EXPECT_EQ(e->value, 40);
        EXPECT_EQ(e->bound, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(TransTable, Probe, ::testing::ValuesIn(probecases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(TransTable, CollidingPositionsOverwriteEachOther) {
    testing::freshgame();
    const int32_t first = board.flags.hashkey[1];
    const int32_t second = (first + 12345) % keyrange;
    transstore(white, 2, 10, -50, 50);
    board.flags.hashkey[1] = second;
    transstore(white, 2, 20, -50, 50);
    const transentry* e = transprobe(2, white);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->value, 20);
    board.flags.hashkey[1] = first;
    EXPECT_EQ(transprobe(2, white), nullptr);
}

} // namespace
} // namespace tchess
