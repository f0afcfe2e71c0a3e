// What a search through the engine starts from: nothing the one before it
// left (its limits, a stop request, its root moves, its hooks, its node
// count) changes what the next one does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/engine.h"
#include "movegen/movegen.h"
#include "classic/search.h"
#include "strong/play.h"
#include "testutil.h"

namespace tchess::testing {
namespace {

const char* const middlegame = "r1bq1rk1/pp1nbppp/2p1p3/3n2B1/2BP4/2N1PN2/PP3PPP/2RQK2R w K - 1 10";
const char* const endgame = "8/5pk1/6p1/8/3R4/6P1/5PK1/3r4 w - - 0 1";

bool same(const move& a, const move& b) {
    return a.from == b.from && a.to == b.to && a.special == b.special;
}

// A fresh game on the position, as testutil's setup makes it, but with
// whatever the last search left of the search's own state: the engine
// alone is to clear that.
int game(const char* fen) {
    compplayer = black;
    std::memset(sv, 0, sizeof sv);
    std::memset(oldsv, 0, sizeof oldsv);
    std::memset(minefield, 0, sizeof minefield);
    fixseed(12345);
    initgame();
    board.flags.ply = 0;
    board.flags.squarescore[1] = board.flags.squarescore[2] = 0;
    const char* error = nullptr;
    const int side = loadfen(fen, &error);
    EXPECT_NE(side, 0) << fen << ": " << (error ? error : "");
    return side;
}

struct outcome {
    int value;
    move played;
    int64_t nodes;
};

int firsthooked = 0;
void countfirst(const iterationinfo&) {
    firsthooked++;
}
// A front end that stops the search once it has seen two iterations.
void stopaftertwo(const iterationinfo& info) {
    firsthooked++;
    if (info.depth >= 2) theengine().stop();
}

// What the search before leaves behind.
enum class before { nodelimit, stopped, narrowed, mate };

struct leftovercase {
    const char* name;
    playstyle style;
    const char* fen;
    before first;
    int depth; // of the ordinary search that follows
};

void PrintTo(const leftovercase& c, std::ostream* os) {
    *os << c.name;
}

const leftovercase leftovercases[] = {
    {"classicAfterANodeLimit", playstyle::classic, middlegame, before::nodelimit, 4},
    {"classicAfterAStop", playstyle::classic, middlegame, before::stopped, 4},
    {"classicAfterAListedRoot", playstyle::classic, endgame, before::narrowed, 5},
    {"classicAfterAMateSearch", playstyle::classic, endgame, before::mate, 5},
    {"strongAfterANodeLimit", playstyle::strong, middlegame, before::nodelimit, 7},
    {"strongAfterAStop", playstyle::strong, middlegame, before::stopped, 7},
    {"strongAfterAListedRoot", playstyle::strong, endgame, before::narrowed, 8},
    {"strongAfterAMateSearch", playstyle::strong, endgame, before::mate, 8},
};

// The ordinary search, from a new game of the same seed.
outcome ordinary(const leftovercase& c) {
    const int side = game(c.fen);
    theengine().newgame();
    searchlimits limits;
    limits.depth = c.depth;
    const int value = theengine().go(side, limits, reporter{});
    return {value, bmove, nodes};
}

class Leftovers : public ::testing::TestWithParam<leftovercase> {
  protected:
    void SetUp() override { kept = theengine().style(); }
    void TearDown() override { theengine().choosestyle(kept); }
    playstyle kept = playstyle::classic;
};

TEST_P(Leftovers, ASearchAfterAnotherIsTheSearchAlone) {
    const leftovercase& c = GetParam();
    theengine().choosestyle(c.style);
    const outcome alone = ordinary(c);

    const int side = game(c.fen);
    theengine().newgame();
    searchlimits first;
    first.depth = c.depth + 2;
    reporter hooks;
    hooks.iteration = countfirst;
    rootmovelist only;
    switch (c.first) {
    case before::nodelimit:
        first.nodes = 300;
        break;
    case before::stopped:
        hooks.iteration = stopaftertwo;
        break;
    case before::narrowed: {
        // A move the search alone does not play.
        movelist legal;
        genmoves(side, legal);
        only.count = 1;
        only.moves[0] = legal.moves[same(legal.moves[0], alone.played) ? 1 : 0];
        break;
    }
    case before::mate:
        first.mate = 1;
        first.depth = 1;
        break;
    }
    firsthooked = 0;
    theengine().go(side, first, hooks, &only);
    const int hooked = firsthooked;
    EXPECT_GT(hooked, 0) << "the first search reported nothing: it tested nothing";

    const outcome after = ordinary(c);
    EXPECT_EQ(after.value, alone.value);
    EXPECT_TRUE(same(after.played, alone.played));
    EXPECT_EQ(after.nodes, alone.nodes);
    EXPECT_EQ(firsthooked, hooked) << "the first search's hooks heard the second";
}

INSTANTIATE_TEST_SUITE_P(Engine, Leftovers, ::testing::ValuesIn(leftovercases),
                         [](const auto& p) { return std::string(p.param.name); });

// The engine's choice of style is the only one: each style's own entry,
// called directly, searches what the engine's go searches with it chosen.
struct stylecase {
    const char* name;
    playstyle style;
    int depth;
};

const stylecase stylecases[] = {
    {"classic", playstyle::classic, 4},
    {"strong", playstyle::strong, 7},
};

class StyleChoice : public ::testing::TestWithParam<stylecase> {};

TEST_P(StyleChoice, GoSearchesWithTheStyleChosen) {
    const stylecase& c = GetParam();
    const playstyle kept = theengine().style();
    int side = setup(middlegame);
    theengine().newgame();
    freshlimits();
    limits.depth = c.depth;
    if (c.style == playstyle::strong)
        strongbestmove(side);
    else
        findbestmove(side);
    const int64_t direct = nodes;
    const move directmove = bmove;

    // The other style first, so that the engine's choice is what decides.
    theengine().choosestyle(c.style == playstyle::strong ? playstyle::classic : playstyle::strong);
    side = setup(middlegame);
    theengine().newgame();
    searchlimits limits;
    limits.depth = c.depth;
    theengine().go(side, limits, reporter{});
    const int64_t other = nodes;

    theengine().choosestyle(c.style);
    side = setup(middlegame);
    theengine().newgame();
    theengine().go(side, limits, reporter{});
    EXPECT_EQ(nodes, direct);
    EXPECT_TRUE(same(bmove, directmove));
    EXPECT_NE(other, direct);
    theengine().choosestyle(kept);
}

INSTANTIATE_TEST_SUITE_P(Engine, StyleChoice, ::testing::ValuesIn(stylecases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace tchess::testing
