// What the console does with input that arrives while the computer thinks.
// From a file or a pipe every line waits for the next prompt, "quit" too,
// so a script is carried out in order, and the end of input never cuts a
// move short: the computer moves (with -pC plays its whole game), then the
// program ends. At a terminal "quit" typed during a search ends it at once.
#include <gtest/gtest.h>

#include "replay.h"
#include "runtchess.h"
#include "terminal.h"
#include "transcript.h"

namespace {

using namespace tchess::testing;
using lines = std::vector<std::string>;

// Searched to depth 25, the first move would take far longer than the
// runner's timeout.
const std::string deep = "sd 25\ngo\n";

size_t moveline(const std::string& out) {
    return out.find("\nmove ");
}

struct scriptcase {
    const char* name;
    std::vector<std::string> args;
    std::string script;
    bool closeearly; // the input ends at once, as printf's or /dev/null's does
    size_t moves;    // the computer's move lines before the program ends
};

// Each script ends with the computer's move(s) made and then the program.
const scriptcase scripts[] = {
    {"QuitAfterAMoveWaitsForTheReply", {}, "e2e4\nquit\n", true, 1},
    {"QuitAfterGoWaitsForTheMove", {}, "sd 4\ngo\nquit\n", false, 1},
    {"EndOfInputAfterAMoveWaitsForTheReply", {}, "e2e4\n", true, 1},
    {"EndOfInputDuringTheComputersFirstMove", {"-pW"}, "", true, 1},
    {"LinesAfterQuitAreNeverRead", {}, "e2e4\nquit\ne7e5\n", true, 1},
};

class Script : public ::testing::TestWithParam<scriptcase> {};

TEST_P(Script, TheComputerMovesBeforeTheProgramEnds) {
    const scriptcase& c = GetParam();
    runoptions o;
    o.closeearly = c.closeearly;
    const runresult r = runtchess(c.args, c.script, o);
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    const lines out = splitlines(r.out);
    EXPECT_EQ(computermoves(out).size(), c.moves) << r.out;
    // The move is followed by the board after it.
    size_t lastmove = 0, lastboard = 0;
    for (size_t i = 0; i < out.size(); i++) {
        if (out[i].rfind("move ", 0) == 0) lastmove = i;
        if (isdiagramat(out, i)) lastboard = i;
    }
    EXPECT_GT(lastboard, lastmove) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Thinking, Script, ::testing::ValuesIn(scripts),
                         [](const auto& test) { return std::string(test.param.name); });

// With no input at all the computer plays both sides to the end of the
// game: the moves it printed end in mate, stalemate or a draw by rule.
TEST(Thinking, SelfPlayWithNoInputPlaysTheWholeGame) {
    runoptions o;
    o.closeearly = true;
    o.timeout = 60;
    const runresult r = runtchess({"-pC", "-t0"}, "", o);
    EXPECT_TRUE(endedcleanly(r)) << r.out.substr(0, 2000);
    const lines moves = computermoves(splitlines(r.out));
    ASSERT_GT(moves.size(), 2u) << r.out.substr(0, 2000);
    replay game;
    for (const std::string& m : moves) ASSERT_TRUE(game.play(m)) << m;
    EXPECT_NE(game.over(), ending::none) << moves.size() << " moves, the last " << moves.back();
}

// A script piped in ends its input before the computer has moved: the
// lines after "go" are still carried out, after the move.
TEST(Thinking, LinesLeftAtTheEndOfInputAreCarriedOut) {
    runoptions o;
    o.closeearly = true;
    const runresult r = runtchess({}, "sd 2\ngo\nlist\n", o);
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    const size_t moved = moveline(r.out);
    const size_t listed = r.out.find("a7a6");
    ASSERT_NE(moved, std::string::npos) << r.out;
    ASSERT_NE(listed, std::string::npos) << r.out;
    EXPECT_LT(moved, listed);
}

TEST(Thinking, OtherLinesWaitForTheNextPrompt) {
    // The list comes after the computer's move, for the position after it.
    const runresult r = runtchess({}, "sd 2\ngo\nlist\n");
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    const size_t moved = moveline(r.out);
    const size_t listed = r.out.find("a7a6");
    ASSERT_NE(moved, std::string::npos) << r.out;
    ASSERT_NE(listed, std::string::npos) << r.out;
    EXPECT_LT(moved, listed);
}

// A person's only way out of a long search: Ctrl-C is ignored.
TEST(Thinking, QuitTypedAtATerminalEndsALongSearchAtOnce) {
    const runresult r = runatterminal({}, deep + "quit\n");
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    EXPECT_EQ(moveline(r.out), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Tchess: enter move >"), std::string::npos) << r.out;
}

// Ctrl-D at a terminal is the end of input: the move is still made.
TEST(Thinking, EndOfInputAtATerminalWaitsForTheMove) {
    const runresult r = runatterminal({}, "sd 5\ngo\n\x04");
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    EXPECT_EQ(computermoves(splitlines(r.out)).size(), 1u) << r.out;
}

} // namespace
