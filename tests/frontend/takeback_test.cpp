// The flow commands at the console: go, force, take-backs and new, seen in
// the whole transcript, in the positions the diagrams show and in the
// legality of every computer move where it was played. The computer thinks
// for 0 seconds (-t0), one iteration per move.
#include <gtest/gtest.h>

#include "replay.h"
#include "runtchess.h"
#include "transcript.h"

namespace {

using namespace tchess::testing;
using lines = std::vector<std::string>;

// A computer turn, from the diagram before its search to the one after its
// move; `rootmoves` 0 where the number of legal moves is not checked.
lines computer(int rootmoves = 20) {
    return lines{"@board"} + computerturn(1, rootmoves) + lines{"@board"};
}

struct boardcheck {
    size_t diagram; // its index among the diagrams printed
    lines moves;    // the moves of the game it shows
};

struct flowcase {
    const char* name;
    lines args;
    std::string script;
    lines expected; // after the banner
    // The games played, in order, "*" standing for the next computer move.
    std::vector<lines> games;
    std::vector<boardcheck> boards;
};
void PrintTo(const flowcase& c, std::ostream* os) {
    *os << c.name;
}

const flowcase flowcases[] = {
    // The second undo takes back the human's own move; from then on both
    // colours come from the interpreter until go, which gives the computer
    // the colour to move for the rest of the game.
    {"undoTwiceThenGo",
     {"-t0"},
     "e2e4\nundo\nlist\nundo\nlist\ngo\ne7e5\n",
     lines{prompt, "@board"} + computer() +
         lines{prompt, "@board", prompt, "", "@black20", prompt, "@board", prompt, "", "@white20",
               prompt} +
         computer() + lines{prompt, "@board"} + computer(0) + lines{prompt},
     {{"e2e4", "*"}, {"*", "e7e5", "*"}},
     {{0, {"e2e4"}}, {3, {"e2e4"}}, {4, {}}}},
    // force: moves are only recorded until go.
    {"forceRecordsMovesUntilGo",
     {"-t0"},
     "force\ne2e4\ne7e5\ngo\n",
     lines{prompt, prompt, "@board", prompt, "@board", prompt} + computer(0) + lines{prompt},
     {{"e2e4", "e7e5", "*"}},
     {{1, {"e2e4", "e7e5"}}}},
    {"goFirstGivesComputerWhite",
     {"-t0"},
     "go\ne7e5\n",
     lines{prompt} + computer() + lines{prompt, "@board"} + computer(0) + lines{prompt},
     {{"*", "e7e5", "*"}},
     {}},
    // Nothing to take back: no diagram, and the computer still answers.
    {"takebacksAtStartChangeNothing",
     {"-t0"},
     "undo\nback\nremove\nlist\ne2e4\n",
     lines{prompt, prompt, prompt, prompt, "", "@white20", prompt, "@board"} + computer() +
         lines{prompt},
     {{"e2e4", "*"}},
     {}},
    {"removeTakesBackTwoPlies",
     {"-t0"},
     "e2e4\nremove\nlist\nd2d4\n",
     lines{prompt, "@board"} + computer() +
         lines{prompt, "@board", prompt, "", "@white20", prompt, "@board"} + computer() +
         lines{prompt},
     {{"e2e4", "*"}, {"d2d4", "*"}},
     {{3, {}}, {4, {"d2d4"}}}},
    {"removeWithOnePlyChangesNothing",
     {"-pW", "-t0"},
     "remove\nlist\n",
     computer() + lines{prompt, prompt, "", "@black20", prompt},
     {{"*"}},
     {}},
    // new at Black's turn: White to move in the initial position, so a
    // black move of the old game is refused.
    {"newAtBlacksTurn",
     {"-pW", "-t0"},
     "new\nlist\ne7e5\nd2d4\n",
     computer() +
         lines{prompt, prompt, "", "@white20", prompt, "Error (unknown command): e7e5", prompt,
               "@board"} +
         computer() + lines{prompt},
     {{"*"}, {"d2d4", "*"}},
     {{2, {"d2d4"}}}},
    {"newAtWhitesTurnRestartsTheMoveCount",
     {"-t0"},
     "e2e4\nnew\nlist\ne2e4\n",
     lines{prompt, "@board"} + computer() +
         lines{prompt, prompt, "", "@white20", prompt, "@board"} + computer() + lines{prompt},
     {{"e2e4", "*"}, {"e2e4", "*"}},
     {{3, {"e2e4"}}}},
    {"newLeavesForceMode",
     {"-t0"},
     "force\ne2e4\nnew\ne2e4\n",
     lines{prompt, prompt, "@board", prompt, prompt, "@board"} + computer() + lines{prompt},
     {{"e2e4"}, {"e2e4", "*"}},
     {{1, {"e2e4"}}}},
};

class Flow : public ::testing::TestWithParam<flowcase> {};

TEST_P(Flow, TranscriptBoardsAndComputerMoves) {
    const flowcase& c = GetParam();
    const runresult r = runtchess(c.args, c.script);
    EXPECT_TRUE(endedcleanly(r));
    const lines out = splitlines(r.out);
    ASSERT_TRUE(sametranscript(out, console(c.expected)));

    const lines played = computermoves(out);
    size_t next = 0;
    for (const lines& moves : c.games) {
        replay game;
        for (const std::string& m : moves) {
            ASSERT_TRUE(m != "*" || next < played.size());
            const std::string move = m == "*" ? played[next++] : m;
            ASSERT_TRUE(game.play(move)) << move << " in " << r.out;
        }
    }
    EXPECT_EQ(next, played.size());

    // A search of less than a second counts as taking one.
    const auto stats = statisticlines(out);
    EXPECT_EQ(stats.size(), played.size());
    for (const auto& s : stats) EXPECT_EQ(s.persecond, s.nodes + s.hits);

    const auto shown = diagrams(out);
    for (const boardcheck& b : c.boards) {
        ASSERT_LT(b.diagram, shown.size());
        replay game;
        for (const std::string& m : b.moves) ASSERT_TRUE(game.play(m)) << m;
        EXPECT_EQ(shown[b.diagram].ranks, game.ranks()) << "diagram " << b.diagram;
        EXPECT_EQ(shown[b.diagram].moveno, static_cast<int>(b.moves.size() + 1) / 2)
            << "diagram " << b.diagram;
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, Flow, ::testing::ValuesIn(flowcases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
