// What a UCI search hears while it runs, through the real binary: isready,
// stop, ponderhit and quit are carried out as they come, however many
// lines wait before them for the search's end; after a stop nothing is
// heard, so every answer keeps the order of its command; the end of input
// moves at once; and no go is a search without end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtchess.h"
#include "textname.h"
#include "transcript.h"
#include "ucicheck.h"
#include "ucisession.h"

namespace {

using namespace tchess::testing;

bool isreadyok(const std::string& l) {
    return l == "readyok";
}

long firstat(const lines& out, const std::string& prefix) {
    for (size_t i = 0; i < out.size(); i++)
        if (starts(out[i], prefix)) return static_cast<long>(i);
    return -1;
}

// Lines that wait for the end of a search, sent while one runs.
const char* const waiting[] = {
    "position startpos moves e2e4",
    "ucinewgame",
    "setoption name Move Overhead value 10",
    "go depth 1",
    "uci",
};

// A search that never ends by itself, a line that waits, then isready and
// stop behind it, all in one write: no hang, one readyok, every go its
// bestmove.
class Behind : public ::testing::TestWithParam<const char*> {};

TEST_P(Behind, AWaitingLineDoesNotDeafenTheSearch) {
    const std::string line = GetParam();
    for (const std::string go : {"go infinite", "go ponder", "go ponder wtime 60000 btime 60000"}) {
        runresult r;
        const lines out =
            afteruci("position startpos\n" + go + "\n" + line + "\nisready\nstop\nquit\n", &r);
        EXPECT_TRUE(endedcleanly(r)) << go << " / " << line;
        EXPECT_EQ(countof(out, "readyok"), 1u) << go << " / " << line;
        EXPECT_EQ(bestmoves(out).size(), line == "go depth 1" ? 2u : 1u) << go << " / " << line;
        EXPECT_TRUE(wellformed(out)) << go << " / " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(UciListen, Behind, ::testing::ValuesIn(waiting), textname);

// Line by line: the search runs, a position waits, and isready is answered
// while the search goes on; stop then ends it, and the position waiting
// behind is the one the next go searches.
TEST(UciListen, ReadyokDuringASearchWithAPositionWaiting) {
    for (const std::string go : {"go infinite", "go movetime 60000"}) {
        ucisession s;
        ASSERT_TRUE(s.ok());
        s.send("position startpos");
        s.send(go);
        ASSERT_NE(s.waitforprefix("info depth 3 "), "") << go;
        s.send("position startpos moves e2e4");
        s.send("isready");
        ASSERT_EQ(s.waitfor(isreadyok, 30), "readyok") << go;
        EXPECT_EQ(firstat(s.seen(), "bestmove"), -1) << go; // the search goes on
        s.send("stop");
        const std::string first = s.waitforprefix("bestmove ");
        ASSERT_NE(first, "") << go;
        EXPECT_EQ(whitefirst().count(words(first)[1]), 1u) << first;
        s.send("go depth 2");
        const std::string second = s.waitforprefix("bestmove ");
        ASSERT_NE(second, "") << go;
        EXPECT_TRUE(legalfrom({"e2e4"}, words(second)[1])) << second;
        EXPECT_TRUE(wellformed(afteruciok(s.seen())));
        EXPECT_EQ(s.finish(), 0);
    }
}

// quit during a search ends the program, heard alone or behind lines
// that wait: the search under way gives its move; no go behind it runs.
struct quitcase {
    const char* name;
    std::vector<std::string> before; // sent between the go and the quit
};
void PrintTo(const quitcase& c, std::ostream* os) {
    *os << c.name;
}
const quitcase quitcases[] = {
    {"alone", {}},
    {"behindAWaitingLine", {"position startpos moves e2e4", "go depth 3"}},
};

class Quit : public ::testing::TestWithParam<quitcase> {};

TEST_P(Quit, DuringASearchEndsTheProgram) {
    const quitcase& c = GetParam();
    ucisession s;
    ASSERT_TRUE(s.ok());
    s.send("position startpos");
    s.send("go infinite");
    ASSERT_NE(s.waitforprefix("info depth 4 "), "");
    for (const std::string& line : c.before) s.send(line);
    s.send("quit");
    EXPECT_EQ(s.waitexit(), 0);
    EXPECT_EQ(bestmoves(s.seen()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(UciListen, Quit, ::testing::ValuesIn(quitcases),
                         [](const auto& p) { return std::string(p.param.name); });

// ponderhit is heard behind a waiting line: the search goes on on the
// clock and moves by itself, with no stop.
TEST(UciListen, PonderhitBehindAWaitingLinePutsTheSearchOnTheClock) {
    ucisession s;
    ASSERT_TRUE(s.ok());
    s.send("position startpos moves e2e4");
    s.send("go ponder wtime 2000 btime 2000");
    ASSERT_NE(s.waitforprefix("info depth 3 "), "");
    s.send("position startpos moves e2e4 e7e5");
    s.send("ponderhit");
    const std::string best = s.waitforprefix("bestmove ", 30);
    ASSERT_NE(best, "");
    EXPECT_TRUE(legalfrom({"e2e4"}, words(best)[1])) << best;
    // The position waited for the move: the next go searches it.
    s.send("go depth 1");
    const std::string next = s.waitforprefix("bestmove ");
    ASSERT_NE(next, "");
    EXPECT_TRUE(legalfrom({"e2e4", "e7e5"}, words(next)[1])) << next;
    EXPECT_EQ(s.finish(), 0);
}

// The stopped search's bestmove comes before the readyok that follows the
// stop, whatever the search was, however fast the lines come.
TEST(UciListen, StopThenIsreadyAnswersInOrder) {
    for (const std::string go :
         {"go ponder wtime 288000 btime 286000", "go infinite", "go wtime 288000 btime 286000",
          "go movetime 60000", "go depth 30"}) {
        const lines out = afteruci("setoption name Ponder value true\n"
                                   "position startpos moves e2e4 e7e5 g1f3\n" +
                                   go + "\nstop\nisready\n");
        EXPECT_EQ(countof(out, "readyok"), 1u) << go;
        const long best = firstat(out, "bestmove ");
        ASSERT_GE(best, 0) << go;
        EXPECT_LT(best, firstat(out, "readyok")) << go << "\n" << ::testing::PrintToString(out);
        EXPECT_TRUE(wellformed(out)) << go;
    }
    // And a readyok asked for before the stop comes before the bestmove.
    const lines out = afteruci("position startpos\ngo infinite\nisready\nstop\nisready\n");
    ASSERT_EQ(countof(out, "readyok"), 2u);
    const long best = firstat(out, "bestmove ");
    EXPECT_LT(firstat(out, "readyok"), best);
    EXPECT_EQ(out.back(), "readyok");
}

// The front end has gone with lines still waiting: the search moves at
// once, then the lines are carried out, each go among them moving at once.
TEST(UciListen, TheEndOfInputMovesThenCarriesOutWhatWaits) {
    runoptions o;
    o.closeearly = true;
    const runresult r = runtchess(
        {}, "uci\nposition startpos\ngo infinite\nposition startpos moves e2e4\ngo depth 20\n", o);
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    const lines out = afteruciok(splitlines(r.out));
    const lines moves = bestmoves(out);
    ASSERT_EQ(moves.size(), 2u) << r.out;
    EXPECT_EQ(whitefirst().count(moves[0]), 1u) << moves[0];
    EXPECT_TRUE(legalfrom({"e2e4"}, moves[1])) << moves[1];
    EXPECT_TRUE(wellformed(out));
}

// A long line (a long game) is one line: nothing in it is a command
// heard during the search, even what reads like one.
TEST(UciListen, APieceOfALongLineIsNoCommand) {
    std::string shuffle = "position startpos moves";
    for (int i = 0; i < 12; i++) shuffle += " g1f3 g8f6 f3g1 f6g8";
    shuffle += std::string(300 - shuffle.size(), ' ') + "isready stop";
    ASSERT_GT(shuffle.size(), 255u);
    ucisession s;
    ASSERT_TRUE(s.ok());
    s.send("position startpos");
    s.send("go infinite");
    ASSERT_NE(s.waitforprefix("info depth 3 "), "");
    s.send(shuffle);
    s.send("isready");
    ASSERT_EQ(s.waitfor(isreadyok, 30), "readyok");
    s.send("stop");
    ASSERT_NE(s.waitforprefix("bestmove "), "");
    s.send("isready");
    ASSERT_EQ(s.waitfor(isreadyok, 30), "readyok");
    const lines out = afteruciok(s.seen());
    EXPECT_EQ(countof(out, "readyok"), 2u);
    EXPECT_EQ(bestmoves(out).size(), 1u);
    EXPECT_EQ(s.finish(), 0);
}

// An empty line heard during a search leaves the command after it, sent
// once the search has ended by itself, to be carried out.
struct aftercase {
    const char* name;
    const char* command;
    const char* answer; // the prefix of its answer; nullptr: the program ends
};
void PrintTo(const aftercase& c, std::ostream* os) {
    *os << c.name;
}
const aftercase aftercases[] = {
    {"isready", "isready", "readyok"},
    {"go", "go depth 1", "bestmove "},
    {"quit", "quit", nullptr},
};

class AfterAnEmptyLine : public ::testing::TestWithParam<aftercase> {};

TEST_P(AfterAnEmptyLine, TheNextCommandIsCarriedOut) {
    const aftercase& c = GetParam();
    for (const std::string empty : {"", " ", "\t"}) {
        ucisession s;
        ASSERT_TRUE(s.ok());
        s.send("position startpos");
        s.send("go movetime 300");
        s.send(empty);
        ASSERT_NE(s.waitforprefix("bestmove "), "");
        s.send(c.command);
        if (c.answer) {
            EXPECT_NE(s.waitforprefix(c.answer, 10), "") << "after [" << empty << "]";
            EXPECT_EQ(s.finish(), 0);
        } else {
            EXPECT_EQ(s.waitexit(10), 0) << "after [" << empty << "]";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(UciListen, AfterAnEmptyLine, ::testing::ValuesIn(aftercases),
                         [](const auto& p) { return std::string(p.param.name); });

// A line longer than the program reads is refused whole, and the search
// it waited behind, and the lines after it, go on as if it had not come.
TEST(UciListen, ALineTooLongIsRefusedWhole) {
    const std::string huge = "position startpos moves " + std::string(200000, ' ') + "e2e4";
    runresult r;
    const lines out = afteruci("position startpos\ngo depth 1\n" + huge + "\nisready\ngo depth 1\n", &r);
    EXPECT_TRUE(endedcleanly(r));
    EXPECT_EQ(countof(out, "readyok"), 1u);
    const lines moves = bestmoves(out);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(whitefirst().count(moves[1]), 1u) << moves[1]; // still the initial position
    EXPECT_EQ(std::count_if(out.begin(), out.end(),
                            [](const std::string& l) {
                                return starts(l, "info string a line longer than");
                            }),
              1);
}

// Lines too long to read, more of them than the input holds, sent during
// a search that never ends by itself: the stop behind them is heard.
TEST(UciListen, ABacklogOfLinesTooLongLeavesTheStopHeard) {
    std::string script = "position startpos\ngo infinite\n";
    for (int i = 0; i < 12; i++) script += "position startpos" + std::string(200000, ' ') + "\n";
    script += "isready\nstop\n";
    runresult r;
    const lines out = afteruci(script, &r);
    EXPECT_TRUE(endedcleanly(r));
    EXPECT_EQ(countof(out, "readyok"), 1u);
    EXPECT_EQ(bestmoves(out).size(), 1u);
}

// isready is answered while the search goes on, however many blanks it
// comes with: a deeper iteration follows, no bestmove until the stop.
struct readycase {
    const char* name;
    std::string isready;
};
void PrintTo(const readycase& c, std::ostream* os) {
    *os << c.name;
}
const readycase readycases[] = {
    {"plain", "isready"},
    {"withManyBlanks", "isready" + std::string(300, ' ')},
};

class Ready : public ::testing::TestWithParam<readycase> {};

TEST_P(Ready, AnsweredWhileTheSearchGoesOn) {
    const readycase& c = GetParam();
    ucisession s;
    ASSERT_TRUE(s.ok());
    s.send("position startpos");
    s.send("go infinite");
    ASSERT_NE(s.waitforprefix("info depth 4 "), "");
    const size_t before = s.mark();
    s.send(c.isready);
    ASSERT_EQ(s.waitfor(isreadyok), "readyok");
    // The fifth iteration may have come before the readyok, which the
    // wait above passed.
    const auto deeper = [](const std::string& l) {
        return starts(l, "info depth ") && std::stoi(words(l)[2]) >= 5;
    };
    bool wentdeeper = false;
    for (const auto& l : s.since(before)) wentdeeper = wentdeeper || deeper(l);
    if (!wentdeeper) { ASSERT_NE(s.waitfor(deeper), ""); }
    EXPECT_EQ(bestmoves(afteruciok(s.seen())).size(), 0u); // still searching
    s.send("stop");
    const std::string best = s.waitforprefix("bestmove ");
    ASSERT_NE(best, "");
    EXPECT_EQ(whitefirst().count(words(best)[1]), 1u) << best;
    EXPECT_TRUE(wellformed(afteruciok(s.seen())));
    EXPECT_EQ(s.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(UciListen, Ready, ::testing::ValuesIn(readycases),
                         [](const auto& p) { return std::string(p.param.name); });

// A limit below the shortest search is the shortest search, and says so.
TEST(UciListen, LimitsBelowOneAreTheShortestSearch) {
    const struct {
        const char* go;
        const char* said;
    } cases[] = {
        {"go depth 0", "info string depth 0 is less than one ply: searching as for depth 1"},
        {"go depth -1", "info string depth -1 is less than one ply: searching as for depth 1"},
        {"go nodes 0", "info string nodes 0 is less than one node: searching as for nodes 1"},
        {"go nodes -5", "info string nodes -5 is less than one node: searching as for nodes 1"},
        {"go mate 0", "info string mate 0 is less than one move: searching as for mate 1"},
        {"go mate -3", "info string mate -3 is less than one move: searching as for mate 1"},
    };
    for (const auto& c : cases) {
        const lines out = afteruci(std::string("position startpos\n") + c.go + "\n");
        EXPECT_EQ(countof(out, c.said), 1u) << c.go << ::testing::PrintToString(out);
        EXPECT_EQ(bestmoves(out).size(), 1u) << c.go;
        // A node limit is looked at every few thousand nodes, after the
        // first iteration: only the depth limits fix the last one.
        if (std::string(c.go).find("nodes") == std::string::npos) {
            EXPECT_EQ(field(lastinfo(out), "depth"), 1) << c.go;
        }
        EXPECT_TRUE(wellformed(out)) << c.go;
    }
}

// A backlog of lines that wait during a search: every one answered after
// it, in order, and the search still hears isready and stop behind them.
TEST(UciListen, ABacklogWaitsInOrder) {
    std::string script = "position startpos\ngo infinite\n";
    // More than a 64 KiB buffer would hold before the isready and the stop.
    for (int i = 0; i < 4000; i++) script += "position startpos moves e2e4\n";
    script += "isready\nstop\ngo depth 1\n";
    const lines out = afteruci(script);
    ASSERT_EQ(countof(out, "readyok"), 1u);
    const lines moves = bestmoves(out);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_LT(firstat(out, "readyok"), firstat(out, "bestmove"));
    EXPECT_TRUE(legalfrom({"e2e4"}, moves[1])) << moves[1];
}

} // namespace
