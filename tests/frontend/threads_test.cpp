// The strong search on several threads through the binary: a UCI session
// on four threads answers go depth, go movetime and go infinite with a
// legal bestmove, isready while the four search, and quit with a clean
// exit; the Threads option, xboard's cores and --threads refuse what is
// out of range.
#include <gtest/gtest.h>

#include <string>

#include "runtchess.h"
#include "strong/threads.h"
#include "transcript.h"
#include "ucicheck.h"
#include "ucisession.h"

namespace {

using namespace tchess::testing;

TEST(Threads, FourThreadsAnswerEveryGoAndQuitEndsTheProgram) {
    ucisession s(false); // UCI's own style: Strong
    ASSERT_TRUE(s.ok());
    s.send("setoption name Threads value 4");
    ASSERT_TRUE(s.ready());
    s.send("position startpos moves e2e4");
    for (const std::string go : {"go depth 9", "go movetime 300"}) {
        s.send(go);
        const std::string best = s.waitforprefix("bestmove ");
        ASSERT_NE(best, "") << go;
        EXPECT_TRUE(legalfrom({"e2e4"}, words(best)[1])) << go << ": " << best;
    }
    s.send("go infinite");
    ASSERT_NE(s.waitforprefix("info depth 4 "), "");
    const size_t m = s.mark();
    ASSERT_TRUE(s.ready(30));
    EXPECT_TRUE(bestmoves(s.since(m)).empty()) << "the four threads search on";
    s.send("stop");
    const std::string best = s.waitforprefix("bestmove ");
    ASSERT_NE(best, "");
    EXPECT_TRUE(legalfrom({"e2e4"}, words(best)[1])) << best;
    EXPECT_TRUE(wellformed(afteruciok(s.seen())));
    // Quit in the middle of a search on four threads: every thread is
    // stopped and joined, and the program ends with status 0.
    s.send("go infinite");
    ASSERT_NE(s.waitforprefix("info depth 3 "), "");
    s.send("quit");
    EXPECT_EQ(s.waitexit(), 0);
}

TEST(Threads, OptionOutsideItsRangeIsRefusedWithAReason) {
    const std::string max = std::to_string(tchess::strong::maxthreads());
    runresult r;
    const lines out = afteruci("setoption name Threads value 0\n"
                               "setoption name Threads value " +
                                   std::to_string(tchess::strong::maxthreads() + 1) +
                                   "\nsetoption name Threads value four\n"
                                   "setoption name Threads value 2\nisready\n",
                               &r);
    EXPECT_TRUE(endedcleanly(r));
    for (const std::string& bad :
         {std::string("0"), std::to_string(tchess::strong::maxthreads() + 1), std::string("four")})
        EXPECT_EQ(countof(out, "info string Threads takes 1 to " + max + ", not " + bad), 1u)
            << bad << "\n"
            << r.out;
    EXPECT_EQ(out.back(), "readyok") << r.out;
}

TEST(Threads, CommandLineSetsTheDefaultAndRefusesABadCount) {
    runoptions o;
    o.choosestyle = false;
    const runresult good = runtchess({"--threads=3"}, "uci\nquit\n", o);
    EXPECT_TRUE(endedcleanly(good));
    EXPECT_NE(good.out.find("\noption name Threads type spin default 3 min 1 max "),
              std::string::npos)
        << good.out;
    for (const std::string bad : {"0", "x", "3x", ""}) {
        const runresult r = runtchess({"--threads=" + bad}, "quit\n", o);
        EXPECT_TRUE(r.exited) << bad;
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_EQ(r.out, "") << bad;
        EXPECT_NE(r.err.find("--threads takes 1 to "), std::string::npos) << bad << r.err;
    }
}

// xboard's cores: the strong style searches on them; a count below one is
// an error, one beyond what the program runs is taken as its most.
TEST(Threads, XboardCoresAreTakenUpToTheMost) {
    runoptions o;
    o.choosestyle = false;
    const runresult r = runtchess({"--style=strong"},
                                  "xboard\nprotover 2\nnew\ncores 0\ncores 100000\ncores 4\n"
                                  "sd 6\ngo\nquit\n",
                                  o);
    EXPECT_TRUE(endedcleanly(r));
    const std::vector<std::string> out = splitlines(r.out);
    EXPECT_EQ(countof(out, "Error (cores takes a number from 1): cores 0"), 1u) << r.out;
    size_t errors = 0, moves = 0;
    for (const std::string& l : out) {
        errors += l.rfind("Error", 0) == 0;
        moves += l.rfind("move ", 0) == 0;
    }
    EXPECT_EQ(errors, 1u) << r.out;
    EXPECT_EQ(moves, 1u) << r.out;
}

} // namespace
