// The opening book through the real binary, in each protocol: a book of the
// test's own, keyed by the format's published keys, answers at once with a
// move drawn by weight; out of the book, in analysis, with the book off or
// in the classic style the program searches; a missing or damaged file is
// told and play goes on without a book.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "runtchess.h"
#include "transcript.h"
#include "ucicheck.h"

namespace {

using namespace tchess::testing;

// The keys of the format's own table of test positions.
constexpr uint64_t startkey = 0x463b96181691fc9cULL;
constexpr uint64_t afterekey = 0x823c9b50fd114196ULL; // 1. e4

struct entry {
    uint64_t key;
    std::string move;
    uint16_t weight;
};

uint16_t code(const std::string& m) {
    const int from = (m[0] - 'a') | (m[1] - '1') << 3;
    const int to = (m[2] - 'a') | (m[3] - '1') << 3;
    return static_cast<uint16_t>(to | from << 6);
}

std::string bytes(std::vector<entry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const entry& a, const entry& b) { return a.key < b.key; });
    std::string out;
    const auto put = [&](uint64_t v, int n) {
        for (int i = n - 1; i >= 0; i--) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    for (const entry& e : entries) {
        put(e.key, 8);
        put(code(e.move), 2);
        put(e.weight, 2);
        put(0, 4);
    }
    return out;
}

struct scratch {
    std::string path;
    scratch(const std::string& name, const std::string& content)
        : path(::testing::TempDir() + "tchess-" + std::to_string(getpid()) + "-" + name) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    }
    ~scratch() { std::remove(path.c_str()); }
};

// e2e4 three times as heavy as d2d4; a2a3 listed but never to be played.
const std::string fixture =
    bytes({{startkey, "e2e4", 3}, {startkey, "d2d4", 1}, {startkey, "a2a3", 0},
           {afterekey, "c7c5", 1}});

runoptions withbook(const std::string& path) {
    runoptions o;
    o.choosestyle = false; // UCI plays the strong style
    o.book = path;
    return o;
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; i++) out += s;
    return out;
}

TEST(BookUci, AnswersAtOnceWithMovesDrawnByWeight) {
    const scratch book("weights.bin", fixture);
    const int gos = 40;
    const runresult r =
        runtchess({}, "uci\nsetoption name Seed value 7\nposition startpos\n" +
                          repeat("go wtime 60000 btime 60000\n", gos),
                  withbook(book.path));
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    const lines out = splitlines(r.out);
    const lines best = bestmoves(out);
    ASSERT_EQ(best.size(), static_cast<size_t>(gos)) << r.out;
    const auto count = [&](const std::string& m) { return std::count(best.begin(), best.end(), m); };
    EXPECT_EQ(count("e2e4") + count("d2d4"), gos) << r.out; // never the move of weight 0
    EXPECT_GT(count("e2e4"), count("d2d4")) << r.out;
    EXPECT_GT(count("d2d4"), 0) << r.out;
    // Nothing searched: each answer is the book's line and its move.
    for (const std::string& l : out) EXPECT_FALSE(starts(l, "info depth 1")) << l;
    EXPECT_EQ(countof(out, "info depth 0 time 0 nodes 0 pv e2e4"), count("e2e4"));
    EXPECT_EQ(countof(out, "info string book move e2e4, weight 3 of 4 (3 moves in the book)"),
              count("e2e4"));
}

struct searchcase {
    const char* name;
    std::string options; // setoption lines
    std::string go;      // position and go
};

const searchcase searchcases[] = {
    {"outOfBook", "", "position startpos moves e2e4 c7c5\ngo depth 2\n"},
    {"ownBookOff", "setoption name OwnBook value false\n", "position startpos\ngo depth 2\n"},
    {"analysis", "", "position startpos\ngo infinite depth 2\nstop\n"},
    {"classic", "setoption name Style value Classic\n", "position startpos\ngo depth 2\n"},
    // The standard array is Chess960's number 518: a game of that variant
    // from it has no book.
    {"chess960", "setoption name UCI_Chess960 value true\n", "position startpos\ngo depth 2\n"},
    // A front end that analyses says so, and may still send a fixed time,
    // depth or node count.
    {"analyseModeMovetime", "setoption name UCI_AnalyseMode value true\n",
     "position startpos\ngo movetime 3000 depth 2\n"},
    {"analyseModeDepth", "setoption name UCI_AnalyseMode value true\n",
     "position startpos\ngo depth 2\n"},
    {"analyseModeNodes", "setoption name uci_analysemode value TRUE\n",
     "position startpos\ngo nodes 20000\n"},
};

