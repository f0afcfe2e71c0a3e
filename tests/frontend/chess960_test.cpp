// Chess960 through the binary: castling written and read as UCI_Chess960
// has it (the king taking its own rook) and as xboard's fischerandom has it
// (O-O, O-O-O), standard chess keeping e1g1; the variant as each style
// declares it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "runtchess.h"
#include "transcript.h"
#include "ucicheck.h"

namespace {

using namespace tchess::testing;
using lines = std::vector<std::string>;

struct ucicase {
    const char* name;
    bool chess960;     // UCI_Chess960
    const char* fen;
    const char* moves; // after the FEN, "" for none
    const char* only;  // the one move searched (searchmoves)
    const char* best;  // the bestmove it must be
};
void PrintTo(const ucicase& c, std::ostream* os) {
    *os << c.name;
}

const char* const corners = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
const char* const kingonf1 = "4k3/8/8/8/8/8/8/5K1R w K - 0 1"; // castles to g1, rook to f1

const ucicase ucicases[] = {
    {"StandardCastlesAsE1G1", false, corners, "", "e1g1", "e1g1"},
    {"StandardReadsTheKingTakingItsRook", false, corners, "", "e1h1", "e1g1"},
    {"Chess960WritesTheKingTakingItsRook", true, corners, "", "e1g1", "e1h1"},
    {"Chess960QueenSide", true, corners, "", "e1a1", "e1a1"},
    {"KingOnTheRooksTarget", true, kingonf1, "", "f1h1", "f1h1"},
    {"KingsStepBesideItsRookIsAStep", true, kingonf1, "", "f1g1", "f1g1"},
    {"KingStaysWhereItIs", true, "4k3/8/8/8/8/8/8/R1K5 w Q - 0 1", "", "c1a1", "c1a1"},
    // After castling the rook stands on f1 (d8 for Black): only then is
    // this rook move legal.
    {"RookOnItsTargetAfterCastling", true, kingonf1, "f1h1 e8d8", "f1f7", "f1f7"},
    {"BlackRookOnItsTargetAfterCastling", true, "1r1k4/8/8/8/8/8/8/4K3 b b - 0 1", "d8b8 e1e2",
     "d8d5", "d8d5"},
};

class Chess960Uci : public ::testing::TestWithParam<ucicase> {};

TEST_P(Chess960Uci, CastlingIsReadAndWrittenInTheOptionsNotation) {
    const ucicase& c = GetParam();
    const std::string moves = *c.moves ? std::string(" moves ") + c.moves : "";
    const lines out = afteruci(std::string("setoption name UCI_Chess960 value ") +
                               (c.chess960 ? "true" : "false") + "\nposition fen " + c.fen +
                               moves + "\ngo depth 1 searchmoves " + c.only + "\n");
    const lines best = bestmoves(out);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0], c.best);
}
INSTANTIATE_TEST_SUITE_P(Uci, Chess960Uci, ::testing::ValuesIn(ucicases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Chess960Uci, TheOptionIsOffered) {
    const lines out = splitlines(runtchess({}, "uci\n").out);
    EXPECT_NE(std::find(out.begin(), out.end(), "option name UCI_Chess960 type check default false"),
              out.end());
}

// The words of every line that lists legal moves ("list").
std::vector<std::string> listed(const std::string& out) {
    std::vector<std::string> found;
    for (const std::string& line : splitlines(out)) {
        if (line.empty() || line.back() != ' ') continue;
        std::istringstream in(line);
        for (std::string w; in >> w;) found.push_back(w);
    }
    return found;
}

bool has(const std::vector<std::string>& v, const std::string& w) {
    return std::find(v.begin(), v.end(), w) != v.end();
}

const std::string strongxboard = "xboard\nprotover 2\noption Style=Strong\nnew\nforce\n";

struct typedcase {
    const char* name;
    const char* typed;   // White's move in the position kingonf1
    bool castles;        // f1f3 is then a move of the rook on f1
};
void PrintTo(const typedcase& c, std::ostream* os) {
    *os << c.name;
}
const typedcase typedcases[] = {
    {"OO", "O-O", true},
    {"ZeroZero", "0-0", true},
    {"KingTakesRook", "f1h1", true},
    {"KingsStep", "f1g1", false},
};

class Chess960Xboard : public ::testing::TestWithParam<typedcase> {};

// Typed after "variant fischerandom": castling in either notation, and the
// king's plain step to the same square stays a step.
TEST_P(Chess960Xboard, CastlingIsReadAsTyped) {
    const typedcase& c = GetParam();
    const runresult r = runtchess({}, strongxboard + "variant fischerandom\nsetboard " + kingonf1 +
                                          "\n" + c.typed + "\ne8d8\nlist\n");
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    const auto moves = listed(r.out);
    EXPECT_EQ(has(moves, "f1f3"), c.castles) << r.out;
    EXPECT_EQ(has(moves, "h1h8"), !c.castles) << r.out;
}
INSTANTIATE_TEST_SUITE_P(Xboard, Chess960Xboard, ::testing::ValuesIn(typedcases),
                         [](const auto& p) { return std::string(p.param.name); });

// The only legal move castles: king g1 stays, the rook goes from h1 to f1.
TEST(Chess960Xboard, TheEngineCastlesAsOO) {
    const runresult r = runtchess({}, strongxboard + "variant fischerandom\n"
                                                     "setboard k4r2/8/8/8/8/7p/7P/6KR w K - 0 1\n"
                                                     "sd 2\ngo\n");
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    const lines all = splitlines(r.out);
    EXPECT_NE(std::find(all.begin(), all.end(), "move O-O"), all.end()) << r.out;
}

// Under fischerandom the standard array's castlings are O-O and O-O-O as
// well; in standard chess e1g1 and e1c1.
TEST(Chess960Xboard, StandardCastlingIsWrittenByTheVariant) {
    for (const bool fischer : {true, false}) {
        const runresult r =
            runtchess({}, strongxboard + (fischer ? "variant fischerandom\n" : "") + "setboard " +
                              corners + "\nlist\n");
        const auto moves = listed(r.out);
        EXPECT_EQ(has(moves, "O-O") && has(moves, "O-O-O"), fischer) << r.out;
        EXPECT_EQ(has(moves, "e1g1") && has(moves, "e1c1"), !fischer) << r.out;
    }
}

// Classic declares standard chess only and refuses the variant; "new"
// goes back to standard chess.
TEST(Chess960Xboard, ClassicPlaysStandardChessOnly) {
    const runresult r = runtchess({"--style=classic"}, "xboard\nprotover 2\nnew\n"
                                                       "variant fischerandom\nsetboard " +
                                                           std::string(corners) + "\nlist\n");
    const lines all = splitlines(r.out);
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const std::string& l) {
        return l.find("variants=\"normal\"") != std::string::npos;
    })) << r.out;
    EXPECT_NE(std::find(all.begin(), all.end(),
                        "Error (the Classic style plays standard chess only): variant "
                        "fischerandom"),
              all.end())
        << r.out;
    EXPECT_TRUE(has(listed(r.out), "e1g1")) << r.out;
    const runresult again =
        runtchess({}, strongxboard + "variant fischerandom\nnew\nforce\nsetboard " +
                          std::string(corners) + "\nlist\n");
    EXPECT_TRUE(has(listed(again.out), "e1g1")) << again.out;
}

