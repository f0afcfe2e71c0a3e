// Reading what the program wrote: lines, board diagrams, move lines and
// thinking lines, and comparing a transcript with an expected one.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtchess.h"

namespace tchess::testing {

inline const std::string banner = "Tarnwick Chess by Bexmoor";
inline const std::string prompt = "Tchess: enter move >";
// xboard mode's lines that only the Classic style writes: the strong style
// writes only what the protocol defines. A line or pattern behind "@x:" is
// expected in the Classic run and nowhere in the strong one.
inline std::string classiconly(const std::string& line) {
    return "@x:" + line;
}
inline const std::string xprompt = classiconly(""); // a bare newline before each read
// The strong style chosen on the command line (as the tests choose it)
// names itself apart.
inline const std::string featureline =
    std::string("feature colors=1 myname=\"Tarnwick Chess") +
    (teststyle() == "strong" ? std::string(" Strong ") + TCHESS_VERSION : "") +
    "\" time=1 pause=0" +
    (teststyle() == "strong" ? " variants=\"normal,fischerandom\"" : " variants=\"normal\"") +
    " name=1 reuse=1 done=1";
// The line before it that declares what came after the first protocol,
// with the style the tests run listed first.
inline const std::string extrafeatures =
    std::string("feature ping=1 setboard=1 analyze=1 memory=1 smp=1 option=\"Style -combo ") +
    (teststyle() == "strong" ? "Strong /// Classic" : "Classic /// Strong") +
    "\" option=\"OwnBook -check 1\" option=\"BookFile -file \"" +
    " option=\"UCI_LimitStrength -check 0\" option=\"UCI_Elo -spin 1500 1100 1900\"";

// The twenty legal first moves of each colour in the initial position.
const std::set<std::string>& whitefirst();
const std::set<std::string>& blackfirst();

std::vector<std::string> splitlines(const std::string& text);

// Expected lines are literal, except these whole-line patterns:
//   "@think"    one thinking line ("depth value seconds nodes pv...")
//   "@think+"   one or more of them
//   "@exit"     "Exit move = D.N"
//   "@exit:D"   the same with that D
//   "@move"     the computer's move line, "move e2e4" or "move e7e8Q"
//   "@nodes"    "Nodes = N Hits = N Adds = N"
//   "@nps"      "Nodes per second = N"
//   "@board"    a 19-line board diagram of any position
//   "@white20"  the list of White's twenty first moves, each with a blank
//   "@black20"  the same for Black
//   "@list"     any list of moves
::testing::AssertionResult sametranscript(const std::vector<std::string>& actual,
                                          const std::vector<std::string>& expected);

// The banner and its empty line, then `body`.
std::vector<std::string> console(const std::vector<std::string>& body);
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b);

// The lines a computer turn writes between the diagram before its search
// and the one after its move. With `lastdepth` the search ends after that
// iteration, having searched all `rootmoves` moves (any number for 0);
// after the first it writes a single thinking line.
std::vector<std::string> computerturn(int lastdepth = 0, int rootmoves = 20);
// The same in xboard mode without "post": no thinking lines; in the strong
// style the move line alone.
std::vector<std::string> xboardturn(int lastdepth = 0, int rootmoves = 20);

struct diagram {
    int moveno = -1;
    std::vector<std::string> ranks; // "|r|n|b|q|k|b|n|r|", eighth rank first
};
// Every well-formed diagram, in order.
std::vector<diagram> diagrams(const std::vector<std::string>& lines);
bool isdiagramat(const std::vector<std::string>& lines, size_t at);

// The texts of the computer's move lines ("e2e4", "e7e8Q"), in order.
std::vector<std::string> computermoves(const std::vector<std::string>& lines);

struct thinking {
    int depth, value, elapsed;
    long long nodes;
    std::vector<std::string> pv;
    std::string pondered; // the opponent's move a ponder search is played after
};
std::vector<thinking> thinkinglines(const std::vector<std::string>& lines);
// Depth and moves searched of every "Exit move = D.N" line.
std::vector<std::pair<int, int>> exitlines(const std::vector<std::string>& lines);

// Each computer turn's statistics: nodes, hits, adds, nodes per second.
struct statistics {
    long long nodes, hits, adds, persecond;
};
std::vector<statistics> statisticlines(const std::vector<std::string>& lines);

size_t countof(const std::vector<std::string>& lines, const std::string& line);

// The script that types each move on its own line.
std::string typed(const std::vector<std::string>& moves);

} // namespace tchess::testing
