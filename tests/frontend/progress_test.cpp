// What the strong search shows while it thinks, through the real binary:
// seldepth and hashfull in UCI's iteration lines, the root move searched and
// a line at least once a second in a long search, and xboard's "stat01"
// answer to "." in analysis.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "runtchess.h"
#include "transcript.h"
#include "ucicheck.h"

namespace {

using namespace tchess::testing;

// 1. e4 e5 2. Nf3 Nc6 3. Bc4 Nf6: White has 33 moves.
const std::vector<std::string> italian = {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6"};
const std::string italianfen = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
constexpr int italianmoves = 33;

std::string italianposition() {
    std::string p = "position startpos moves";
    for (const auto& m : italian) p += " " + m;
    return p;
}

runoptions strongofuci() {
    runoptions o;
    o.choosestyle = false; // UCI's own style, Strong
    return o;
}

TEST(UciProgress, IterationLinesTellSeldepthAndHashfull) {
    const runresult r = runtchess({}, "uci\n" + italianposition() + "\ngo depth 9\n", strongofuci());
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    const lines out = afteruciok(splitlines(r.out));
    EXPECT_TRUE(wellformed(out)) << r.out;
    int shown = 0;
    long long lastfull = -1;
    for (const std::string& l : out) {
        if (!std::regex_match(l, infopattern)) continue;
        // One line for each finished iteration, besides those of the
        // windows that failed on the way.
        if (l.find("upperbound") == std::string::npos && l.find("lowerbound") == std::string::npos)
            shown++;
        EXPECT_GE(field(l, "seldepth"), field(l, "depth")) << l;
        lastfull = field(l, "hashfull");
        EXPECT_GE(lastfull, 0) << l;
        EXPECT_LE(lastfull, 1000) << l;
    }
    EXPECT_EQ(shown, 9) << r.out;
    EXPECT_GT(lastfull, 0) << r.out; // nine iterations leave entries
}

TEST(UciProgress, TheClassicStyleKeepsItsLines) {
    const runresult r = runtchess(
        {}, "uci\nsetoption name Style value Classic\n" + italianposition() + "\ngo depth 3\n",
        strongofuci());
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    for (const std::string& l : splitlines(r.out)) {
        EXPECT_EQ(l.find("seldepth"), std::string::npos) << l;
        EXPECT_EQ(l.find("hashfull"), std::string::npos) << l;
        EXPECT_EQ(l.find("currmove"), std::string::npos) << l;
    }
}

const std::regex statpattern("stat01: ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)( ([a-h][1-8][a-h][1-8]))?");

TEST(XboardProgress, DotInAnalysisAnswersStat01) {
    runoptions o;
    o.choosestyle = false;
    o.pause = 0.4; // each line after the search has begun
    const runresult r = runtchess({"--style=strong"},
                                  "xboard\nprotover 2\nsetboard " + italianfen +
                                      "\nanalyze\n.\n.\nexit\nquit\n",
                                  o);
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    int answers = 0;
    for (const std::string& l : splitlines(r.out)) {
        std::smatch m;
        if (!std::regex_match(l, m, statpattern)) {
            EXPECT_EQ(l.rfind("stat01", 0), std::string::npos) << l;
            continue;
        }
        answers++;
        EXPECT_GE(std::stoll(m[3]), 1) << l;                        // the depth
        EXPECT_LE(std::stoll(m[4]), italianmoves) << l;             // moves left
        EXPECT_EQ(std::stoll(m[5]), italianmoves) << l;             // all of them
        if (m[7].matched) { EXPECT_TRUE(legalfrom(italian, m[7])) << l; }
    }
    EXPECT_EQ(answers, 2) << r.out;
}

TEST(XboardProgress, ClassicHasNothingToSayToDot) {
    runoptions o;
    o.choosestyle = false;
    o.pause = 0.4;
    const runresult r = runtchess({"--style=classic"},
                                  "xboard\nprotover 2\nsetboard " + italianfen +
                                      "\nanalyze\n.\nexit\nquit\n",
                                  o);
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    EXPECT_EQ(r.out.find("stat01"), std::string::npos) << r.out;
}

} // namespace
