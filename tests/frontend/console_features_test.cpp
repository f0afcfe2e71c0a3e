// The console's help and its PGN files, through the real binary; the
// moves of each file are read back by Debian's pgn-extract, which knows
// nothing of this program, and must be the moves that were typed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtchess.h"
#include "transcript.h"

namespace {

using namespace tchess::testing;

const char* const pgnextract = "/usr/games/pgn-extract";

std::string scratchpath(const std::string& name) {
    return ::testing::TempDir() + "tchess-" + std::to_string(getpid()) + "-" + name;
}

std::string contents(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The moves pgn-extract reads in the file, in coordinates; "" when it
// refuses one.
std::string readback(const std::string& path) {
    const std::string command = std::string(pgnextract) + " -Wuci --notags -s " + path + " 2>&1";
    return commandoutput(command);
}

TEST(Help, ListsTheCommands) {
    const runresult r = runtchess({}, "help\n");
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    for (const char* word : {"list", "go", "self", "undo", "white", "black", "new", "hint", "sd N",
                             "st N", "set_depth", "level", "style", "setboard", "edit", "analyze",
                             "bk", "pgn FILE", "pgn -f FILE", "help", "quit"}) {
        bool found = false;
        for (const std::string& l : splitlines(r.out))
            found = found || (l.rfind("  ", 0) == 0 && l.find(word) != std::string::npos);
        EXPECT_TRUE(found) << word << "\n" << r.out;
    }
    EXPECT_EQ(r.out.find("Error (unknown command): help"), std::string::npos);
}

TEST(Help, NoCommandInXboardMode) {
    const runresult r = runtchess({}, "xboard\nhelp\n");
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    EXPECT_EQ(r.out.find("pgn FILE"), std::string::npos) << r.out;
}

struct pgncase {
    const char* name;
    std::string fen; // "" for the initial position
    std::vector<std::string> moves;
    std::string result;
    std::string san; // a move as the file must write it
};

const pgncase pgncases[] = {
    {"castlingBothWays",
     "",
     {"e2e4", "d7d5", "e4d5", "g8f6", "g1f3", "f6d5", "f1c4", "c8g4", "e1g1", "b8c6", "d2d4",
      "d8d6", "b1c3", "e8c8"},
     "*",
     "O-O-O"},
    {"knightsByFile", "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", {"b1d2", "e8d7"}, "*", "Nbd2"},
    {"rooksByRank", "4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", {"a1a3", "e8d7"}, "*", "R1a3"},
    {"queensBySquare", "4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", {"a1b2", "e8d7"}, "*", "Qa1b2"},
    {"enPassant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", {"e5d6", "e8d8"}, "*", "exd6"},
    {"promotionChecks", "k7/2P5/8/1K6/8/8/8/8 w - - 0 1", {"c7c8n", "a8b7", "c8d6"}, "*", "c8=N"},
    {"checks", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", {"a1a8", "e8e7"}, "*", "Ra8+"},
    {"blackBegins", "4k3/8/8/8/8/8/4P3/R3K2R b KQ - 3 30", {"e8f7", "a1a7"}, "*", "30... Kf7"},
};

class PgnFile : public ::testing::TestWithParam<pgncase> {};

TEST_P(PgnFile, ReadsBackAsTheMovesPlayed) {
    const pgncase& c = GetParam();
    const std::string path = scratchpath(std::string(c.name) + ".pgn");
    std::string script = c.fen.empty() ? "" : "setboard " + c.fen + "\n";
    std::string typed;
    for (const auto& m : c.moves) {
        script += m + "\n";
        typed += m + " ";
    }
    const runresult r = runtchess({"-pS"}, script + "pgn " + path + "\nquit\n");
    const std::string file = contents(path);
    const bool oracle = access(pgnextract, X_OK) == 0;
    const std::string back = oracle ? readback(path) : "";
    std::remove(path.c_str());
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    EXPECT_NE(r.out.find("Game saved in " + path), std::string::npos) << r.out;
    EXPECT_NE(file.find("[Result \"" + c.result + "\"]"), std::string::npos) << file;
    EXPECT_NE(file.find(c.san), std::string::npos) << file;
    if (!c.fen.empty()) { EXPECT_NE(file.find("[FEN \"" + c.fen + "\"]"), std::string::npos) << file; }
    if (!oracle) GTEST_SKIP() << "pgn-extract is not installed";
    std::string lower = back; // it writes the promotion piece in capitals
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(lower, typed + c.result + "\n\n") << file;
}
INSTANTIATE_TEST_SUITE_P(Pgn, PgnFile, ::testing::ValuesIn(pgncases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Pgn, RefusesToReplaceAFileUnlessTold) {
    const std::string path = scratchpath("kept.pgn");
    std::ofstream(path) << "someone's games\n";
    const runresult r = runtchess({}, "pgn " + path + "\npgn   " + path + "  \nquit\n");
    const std::string kept = contents(path);
    const runresult f = runtchess({}, "pgn -f " + path + "\nquit\n");
    const std::string replaced = contents(path);
    std::remove(path.c_str());
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    const std::string refusal =
        "Error (" + path + " exists: \"pgn -f " + path + "\" replaces it): pgn " + path;
    EXPECT_EQ(countof(splitlines(r.out), refusal), 1u) << r.out;
    EXPECT_EQ(kept, "someone's games\n");
    ASSERT_TRUE(endedcleanly(f)) << f.out;
    EXPECT_NE(f.out.find("Game saved in " + path + " (0 plies)"), std::string::npos) << f.out;
    EXPECT_EQ(replaced.rfind("[Event \"Tarnwick Chess game\"]\n", 0), 0u) << replaced;
}

struct unwritablecase {
    const char* name;
    std::string path;
    std::string said; // after "cannot write PATH: "
};

class Unwritable : public ::testing::TestWithParam<unwritablecase> {};

TEST_P(Unwritable, AnErrorAndTheGameGoesOn) {
    const unwritablecase& c = GetParam();
    const runresult r = runtchess({"-pS"}, "pgn " + c.path + "\npgn -f " + c.path + "\ne2e4\nquit\n");
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    const std::string said = "Error (cannot write " + c.path + ": " + c.said + "): pgn ";
    EXPECT_EQ(countof(splitlines(r.out), said + c.path), 1u) << r.out;
    EXPECT_EQ(countof(splitlines(r.out), said + "-f " + c.path), 1u) << r.out;
    EXPECT_NE(r.out.find("Move No:1"), std::string::npos) << r.out; // e2e4 was played
}
const unwritablecase unwritablecases[] = {
    {"noSuchFolder", "/nonexistent-tchess-folder/game.pgn", "No such file or directory"},
    {"aFolder", "/", "Is a directory"},
};
INSTANTIATE_TEST_SUITE_P(Pgn, Unwritable, ::testing::ValuesIn(unwritablecases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Pgn, NeedsAName) {
    const runresult r = runtchess({}, "pgn\nquit\n");
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    EXPECT_EQ(countof(splitlines(r.out),
                      "Error (pgn needs a file name: pgn FILE, or pgn -f FILE to replace one): pgn"),
              1u)
        << r.out;
}

} // namespace
