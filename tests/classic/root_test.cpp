// The root search: iterative deepening, its stops, the thinking and exit
// lines, the resignation count and the choice left in bmove.
#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/console/report.h"
#include "frontend/settings.h"
#include "line.h"
#include "movegen/attack.h"
#include "classic/search.h"
#include "testutil.h"

namespace tchess {
namespace {

using testing::squareat;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

const char* const startfen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// 1. Ra6 and 2. b7 or Rxa7 mate; White has no check to begin with.
const char* const matein2 = "kbK5/pp6/1P6/8/8/8/8/R7 w - - 0 1";
// Two queens up for Black: every white move is hopeless.
const char* const hopeless = "qq2k3/8/8/8/8/8/8/4K3 w - - 0 1";

const std::string resigning = "TarnwickChess thinking about resigning";

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

struct thinking {
    int depth = 0, value = 0, elapsed = 0;
    long long nodes = 0;
    std::vector<std::string> moves; // from the root down
};

// "%d %d %d %d " and then "%c%d%c%d " for each move of the continuation.
bool parse(const std::string& line, thinking& t) {
    static const std::regex form("(\\d+) (-?\\d+) (\\d+) (\\d+) ((?:[a-h][1-8][a-h][1-8] )*)");
    std::smatch m;
    if (!std::regex_match(line, m, form)) return false;
    t.depth = std::stoi(m[1]);
    t.value = std::stoi(m[2]);
    t.elapsed = std::stoi(m[3]);
    t.nodes = std::stoll(m[4]);
    t.moves.clear();
    const std::string list = m[5];
    for (size_t i = 0; i + 5 <= list.size(); i += 5) t.moves.push_back(list.substr(i, 4));
    return true;
}

// Whether the continuation can be played from the current position.
bool playable(int side, const std::vector<std::string>& moves) {
    const boardtype b = board;
    int32_t table[3][16], pawns[3][8];
    std::memcpy(table, piecetable, sizeof table);
    std::memcpy(pawns, pawnfield, sizeof pawns);
    bool ok = true;
    for (const std::string& text : moves) {
        if (!testing::playtext(side, text)) {
            ok = false;
            break;
        }
        side = opponent[side];
    }
    board = b;
    std::memcpy(piecetable, table, sizeof table);
    std::memcpy(pawnfield, pawns, sizeof pawns);
    return ok;
}

bool mated(int side) {
    return testing::legalcount(side) == 0 && incheck(side, piecetable[side][0]);
}

// Whether the continuation can be played and ends with its last mover's
// opponent mated.
bool endsinmate(int side, const std::vector<std::string>& moves) {
    if (!playable(side, moves)) return false;
    const boardtype b = board;
    int32_t table[3][16], pawns[3][8];
    std::memcpy(table, piecetable, sizeof table);
    std::memcpy(pawns, pawnfield, sizeof pawns);
    for (const std::string& text : moves) {
        playmove(side, testing::legalmove(side, text.c_str()));
        side = opponent[side];
    }
    const bool mate = mated(side);
    board = b;
    std::memcpy(piecetable, table, sizeof table);
    std::memcpy(pawnfield, pawns, sizeof pawns);
    return mate;
}

// A mate in at most n moves of `side`, found by trying everything.
bool matein(int side, int n) {
    movelist ml;
    genmoves(side, ml);
    for (int i = 0; i <= ml.last; i++) {
        const boardflags saved = board.flags;
        playmove(side, ml.moves[i]);
        bool forced = mated(opponent[side]);
        if (!forced && n > 1) {
            movelist replies;
            genmoves(opponent[side], replies);
            forced = replies.last >= 0;
            for (int j = 0; j <= replies.last && forced; j++) {
                const boardflags inner = board.flags;
                playmove(opponent[side], replies.moves[j]);
                forced = matein(side, n - 1);
                unplaymove(opponent[side], replies.moves[j]);
                board.flags = inner;
            }
        }
        unplaymove(side, ml.moves[i]);
        board.flags = saved;
        if (forced) return true;
    }
    return false;
}

// One root search as the game loop starts it, with its output.
int runroot(int side, std::vector<std::string>& out) {
    nodes = transhits = transadds = 0;
    timeleft = 1;
    CaptureStdout();
    const int value = firstlevel(side);
    out = lines(GetCapturedStdout());
    return value;
}

std::string exitline(int depth, int moves) {
    return "Exit move = " + std::to_string(depth) + "." + std::to_string(moves);
}

void defaultsettings() {
    limits.seconds = notimelimit;
    limits.depth = 4;
    disppv = 1;
    resigncounter = 0;
    reporting = consolereports();
}

class Root : public ::testing::Test {
  protected:
    void SetUp() override { defaultsettings(); }
};

TEST_F(Root, MateInOneEndsTheDeepeningAtDepthOne) {
    const int side = testing::setup("7k/P7/6K1/8/8/8/8/8 w - - 0 1");
    limits.depth = 6;
    std::vector<std::string> out;
    EXPECT_EQ(runroot(side, out), 10000);
    ASSERT_EQ(out.size(), 2u);
    thinking t;
    ASSERT_TRUE(parse(out[0], t)) << out[0];
    EXPECT_EQ(t.depth, 1);
    EXPECT_EQ(t.value, 10000);
    EXPECT_EQ(t.nodes, nodes);
    EXPECT_EQ(t.moves, std::vector<std::string>{"a7a8"}) << "no promotion letter";
    // The mate fails high, so the depth is not raised before the stop.
    EXPECT_EQ(out[1], exitline(1, testing::legalcount(side)));
    EXPECT_TRUE(bmove.from == squareat("a7") && bmove.to == squareat("a8"));
    EXPECT_TRUE(bmove.special == queen || bmove.special == rook);
    EXPECT_EQ(bmove.score, 10000);
}

TEST_F(Root, MateInTwo) {
    const int side = testing::setup(matein2);
    ASSERT_FALSE(matein(white, 1));
    ASSERT_TRUE(matein(white, 2));
    limits.depth = 8;
    std::vector<std::string> out;
    EXPECT_EQ(runroot(side, out), 10000);
    EXPECT_LT(maxdepth, 8) << "the mate stops the deepening";
    // Every reply to the chosen move runs into a mate at once.
    playmove(white, bmove);
    movelist replies;
    genmoves(black, replies);
    ASSERT_GE(replies.last, 0);
    for (int j = 0; j <= replies.last; j++) {
        const boardflags saved = board.flags;
        playmove(black, replies.moves[j]);
        EXPECT_TRUE(matein(white, 1)) << "reply " << j;
        unplaymove(black, replies.moves[j]);
        board.flags = saved;
    }
}

// Black is mated next move whatever it plays. An iteration in which every
// move is valued a mate shows the line of the move that stands, which ends
// in the mate, not a line left from the iteration before (from which a
// front end would count the moves to mate); the seeds vary the random term
// of the iterations before.
TEST_F(Root, EveryMoveMatedShowsAMateLine) {
    int matedlines = 0;
    for (unsigned seed = 1; seed <= 8; seed++) {
        const int side = testing::setup("7k/p7/5KQ1/8/8/8/8/8 b - - 0 1", seed);
        limits.depth = 3;
        std::vector<std::string> out;
        EXPECT_LE(runroot(side, out), -800) << "seed " << seed;
        for (const std::string& l : out) {
            thinking t;
            if (!parse(l, t) || t.value > -10000) continue;
            matedlines++;
            EXPECT_TRUE(endsinmate(side, t.moves)) << "seed " << seed << ": " << l;
        }
    }
    EXPECT_GE(matedlines, 8);
}

TEST_F(Root, NoTimeStopsAfterTheFirstIteration) {
    const int side = testing::setup(startfen);
    limits.seconds = 0;
    std::vector<std::string> out;
    const int value = runroot(side, out);
    ASSERT_EQ(out.size(), 2u);
    thinking t;
    ASSERT_TRUE(parse(out[0], t)) << out[0];
    EXPECT_EQ(t.depth, 1);
    EXPECT_EQ(t.value, value);
    ASSERT_EQ(t.moves.size(), 1u);
    EXPECT_TRUE(playable(side, t.moves));
    EXPECT_EQ(out[1], exitline(2, 20));
    EXPECT_EQ(bmove.score, value);
}

TEST_F(Root, HopelessFirstIterationIsRepeatedOnceWide) {
    const int side = testing::setup(hopeless);
    limits.seconds = 0;
    std::vector<std::string> out;
    runroot(side, out);
    ASSERT_EQ(out.size(), 4u);
    thinking first, second;
    ASSERT_TRUE(parse(out[0], first)) << out[0];
    ASSERT_TRUE(parse(out[1], second)) << out[1];
    EXPECT_EQ(first.depth, 1);
    EXPECT_LE(first.value, -900);
    EXPECT_EQ(second.depth, 1);
    EXPECT_EQ(out[2], exitline(2, testing::legalcount(side)));
    EXPECT_EQ(out[3], resigning);
}

struct thresholdcase {
    const char* name;
    int behind; // Black's lead in material
    int value;
    bool repeated, resigning;
};

// The white king on e4 has eight moves; in the mating phase Black then
// stands at its lead plus 80 - 5 x distance - 10 x edge distance, at
// least 30 (after Kd4 or Ke5), so the best move is worth -(lead + 30).
const thresholdcase thresholdcases[] = {
    {"failslowatstartalpha", 870, -900, true, true},
    {"abovestartalpha", 869, -899, false, true},
    {"hopelessatminus800", 770, -800, false, true},
    {"notatminus799", 769, -799, false, false},
};

class Threshold : public ::testing::TestWithParam<thresholdcase> {};

TEST_P(Threshold, EqualValuesCountAsFailingLowAndHopeless) {
    const thresholdcase& c = GetParam();
    const int side = testing::setup("k7/8/8/8/4K3/8/8/8 w - - 0 1");
    gamestate = 3;
    board.flags.material[black] = board.flags.material[white] + c.behind;
    defaultsettings();
    limits.seconds = 0;
    std::vector<std::string> out;
    EXPECT_EQ(runroot(side, out), c.value);
    const size_t thinks = c.repeated ? 2 : 1;
    ASSERT_EQ(out.size(), thinks + 1 + (c.resigning ? 1 : 0));
    for (size_t i = 0; i < thinks; i++) {
        thinking t;
        ASSERT_TRUE(parse(out[i], t)) << out[i];
        EXPECT_EQ(t.depth, 1);
        EXPECT_EQ(t.value, c.value);
    }
    EXPECT_EQ(out[thinks], exitline(2, 8));
    if (c.resigning) { EXPECT_EQ(out.back(), resigning); }
}

INSTANTIATE_TEST_SUITE_P(Root, Threshold, ::testing::ValuesIn(thresholdcases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Root, ResignsOnTheThirdHopelessSearchInARow) {
    struct step {
        const char* fen;
        std::vector<std::string> out;
    };
    const std::vector<std::string> thinks = {resigning};
    const std::vector<std::string> resigns = {resigning, "TarnwickChess resigns", "resign"};
    const step steps[] = {
        {hopeless, thinks}, {hopeless, thinks}, {hopeless, resigns}, {hopeless, thinks},
        {startfen, {}},     {hopeless, thinks}, {hopeless, thinks},  {hopeless, resigns},
    };
    disppv = 0;
    limits.seconds = 0;
    for (const step& s : steps) {
        const int side = testing::setup(s.fen);
        compplayer = side;
        nodes = transhits = transadds = 0;
        CaptureStdout();
        findbestmove(side);
        EXPECT_EQ(lines(GetCapturedStdout()), s.out) << s.fen;
    }
}

struct depthcase {
    const char* name;
    const char* fen;
    int maxtime, depthsetting;
    int exitdepth; // 0: ended by the mate
};

const depthcase depthcases[] = {
    {"settingbelowone", startfen, notimelimit, 0, 2},
    {"settingone", startfen, notimelimit, 1, 2},
    {"settingthree", startfen, notimelimit, 3, 4},
    {"mateoutofreach", matein2, notimelimit, 1, 2},
    // With a working clock the setting does not bound the search.
    {"clockinforce", matein2, 1000, 1, 0},
};

class Depth : public ::testing::TestWithParam<depthcase> {};

TEST_P(Depth, UntimedSearchStopsAfterTheDepthSetting) {
    const depthcase& c = GetParam();
    const int side = testing::setup(c.fen);
    defaultsettings();
    limits.seconds = c.maxtime;
    limits.depth = c.depthsetting;
    std::vector<std::string> out;
    const int value = runroot(side, out);
    ASSERT_GE(out.size(), 2u);
    int last = 0;
    for (size_t i = 0; i + 1 < out.size(); i++) {
        thinking t;
        ASSERT_TRUE(parse(out[i], t)) << out[i];
        EXPECT_GE(t.depth, last) << "one line per iteration, deepening";
        last = t.depth;
        EXPECT_FALSE(t.moves.empty());
        EXPECT_TRUE(playable(side, t.moves)) << out[i];
    }
    const int moves = testing::legalcount(side);
    if (c.exitdepth) {
        EXPECT_EQ(last, c.exitdepth - 1);
        EXPECT_EQ(out.back(),
                  "Exit move = " + std::to_string(c.exitdepth) + "." + std::to_string(moves));
        EXPECT_NE(value, 10000);
    } else {
        EXPECT_EQ(value, 10000);
        EXPECT_GT(last, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Root, Depth, ::testing::ValuesIn(depthcases),
                         [](const auto& p) { return std::string(p.param.name); });

struct nomovecase {
    const char* name;
    const char* fen;
    int value;
};
void PrintTo(const nomovecase& c, std::ostream* out) {
    *out << c.name;
}

const nomovecase nomovecases[] = {
    {"mated", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", -10000},
    {"stalemated", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0},
    {"matedwhite", "8/8/8/8/8/5k2/5q2/5K2 w - - 0 1", -10000},
};

class NoMove : public ::testing::TestWithParam<nomovecase> {};

// Whatever front end asks, a position without a legal move is searched no
// further and gives no move: the board stays as it is, and nothing is
// printed or counted.
TEST_P(NoMove, RootLeavesEmptymoveAndSearchesNothing) {
    const nomovecase& c = GetParam();
    defaultsettings();
    const int side = testing::setup(c.fen);
    ASSERT_EQ(testing::legalcount(side), 0);
    const boardtype before = board;
    resigncounter = 2;
    std::memset(&bmove, 0x55, sizeof bmove);
    nodes = 0;
    const int value = findbestmove(side);
    EXPECT_TRUE(nomove(bmove));
    EXPECT_EQ(bmove.from, emptymove.from);
    EXPECT_EQ(bmove.to, emptymove.to);
    EXPECT_EQ(bmove.piece, emptymove.piece);
    EXPECT_EQ(bmove.score, c.value);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(resigncounter, 2);
    EXPECT_EQ(nodes, 0);
    EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0);
    std::vector<std::string> out;
    runroot(side, out); // with the console's thinking and exit lines
    EXPECT_TRUE(out.empty()) << out[0];
    EXPECT_TRUE(nomove(bmove));
}

INSTANTIATE_TEST_SUITE_P(Root, NoMove, ::testing::ValuesIn(nomovecases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Root, EveryMoveLosingLeavesTheFirstRootMove) {
    const int side = testing::setup("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    // Every king move costs White 20000 or more in square score, so Black
    // stands better than a mate after each of them; d1 costs least.
    std::memset(sv, 0, sizeof sv);
    const struct {
        const char* square;
        int value;
    } costs[] = {{"d1", -20000}, {"d2", -20100}, {"e2", -20200}, {"f2", -20300}, {"f1", -20400}};
    for (const auto& c : costs) sv[white][king][squareat(c.square)] = c.value;
    ASSERT_EQ(testing::legalcount(side), 5);
    limits.seconds = 0;
    std::memset(&bmove, 0x55, sizeof bmove);
    std::vector<std::string> out;
    const int value = runroot(side, out);
    EXPECT_LE(value, -10000);
    EXPECT_EQ(bmove.score, value);
    // The root list is sorted best first: its first move loses least.
    EXPECT_EQ(bmove.from, squareat("e1"));
    EXPECT_EQ(bmove.to, squareat("d1"));
    EXPECT_EQ(bmove.piece, king);
    ASSERT_EQ(out.size(), 4u);
    thinking t;
    ASSERT_TRUE(parse(out[0], t)) << out[0];
    EXPECT_EQ(t.value, -10000);
    EXPECT_TRUE(t.moves.empty());
    EXPECT_EQ(out[2], exitline(2, 5));
    EXPECT_EQ(out[3], resigning);
}

} // namespace
} // namespace tchess
