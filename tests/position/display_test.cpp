// The board diagram and the coordinate text of squares and moves.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "boardcheck.h"
#include "frontend/display.h"
#include "frontend/settings.h"
#include "movegen/movegen.h"
#include "testutil.h"

namespace tchess::testing {
namespace {

const std::string separator = "-----------------";

std::vector<std::string> diagram() {
    ::testing::internal::CaptureStdout();
    displayboard();
    std::fflush(stdout);
    std::istringstream in(::testing::internal::GetCapturedStdout());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string keyline() {
    return "Trans Table = " + std::to_string(board.flags.hashkey[0]) +
           " Board Hash = " + std::to_string(board.flags.hashkey[1]);
}

class BoardDiagram : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = xboard;
        xboard = 0;
        freshgame();
    }
    void TearDown() override { xboard = saved; }
    int saved = 0;
};

TEST_F(BoardDiagram, InitialPositionIsTheNineteenLineDiagram) {
    const std::vector<std::string> expected = {
        "Move No:0", keyline(),           separator, "|r|n|b|q|k|b|n|r|",
        separator,   "|p|p|p|p|p|p|p|p|", separator, "| | | | | | | | |",
        separator,   "| | | | | | | | |", separator, "| | | | | | | | |",
        separator,   "| | | | | | | | |", separator, "|P|P|P|P|P|P|P|P|",
        separator,   "|R|N|B|Q|K|B|N|R|", separator};
    EXPECT_EQ(diagram(), expected);
}

TEST_F(BoardDiagram, PrintsNothingInXboardMode) {
    xboard = 1;
    EXPECT_TRUE(diagram().empty());
}

TEST_F(BoardDiagram, MoveNumberCountsWholeMovesAndTheBoardFollows) {
    const struct {
        const char* moves;
        const char* header;
    } cases[] = {
        {"e2e4", "Move No:1"},
        {"e2e4 e7e5", "Move No:1"},
        {"e2e4 e7e5 g1f3", "Move No:2"},
    };
    for (const auto& c : cases) {
        freshgame();
        std::istringstream in(c.moves);
        for (std::string text; in >> text;)
            playmove(board.squares[parsemove(text).from].color, parsemove(text));
        const std::vector<std::string> lines = diagram();
        ASSERT_EQ(lines.size(), 19u) << c.moves;
        EXPECT_EQ(lines[0], c.header) << c.moves;
        EXPECT_EQ(lines[1], keyline()) << c.moves;
        EXPECT_EQ(lines[11], "| | | | |P| | | |") << c.moves; // the fourth rank
        EXPECT_EQ(lines[15], "|P|P|P|P| |P|P|P|") << c.moves;
    }
}

TEST(SquareText, FileLetterThenRankDigit) {
    const struct {
        int square;
        const char* text;
    } cases[] = {{0, "a1"}, {7, "h1"}, {52, "e4"}, {112, "a8"}, {119, "h8"}};
    for (const auto& c : cases) {
        char out[3];
        squaretext(c.square, out);
        EXPECT_STREQ(out, c.text);
    }
}

TEST(MoveText, PromotionLetterOnlyWhenAskedAndOnlyForPromotions) {
    const struct {
        int piece, from, to, special;
        bool letter;
        const char* text;
    } cases[] = {
        {pawn, 97, 112, knight, true, "b7a8N"}, {pawn, 97, 112, bishop, true, "b7a8B"},
        {pawn, 97, 112, rook, true, "b7a8R"},   {pawn, 100, 116, queen, true, "e7e8Q"},
        {pawn, 16, 0, queen, true, "a2a1Q"},    {pawn, 97, 112, knight, false, "b7a8"},
        {king, 4, 6, 0, true, "e1g1"},          {king, 116, 114, 0, true, "e8c8"},
        {pawn, 68, 83, -1, true, "e5d6"},       {pawn, 20, 52, 0, true, "e2e4"},
    };
    for (const auto& c : cases) {
        const move m{c.piece, 0, c.from, c.to, 0, -1, c.special, 0};
        char out[8];
        movetext(m, out, c.letter);
        EXPECT_STREQ(out, c.text);
    }
}

TEST(TypedSquares, FourCharactersByTheArithmeticRule) {
    const struct {
        const char* word;
        int from, to;
    } cases[] = {
        {"e2e4", 20, 52},  {"q1a4", 16, 48},
        {"h8a1", 119, 0},  {"e7e8q", 100, 116}, // what follows the fourth character is not read
        {"E2E4", -12, 20},                      // upper case: 69 + 16 * 50 - 881
    };
    for (const auto& c : cases) {
        int from = 999, to = 999;
        EXPECT_TRUE(typedsquares(c.word, from, to)) << c.word;
        EXPECT_EQ(from, c.from) << c.word;
        EXPECT_EQ(to, c.to) << c.word;
    }
    for (const char* word : {"", "e", "e2", "e2e"}) {
        int from = 0, to = 0;
        EXPECT_FALSE(typedsquares(word, from, to)) << '"' << word << '"';
    }
}

TEST(TypedSquares, Q1A4NamesTheMoveA2A4AtTheStart) {
    freshgame();
    int from = 0, to = 0;
    ASSERT_TRUE(typedsquares("q1a4", from, to));
    movelist ml;
    genmoves(white, ml);
    int found = 0;
    for (int i = 0; i <= ml.last; i++)
        if (ml.moves[i].from == from && ml.moves[i].to == to) {
            found++;
            EXPECT_EQ(movename(ml.moves[i]), "a2a4");
        }
    EXPECT_EQ(found, 1);
}

} // namespace
} // namespace tchess::testing
