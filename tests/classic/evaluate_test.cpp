// The static evaluation: the terms each phase adds to both colours' square
// scores, the random term, the mating term and the repetition rule.
#include <cstdlib>
#include <cstring>

#include "classic/evaluate.h"
#include "movegen/movegen.h"
#include "position/random.h"
#include "testutil.h"

namespace tchess {
namespace {

constexpr unsigned randseed = 4242;

struct snapshot {
    boardtype b;
    int32_t table[3][16];
    int32_t pawns[3][8];
    void take() {
        b = board;
        std::memcpy(table, piecetable, sizeof table);
        std::memcpy(pawns, pawnfield, sizeof pawns);
    }
    // Everything but the square scores, which the evaluation writes.
    bool sameexceptscores() const {
        boardtype now = board;
        std::memcpy(now.flags.squarescore, b.flags.squarescore, sizeof now.flags.squarescore);
        return std::memcmp(&now, &b, sizeof now) == 0 &&
               std::memcmp(table, piecetable, sizeof table) == 0 &&
               std::memcmp(pawns, pawnfield, sizeof pawns) == 0;
    }
};

struct termcase {
    const char* name;
    const char* fen;
    int phase;
    int white, black; // what the terms add to each colour's square score
};

const termcase termcases[] = {
    // Cover d2, e2, f2 for both sides and nothing else.
    {"initial", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 12, 12},
    {"covergpawnhome", "4k3/8/8/8/8/8/5PPP/6K1 w - - 0 1", 0, 12, 0},
    {"covergpawnadvanced", "4k3/8/8/8/8/6P1/5P1P/6K1 w - - 0 1", 0, 4 + 2 + 4, 0},
    // King file in the middlegame: open -50, only an enemy pawn -10, only
    // an own pawn -10, pawns of both 0; the lone e7 pawn is isolated.
    {"kingfilesopen", "k7/8/8/8/8/8/8/4K3 w - - 0 1", 1, -50, -50},
    {"kingfileenemypawn", "k7/4p3/8/8/8/8/8/4K3 w - - 0 1", 1, -10, -50 - 20},
    {"kingfileownpawn", "7k/8/8/8/P7/8/8/K7 w - - 0 1", 1, -10, -50},
    {"kingfilebothpawns", "7k/8/8/p7/P7/8/8/K7 w - - 0 1", 1, 0, -50},
    {"kingfileonlyinmiddlegame", "k7/8/8/8/8/8/8/4K3 w - - 0 1", 0, 0, 0},
    {"doubledisolatedcfile", "4k3/8/8/8/2P5/2P5/8/4K3 w - - 0 1", 2, -10 - 40, 0},
    {"tripledafile", "4k3/8/8/P7/P7/P7/8/4K3 w - - 0 1", 2, -15, 0},
    // A bishop of entry 4 or 5 aims through whatever stands between.
    {"bishopaimthroughknight", "8/8/7k/8/8/4N3/8/2B1K3 w - - 0 1", 0, 5, 0},
    {"blackbishopaimsatrook", "b5k1/8/8/8/8/8/8/4K2R w - - 0 1", 1, -50, 5 - 50},
    {"bishopaimnotinendgame", "b5k1/8/8/8/8/8/8/4K2R w - - 0 1", 2, 0, 0},
    {"matingphaseaddsnothing", "7k/8/6K1/8/8/8/8/4Q3 w - - 0 1", 3, 0, 0},
};

class Terms : public ::testing::TestWithParam<termcase> {};

TEST_P(Terms, AddToBothColoursAndToTheValue) {
    const termcase& c = GetParam();
    const int side = testing::setup(c.fen);
    gamestate = c.phase;
    snapshot before;
    before.take();

    // The C library's stream is the oracle for the program's own.
    std::srand(randseed);
    const int random = std::rand() % 5;
    const int next = std::rand();
    seedrandom(randseed);
    const int value = evalmove(side);
    EXPECT_EQ(board.flags.squarescore[white], c.white);
    EXPECT_EQ(board.flags.squarescore[black], c.black);
    EXPECT_TRUE(before.sameexceptscores());

    const boardflags& f = board.flags;
    const int opp = opponent[side];
    const int diff = f.material[side] - f.material[opp];
    if (c.phase <= 2) {
        EXPECT_EQ(value, diff + f.squarescore[side] - f.squarescore[opp] + random);
        EXPECT_EQ(nextrandom(), next) << "one number drawn";
    } else {
        EXPECT_EQ(value, diff + matesearch(side));
        std::srand(randseed);
        const int first = std::rand();
        seedrandom(randseed);
        evalmove(side);
        EXPECT_EQ(nextrandom(), first) << "no number drawn in the mating phase";
    }

    // The terms pile up until the caller puts its saved header back, as
    // they do through the capture search.
    evalmove(side);
    EXPECT_EQ(board.flags.squarescore[white], 2 * c.white);
    EXPECT_EQ(board.flags.squarescore[black], 2 * c.black);
}

INSTANTIATE_TEST_SUITE_P(Evaluate, Terms, ::testing::ValuesIn(termcases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Evaluate, InitialPositionGivesTheRandomTermAlone) {
    testing::freshgame();
    for (unsigned seed = 1; seed <= 20; seed++) {
        board.flags.squarescore[white] = board.flags.squarescore[black] = 0;
        std::srand(seed);
        const int random = std::rand() % 5;
        seedrandom(seed);
        EXPECT_EQ(evalmove(white), random);
    }
}

struct matecase {
    const char* fen;
    int side, value;
};

// 80 - 5 x king distance - 10 x the enemy king's distance to the edge.
const matecase matecases[] = {
    {"7k/8/6K1/8/8/8/8/8 w - - 0 1", white, 80 - 10 - 0},
    {"8/8/4K3/8/4k3/8/8/8 w - - 0 1", white, 80 - 10 - 30},
    {"7k/8/6K1/8/8/8/8/8 w - - 0 1", black, 80 - 10 - 10},
    {"K7/8/8/8/8/8/8/7k w - - 0 1", white, 80 - 35 - 0},
    {"8/8/8/3k4/8/8/8/K7 w - - 0 1", white, 80 - 20 - 30},
};

TEST(Evaluate, Matesearch) {
    for (const matecase& c : matecases) {
        testing::setup(c.fen);
        EXPECT_EQ(matesearch(c.side), c.value) << c.fen << " side " << c.side;
    }
}

struct repeatcase {
    const char* name;
    int earlier;     // plies back at which the key stands again; 0 for none
    int irrevback;   // irrevply, in plies back from ply
    bool owncurrent; // the current position's own record holds its key
    bool drawn;
};

const repeatcase repeatcases[] = {
    {"fourback", 4, 4, true, true},
    {"twoback", 2, 2, true, true},
    {"windowstartsafter", 4, 3, true, false},
    {"othersidetomove", 3, 4, true, false},
    {"currentrecordcounts", 2, 2, false, false},
    {"none", 0, 4, true, false},
};

class Repeat : public ::testing::TestWithParam<repeatcase> {};

TEST_P(Repeat, RepeatedPositionIsWorthNothing) {
    const repeatcase& c = GetParam();
    // White a queen up: worth 900 and the random term when not repeated.
    testing::setup("4k3/8/8/8/8/8/8/3QK3 w - - 0 30");
    boardflags& f = board.flags;
    f.irrevply = f.ply - c.irrevback;
    if (!c.owncurrent) flaglist[f.ply].hashkey[0] = -1;
    if (c.earlier) flaglist[f.ply - c.earlier].hashkey[0] = f.hashkey[0];
    const int value = evalmove(white);
    if (c.drawn) {
        EXPECT_EQ(value, 0);
    } else {
        EXPECT_GE(value, 900);
        EXPECT_LE(value, 904);
    }
}

// Without the repetition count: the value the terms give, repeated or not,
// from the same draw of the random stream and with the same terms added.
TEST_P(Repeat, UnrepeatedValueIsTheTermsAlone) {
    const repeatcase& c = GetParam();
    testing::setup("4k3/8/8/8/8/8/8/3QK3 w - - 0 30");
    boardflags& f = board.flags;
    f.irrevply = f.ply - c.irrevback;
    if (!c.owncurrent) flaglist[f.ply].hashkey[0] = -1;
    if (c.earlier) flaglist[f.ply - c.earlier].hashkey[0] = f.hashkey[0];
    const boardflags saved = f;
    seedrandom(11);
    const int full = evalmove(white);
    const boardflags after = f;
    f = saved;
    seedrandom(11);
    const int terms = evalunrepeated(white);
    EXPECT_EQ(std::memcmp(&f, &after, sizeof f), 0) << "the same terms added";
    EXPECT_EQ(full, c.drawn ? 0 : terms);
    EXPECT_GE(terms, 900);
    EXPECT_LE(terms, 904);
}

INSTANTIATE_TEST_SUITE_P(Evaluate, Repeat, ::testing::ValuesIn(repeatcases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace tchess
