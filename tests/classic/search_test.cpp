// The alpha-beta search at single nodes: terminal values, draws, the table
// probe and store as the search uses them, history credits and the
// principal variation.
#include <cstring>

#include "classic/evaluate.h"
#include "line.h"
#include "movegen/attack.h"
#include "classic/search.h"
#include "classic/transtable.h"
#include "testutil.h"

namespace tchess {
namespace {

using testing::squareat;

void resetcounters() {
    nodes = transhits = transadds = 0;
}

bool samemove(const move& a, int from, int to) {
    return a.from == from && a.to == to;
}

struct terminalcase {
    const char* name;
    const char* fen; // black to move
    int depth, value;
};

// In the mating phase the static value is material and the mating term
// alone: for Black here -900 + (80 - 5 x 2 - 10 x 1) = -840.
const terminalcase terminalcases[] = {
    {"matedatdepth0", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 0, -10000},
    {"matedatdepth2", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 2, -10000},
    {"matedincapturesearch", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", -1, -840},
    {"stalematedatdepth1", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 1, 0},
    {"stalematedatdepth2", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 2, 0},
    {"stalematedincapturesearch", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0, -840},
};

class Terminal : public ::testing::TestWithParam<terminalcase> {};

TEST_P(Terminal, MateAndStalemateOnlyAtFullWidth) {
    const terminalcase& c = GetParam();
    testing::setup(c.fen);
    gamestate = 3;
    pvlist pv;
    pv.count = 7;
    EXPECT_EQ(search(white, c.depth, -10000, 10000, pv), c.value);
    EXPECT_EQ(pv.count, 0);
}

INSTANTIATE_TEST_SUITE_P(Search, Terminal, ::testing::ValuesIn(terminalcases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Search, NoCheckExtensionInTheCaptureSearch) {
    // Black in check takes the checking queen at depth -1: the capture is
    // probed and stored at -1, as no check test is made below depth 0.
    testing::setup("7k/6Q1/8/8/8/8/8/K7 b - - 0 1");
    const move m = testing::legalmove(black, "h8g7");
    const boardflags saved = board.flags;
    playmove(black, m);
    const int32_t slot = board.flags.hashkey[0];
    unplaymove(black, m);
    board.flags = saved;
    resetcounters();
    pvlist pv;
    search(white, -1, -10000, 10000, pv);
    EXPECT_EQ(transadds, 1);
    EXPECT_EQ(transtable[slot].depth, -1);
    EXPECT_EQ(transtable[slot].mover, black);
}

TEST(Search, StalematingReplyIsWorthNothing) {
    // Black, a queen down, gives up the rook with check: the king must take
    // it and Black has no move left.
    testing::setup("k5r1/2Q5/8/8/8/8/7P/7K b - - 0 1");
    pvlist pv;
    EXPECT_EQ(search(white, 2, -10000, 10000, pv), 0);
    ASSERT_EQ(pv.count, 2);
    EXPECT_TRUE(samemove(pv.moves[2], squareat("g8"), squareat("g1")));
    EXPECT_TRUE(samemove(pv.moves[1], squareat("h1"), squareat("g1")));
}

struct drawcase {
    const char* name;
    const char* fen;
    std::vector<const char*> line;
    bool drawn;
};

const drawcase drawcases[] = {
    // Black's only move, Kh7, brings back the position of four plies before.
    {"repetition", "8/5K1k/8/8/8/8/8/R7 w - - 0 1", {"a1a2", "h7h8", "a2a1"}, true},
    {"hundredthply", "7k/8/5K2/8/8/8/8/R7 b - - 99 80", {}, true},
    {"ninetyninthply", "7k/8/5K2/8/8/8/8/R7 b - - 98 80", {}, false},
};

class Draw : public ::testing::TestWithParam<drawcase> {};

TEST_P(Draw, ValuedZeroWithoutSearchOrStore) {
    const drawcase& c = GetParam();
    int side = testing::setup(c.fen);
    for (const char* m : c.line) side = testing::playline(side, {m});
    ASSERT_EQ(side, black);
    const int moves = testing::legalcount(black);
    resetcounters();
    pvlist pv;
    const int value = search(white, 1, -10000, 10000, pv);
    if (c.drawn) {
        EXPECT_EQ(value, 0);
        EXPECT_EQ(pv.count, 1) << "the drawing move alone";
        EXPECT_EQ(nodes, 0);
        EXPECT_EQ(transadds, 0);
    } else {
        EXPECT_LT(value, -300) << "a rook down";
        EXPECT_EQ(transadds, moves);
    }
}

INSTANTIATE_TEST_SUITE_P(Search, Draw, ::testing::ValuesIn(drawcases),
                         [](const auto& p) { return std::string(p.param.name); });

struct entry {
    bool present;
    int bound, value, depth, mover;
};

struct tablecase {
    const char* name;
    int alpha, beta;
    entry preset;
    int value;
    bool searched;
    int bound, stored; // the entry afterwards
    int credit;
};

// White's only move is Kxb2; in the mating phase Black then stands at
// 0 + (80 - 5 x 6 - 10 x 1) = 40 with no capture, so the move is worth -40.
const tablecase tablecases[] = {
    {"exact", -10000, 10000, {}, -40, true, 0, -40, 2},
    {"failhigh", -100, -50, {}, -40, true, 2, -41, 4},
    {"valueatbeta", -100, -40, {}, -40, true, 2, -41, 4},
    {"faillow", 0, 100, {}, -40, true, 1, -39, 2},
    {"exactentryskipsthesearch", -10000, 10000, {true, 0, 1234, 1, white}, 1234, false, 0, 1234, 2},
    {"shallowentryignored", -10000, 10000, {true, 0, 1234, 0, white}, -40, true, 0, -40, 2},
    {"othermoverignored", -10000, 10000, {true, 0, 1234, 1, black}, -40, true, 0, -40, 2},
    // The raised alpha is what the store compares with.
    {"lowerboundraisesalpha", -10000, 10000, {true, 2, 500, 1, white}, -40, true, 1, -39, 2},
    // Raised to beta: the move keeps the entry's value, no cut-off credit.
    {"lowerboundatbeta", -10000, 100, {true, 2, 200, 1, white}, 200, false, 2, 200, 2},
    // The store compares with the node's beta, not the lowered limit.
    {"upperboundlowerslimit", -10000, 10000, {true, 1, -100, 1, white}, -40, true, 0, -40, 2},
    {"upperboundbelowalpha", 0, 100, {true, 1, -50, 1, white}, -50, false, 1, -50, 2},
};

class InSearch : public ::testing::TestWithParam<tablecase> {};

TEST_P(InSearch, ProbeAndStoreRules) {
    const tablecase& c = GetParam();
    testing::setup("k7/8/8/8/8/8/1r6/K7 w - - 0 1");
    gamestate = 3;
    ASSERT_EQ(testing::legalcount(white), 1);
    const move m = testing::legalmove(white, "a1b2");
    const boardflags saved = board.flags;
    playmove(white, m);
    const int32_t slot = board.flags.hashkey[0], key = board.flags.hashkey[1];
    unplaymove(white, m);
    board.flags = saved;
    if (c.preset.present) {
        transentry& e = transtable[slot];
        e.key = key;
        e.value = c.preset.value;
        e.depth = static_cast<int16_t>(c.preset.depth);
        e.mover = static_cast<int8_t>(c.preset.mover);
        e.bound = static_cast<uint8_t>(c.preset.bound);
    }
    resetcounters();
    pvlist pv;
    EXPECT_EQ(search(black, 1, c.alpha, c.beta, pv), c.value);
    ASSERT_EQ(pv.count, 1);
    EXPECT_TRUE(samemove(pv.moves[1], m.from, m.to));
    EXPECT_EQ(nodes, c.searched ? 1 : 0);
    EXPECT_EQ(transadds, c.searched ? 1 : 0);
    const bool matched = c.preset.present && c.preset.depth >= 1 && c.preset.mover == white;
    EXPECT_EQ(transhits, matched ? 1 : 0);
    const transentry& e = transtable[slot];
    EXPECT_EQ(e.bound, c.bound);
    EXPECT_EQ(e.value, c.stored);
    EXPECT_EQ(e.key, key);
    if (c.searched) {
        EXPECT_EQ(e.depth, 1);
        EXPECT_EQ(e.mover, white);
    }
    EXPECT_EQ(movehist[sq64(m.to)][sq64(m.from)], static_cast<uint32_t>(c.credit));
}

INSTANTIATE_TEST_SUITE_P(Search, InSearch, ::testing::ValuesIn(tablecases),
                         [](const auto& p) { return std::string(p.param.name); });

struct creditcase {
    const char* name;
    const char* fen;
    int mover, depth, alpha, beta;
    const char* move;
    uint32_t credit;
};

// 2 to the received depth for raising best, as much again for a cut-off;
// a node extended for check from depth 0 still credits 1.
const creditcase creditcases[] = {
    {"depth3cutoff", "3q3k/8/8/8/8/8/8/K2Q4 w - - 0 1", black, 3, -10000, -9999, "d1d8", 16},
    {"depth3raise", "3q3k/8/8/8/8/8/8/K2Q4 w - - 0 1", black, 3, -10000, 10000, "d1d8", 8},
    {"extendedcutoff", "R6k/7p/8/8/8/8/8/6K1 b - - 0 1", white, 0, -10000, -9999, "h8g7", 2},
    {"extendedraise", "R6k/7p/8/8/8/8/8/6K1 b - - 0 1", white, 0, -10000, 10000, "h8g7", 1},
};

class Credit : public ::testing::TestWithParam<creditcase> {};

TEST_P(Credit, HistoryIncrementFromTheReceivedDepth) {
    const creditcase& c = GetParam();
    testing::setup(c.fen);
    // The square values are those of the last refresh, which a new game
    // does not undo: as at start-up, whatever ran before in this process.
    std::memset(sv, 0, sizeof sv);
    pvlist pv;
    search(c.mover, c.depth, c.alpha, c.beta, pv);
    const int from = squareat(c.move), to = squareat(c.move + 2);
    EXPECT_EQ(movehist[sq64(to)][sq64(from)], c.credit);
}

INSTANTIATE_TEST_SUITE_P(Search, Credit, ::testing::ValuesIn(creditcases),
                         [](const auto& p) { return std::string(p.param.name); });

// White to move at the leaves, with no capture anywhere and no check.
int minimax2() {
    movelist ours;
    genmoves(white, ours);
    int best = -30000;
    for (int i = 0; i <= ours.last; i++) {
        const boardflags saved = board.flags;
        playmove(white, ours.moves[i]);
        movelist theirs;
        genmoves(black, theirs);
        int worst = 30000;
        for (int j = 0; j <= theirs.last; j++) {
            const boardflags inner = board.flags;
            playmove(black, theirs.moves[j]);
            const int v = evalmove(white);
            if (v < worst) worst = v;
            unplaymove(black, theirs.moves[j]);
            board.flags = inner;
        }
        if (worst > best) best = worst;
        unplaymove(white, ours.moves[i]);
        board.flags = saved;
    }
    return best;
}

TEST(Search, DepthTwoVariationHoldsTheNodeMoveAboveTheReply) {
    testing::setup("8/8/8/4k3/8/8/7P/K7 w - - 0 1");
    gamestate = 3; // the static value is exact: no random term
    const int expected = minimax2();
    pvlist pv;
    const int value = search(black, 2, -10000, 10000, pv);
    EXPECT_EQ(value, expected);
    ASSERT_EQ(pv.count, 2);
    ASSERT_TRUE(testing::islegal(white, pv.moves[2].from, pv.moves[2].to));
    playmove(white, pv.moves[2]);
    ASSERT_TRUE(testing::islegal(black, pv.moves[1].from, pv.moves[1].to));
    playmove(black, pv.moves[1]);
    EXPECT_EQ(evalmove(white), value) << "the variation leads to the value";
}

TEST(Search, VariationKeepsTheMovesNearestTheRoot) {
    pvlist child, pv;
    child.count = pvroom;
    for (int i = 1; i <= pvroom; i++) child.moves[i].from = i; // 1 deepest
    move m = emptymove;
    m.from = 100;
    pvappend(pv, child, m);
    ASSERT_EQ(pv.count, pvroom);
    EXPECT_EQ(pv.moves[pvroom].from, 100);
    for (int i = 1; i < pvroom; i++) EXPECT_EQ(pv.moves[i].from, i + 1);

    child.count = 3;
    pvappend(pv, child, m);
    ASSERT_EQ(pv.count, 4);
    EXPECT_EQ(pv.moves[1].from, 1);
    EXPECT_EQ(pv.moves[4].from, 100);
}

} // namespace
} // namespace tchess