class BookSearches : public ::testing::TestWithParam<searchcase> {};

TEST_P(BookSearches, WhereTheBookHasNoSay) {
    const scratch book("search.bin", fixture);
    const runresult r = runtchess({}, "uci\n" + GetParam().options + GetParam().go, withbook(book.path));
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    const lines out = splitlines(r.out);
    EXPECT_TRUE(wellformed(afteruciok(out))) << r.out;
    EXPECT_EQ(bestmoves(out).size(), 1u) << r.out;
    bool searched = false;
    for (const std::string& l : out) {
        EXPECT_FALSE(starts(l, "info string book move")) << l;
        searched = searched || starts(l, "info depth 2 ");
    }
    EXPECT_TRUE(searched) << r.out;
}
INSTANTIATE_TEST_SUITE_P(Book, BookSearches, ::testing::ValuesIn(searchcases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(BookUci, TheBookOfThePositionAfterAMove) {
    const scratch book("reply.bin", fixture);
    const runresult r =
        runtchess({}, "uci\nposition startpos moves e2e4\ngo movetime 5000\n", withbook(book.path));
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    EXPECT_EQ(bestmoves(splitlines(r.out)), (lines{"c7c5"})) << r.out;
}

struct badcase {
    const char* name;
    std::string content; // nothing: no file at all
    std::string said;    // what the message says, after the file's name
};

const badcase badcases[] = {
    {"missing", "", "': No such file or directory; playing without a book"},
    {"notWholeEntries", std::string(15, 'x'),
     "' is 15 bytes long, not a whole number of 16-byte book entries; playing without a book"},
    {"outOfOrder", bytes({{afterekey, "c7c5", 1}}) + bytes({{startkey, "e2e4", 1}}),
     "' is not a Polyglot book: its entries are not in key order (entry 2 has a lower key than "
     "the one before it); playing without a book"},
};

class BadBook : public ::testing::TestWithParam<badcase> {};

TEST_P(BadBook, UciSaysSoAndSearches) {
    const badcase& c = GetParam();
    const scratch file(std::string(c.name) + ".bin", c.content);
    if (c.content.empty()) std::remove(file.path.c_str());
    const runresult r = runtchess({}, "uci\nsetoption name BookFile value " + file.path +
                                          "\nposition startpos\ngo depth 2\n",
                                  withbook("none"));
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    const lines out = splitlines(r.out);
    const std::string opening = c.content.empty() ? "info string cannot open book file '"
                                                  : "info string book file '";
    EXPECT_EQ(countof(out, opening + file.path + c.said), 1u) << r.out;
    EXPECT_EQ(bestmoves(out).size(), 1u);
    EXPECT_TRUE(wellformed(afteruciok(out))) << r.out;
}

TEST_P(BadBook, CommandLineSaysSoAndPlays) {
    const badcase& c = GetParam();
    const scratch file(std::string(c.name) + ".bin", c.content);
    if (c.content.empty()) std::remove(file.path.c_str());
    const runresult r = runtchess({}, "uci\nposition startpos\ngo depth 2\n", withbook(file.path));
    EXPECT_TRUE(r.exited && r.status == 0) << r.out;
    const std::string opening =
        c.content.empty() ? "tchess: cannot open book file '" : "tchess: book file '";
    EXPECT_EQ(r.err, opening + file.path + c.said + "\n");
    EXPECT_EQ(bestmoves(splitlines(r.out)).size(), 1u) << r.out;
}

TEST_P(BadBook, XboardTellsTheUserAndPlays) {
    const badcase& c = GetParam();
    const scratch file(std::string(c.name) + ".bin", c.content);
    if (c.content.empty()) std::remove(file.path.c_str());
    const runresult r = runtchess({"--style=strong"},
                                  "xboard\nprotover 2\noption BookFile=" + file.path +
                                      "\nnew\nsd 2\ngo\n",
                                  withbook("none"));
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    const lines out = splitlines(r.out);
    const std::string opening = c.content.empty() ? "tellusererror cannot open book file '"
                                                  : "tellusererror book file '";
    EXPECT_EQ(countof(out, opening + file.path + c.said), 1u) << r.out;
    EXPECT_EQ(computermoves(out).size(), 1u) << r.out;
}
INSTANTIATE_TEST_SUITE_P(Book, BadBook, ::testing::ValuesIn(badcases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(BookUci, ClassicSaysItPlaysWithoutOne) {
    const scratch book("classic.bin", fixture);
    const runresult r = runtchess({}, "uci\nsetoption name Style value Classic\nsetoption name "
                                      "BookFile value " + book.path + "\n",
                                  withbook("none"));
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    EXPECT_EQ(countof(splitlines(r.out),
                      "info string the Classic style plays without a book: the Strong style uses it"),
              1u)
        << r.out;
}

// Without --book the program takes Debian's book when it is installed.
TEST(BookUci, DebiansBookByDefault) {
    runoptions o = withbook("");
    const runresult r = runtchess({}, "uci\nposition startpos\ngo wtime 60000 btime 60000\n", o);
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    const lines out = splitlines(r.out);
    const bool installed = access("/usr/share/games/gnuchess/book.bin", R_OK) == 0;
    EXPECT_EQ(countof(out, installed ? "option name BookFile type string default "
                                       "/usr/share/games/gnuchess/book.bin"
                                     : "option name BookFile type string default <empty>"),
              1u)
        << r.out;
    if (!installed) return;
    // The start position's moves in that book (every one weighs above 0).
    const std::set<std::string> booked = {"e2e4", "d2d4", "g1f3", "c2c4", "g2g3", "b2b3", "f2f4",
                                          "b1c3", "b2b4", "e2e3", "d2d3", "g2g4", "a2a3"};
    const lines best = bestmoves(out);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_TRUE(booked.count(best[0])) << r.out;
    EXPECT_EQ(countof(out, "info depth 0 time 0 nodes 0 pv " + best[0]), 1u) << r.out;
}

TEST(BookXboard, PlaysAtOnceAndListsTheMovesOnBk) {
    const scratch book("xboard.bin", fixture);
    const runresult r = runtchess({"--style=strong"},
                                  "xboard\nprotover 2\nbk\npost\nnew\nsd 2\ngo\n", withbook(book.path));
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    const lines out = splitlines(r.out);
    const auto at = std::find(out.begin(), out.end(), " e2e4 3 75%");
    ASSERT_NE(at, out.end()) << r.out;
    EXPECT_EQ(lines(at, at + 4), (lines{" e2e4 3 75%", " d2d4 1 25%", " a2a3 0 0%", ""})) << r.out;
    const lines played = computermoves(out);
    ASSERT_EQ(played.size(), 1u) << r.out;
    const std::string m = played[0];
    EXPECT_EQ(countof(out, "0 0 0 0 (book " + m + (m == "e2e4" ? " 75%)" : " 25%)")), 1u) << r.out;
    EXPECT_TRUE(thinkinglines(out).empty()) << r.out;
}

struct bklistcase {
    const char* name;
    std::vector<std::string> args;
    std::string before;
    std::string said;
};

const bklistcase bklistcases[] = {
    {"classic", {"--style=classic"}, "", " the Classic style plays without a book"},
    {"noBook", {"--style=strong", "--book=none"}, "", " no opening book"},
    {"bookOff", {"--style=strong"}, "option OwnBook=0\n", " the book is off"},
    {"outOfBook", {"--style=strong"}, "force\nh2h3\n", " no book move in this position"},
};

class BkList : public ::testing::TestWithParam<bklistcase> {};

TEST_P(BkList, SaysWhyThereIsNoMove) {
    const scratch book("bk.bin", fixture);
    const bklistcase& c = GetParam();
    runoptions o = withbook(c.name == std::string("noBook") ? "" : book.path);
    const runresult r = runtchess(c.args, "xboard\nprotover 2\n" + c.before + "bk\n", o);
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    const lines out = splitlines(r.out);
    const auto at = std::find(out.begin(), out.end(), c.said);
    ASSERT_NE(at, out.end()) << r.out;
    EXPECT_EQ(*(at + 1), "") << r.out;
}
INSTANTIATE_TEST_SUITE_P(Book, BkList, ::testing::ValuesIn(bklistcases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(BookConsole, TheComputersMoveFromTheBook) {
    const scratch book("console.bin", fixture);
    const runresult r = runtchess({"--style=strong"}, "e2e4\n", withbook(book.path));
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    const lines out = splitlines(r.out);
    EXPECT_EQ(countof(out, "book move c7c5, weight 1 of 1"), 1u) << r.out;
    EXPECT_EQ(computermoves(out), (lines{"c7c5"})) << r.out;
}

} // namespace