// The console reads O-O and a Chess960 position, and answers.
TEST(Chess960Console, ReadsOOAndAChess960Position) {
    const runresult r = runtchess({}, std::string("setboard ") + kingonf1 + "\nsd 1\n0-0\nlist\n");
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    EXPECT_TRUE(has(listed(r.out), "f1f3")) << r.out;
}

// The console's PGN of a Chess960 game names the variant and its start.
TEST(Chess960Console, ThePgnNamesTheVariant) {
    std::string name = ::testing::TempDir() + "tchess-chess960-XXXXXX";
    const int fd = mkstemp(name.data());
    ASSERT_GE(fd, 0);
    close(fd);
    const char* path = name.c_str();
    const runresult r = runtchess({"-pS", "--style=strong"}, std::string("variant fischerandom\nsetboard ") + kingonf1 +
                                               "\nO-O\ne8d8\npgn -f " + path + "\nquit\n");
    std::ifstream in(path);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path);
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    EXPECT_NE(file.find("[Variant \"Chess960\"]"), std::string::npos) << file;
    EXPECT_NE(file.find(std::string("[FEN \"") + kingonf1 + "\"]"), std::string::npos) << file;
    EXPECT_NE(file.find("1. O-O Kd8"), std::string::npos) << file;
}

} // namespace
