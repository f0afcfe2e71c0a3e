// Making and taking back moves: hand-built games through every special
// move, each move tried and taken back before it is played, and the worked
// examples of what one move does to the header.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "boardcheck.h"
#include "movetext.h"
#include "testutil.h"

namespace tchess::testing {
namespace {

std::vector<std::string> words(const char* text) {
    std::istringstream in(text ? text : "");
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// nullptr stands for the initial position as initboard sets it up.
void start(const char* fen) {
    if (fen)
        ASSERT_NE(setup(fen), 0);
    else
        freshgame();
    std::memset(sv, 0, sizeof sv);
}

struct game {
    const char* name;
    const char* fen;
    const char* moves;
};
void PrintTo(const game& g, std::ostream* out) {
    *out << g.name;
}

const game games[] = {
    {"WhiteKingSideBlackQueenSide", "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1",
     "e1g1 e8c8"},
    {"WhiteQueenSideBlackKingSide", "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1",
     "e1c1 e8g8"},
    {"EnPassantBothWays", nullptr, "e2e4 h7h5 e4e5 d7d5 e5d6 h5h4 g2g4 h4g3"},
    {"PromotionsWithAndWithoutCapture", "r7/1P1P2k1/8/8/8/8/1p4p1/4K2R w K - 0 1",
     "b7a8q g2h1n d7d8n b2b1r"},
    {"RookOffTheAFileAndCaptureOnH8", "r3k2n/8/8/8/R7/8/1B6/R3K3 w Qq - 0 1",
     "a4b4 a8a7 b2h8 e8d7 a1a7"},
};

class MoveSequence : public ::testing::TestWithParam<game> {};

// Before each move is played for good it is made and taken back once, as
// every caller does: the squares, lists, pawn counts and the copied-back
// header must be exactly as before, and the keys right in between.
TEST_P(MoveSequence, EveryMoveRoundTripsAndKeepsTheKeysExact) {
    ASSERT_NO_FATAL_FAILURE(start(GetParam().fen));
    for (const std::string& text : words(GetParam().moves)) {
        SCOPED_TRACE(text);
        const move m = parsemove(text);
        const int side = board.squares[m.from].color;
        ASSERT_NE(side, 0) << "no piece on the origin square";
        const snapshot before = snapshot::take();
        const boardflags saved = board.flags;
        playmove(side, m);
        EXPECT_TRUE(consistent());
        EXPECT_EQ(board.flags.ply, saved.ply + 1);
        unplaymove(side, m);
        board.flags = saved;
        EXPECT_TRUE(same(snapshot::take(), before));
        playmove(side, m);
        ASSERT_TRUE(consistent());
    }
}

INSTANTIATE_TEST_SUITE_P(Games, MoveSequence, ::testing::ValuesIn(games),
                         [](const auto& p) { return std::string(p.param.name); });

boardflags& flags = board.flags;

// One expectation on a global integer after the move: its value, or its
// change across the move.
struct field {
    int32_t* at;
    int32_t value;
};

struct example {
    const char* name;
    const char* fen;
    const char* before; // moves played first
    const char* move;
    void (*prepare)();
    std::vector<field> values;
    std::vector<field> changes;
};
void PrintTo(const example& e, std::ostream* out) {
    *out << e.name;
}

// The king's square values count for castling, the rook's do not.
void castlingvalues() {
    sv[white][king][squareat("e1")] = 3;
    sv[white][king][squareat("g1")] = 7;
    sv[white][rook][squareat("h1")] = 100;
    sv[white][rook][squareat("f1")] = 1000;
}
// The square values of the mover's two squares and of the piece taken.
void promotionvalues() {
    sv[white][pawn][squareat("b7")] = 4;
    sv[white][pawn][squareat("a8")] = 9;
    sv[black][rook][squareat("a8")] = 13;
}
void enpassantvalues() {
    sv[white][pawn][squareat("e5")] = 2;
    sv[white][pawn][squareat("d6")] = 8;
    sv[black][pawn][squareat("d5")] = 6;
    sv[black][pawn][squareat("d6")] = 1000; // the landing square held no black pawn
}
// Rights a header still claims although no rook stands on the corner.
void claimblackkingside() {
    flags.kcastle[black] = 1;
}
void claimwhitequeenside() {
    flags.qcastle[white] = 1;
}

const example examples[] = {
    {"E2E4Header",
     nullptr,
     "",
     "e2e4",
     nullptr,
     {{&flags.ply, 1}, {&flags.irrevply, 1}, {&flags.epsquare, 52}},
     {{&flags.squarescore[white], 0}}},
    {"NoDoubleStepClearsEpsquare",
     nullptr,
     "e2e4",
     "g8f6",
     nullptr,
     {{&flags.ply, 2}, {&flags.irrevply, 1}, {&flags.epsquare, -1}},
     {}},
    {"PawnMoveSetsIrrevply",
     nullptr,
     "g1f3 g8f6",
     "d2d3",
     nullptr,
     {{&flags.ply, 3}, {&flags.irrevply, 3}, {&flags.epsquare, -1}},
     {}},
    {"WhiteCastlesKingSide",
     "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
     "",
     "e1g1",
     castlingvalues,
     {{&piecetable[white][3], 5},
      {&board.squares[5].piece, rook},
      {&board.squares[7].piece, 0},
      {&flags.kcastle[white], 0},
      {&flags.qcastle[white], 0},
      {&flags.kcastle[black], 1},
      {&flags.qcastle[black], 1}},
     {{&flags.squarescore[white], 20 + 7 - 3}}},
    {"BlackCastlesQueenSide",
     "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
     "",
     "e8c8",
     nullptr,
     {{&piecetable[black][2], 115},
      {&board.squares[112].piece, 0},
      {&board.squares[115].piece, rook},
      {&flags.kcastle[black], 0},
      {&flags.qcastle[black], 0},
      {&flags.kcastle[white], 1}},
     {{&flags.squarescore[black], 20}}},
    {"PawnAttackingOnlyPawns",
     "4k3/8/8/3p1p2/8/4P3/8/4K3 w - - 0 1",
     "",
     "e3e4",
     nullptr,
     {},
     {{&flags.squarescore[white], 0}}},
    {"PawnAttackingAKnight",
     "4k3/8/8/3n1p2/8/4P3/8/4K3 w - - 0 1",
     "",
     "e3e4",
     nullptr,
     {},
     {{&flags.squarescore[white], 10}}},
    {"PawnAttackingKnightAndRook",
     "4k3/8/8/3n1r2/8/4P3/8/4K3 w - - 0 1",
     "",
     "e3e4",
     nullptr,
     {},
     {{&flags.squarescore[white], 50}}},
    {"PawnAttackingKingAndKnight",
     "8/8/8/3k1n2/8/4P3/8/4K3 w - - 0 1",
     "",
     "e3e4",
     nullptr,
     {},
     {{&flags.squarescore[white], 50}}},
    {"BlackPawnAttackingTwoPieces",
     "4k3/8/4p3/8/3N1R2/8/8/4K3 b - - 0 1",
     "",
     "e6e5",
     nullptr,
     {},
     {{&flags.squarescore[black], 50}, {&flags.squarescore[white], 0}}},
    {"WhiteEnPassant",
     "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2",
     "",
     "e5d6",
     enpassantvalues,
     {{&board.squares[67].piece, 0},
      {&board.squares[67].index, -1},
      {&board.squares[83].piece, pawn},
      {&board.squares[83].color, white},
      {&piecetable[black][11], -1},
      {&flags.irrevply, 3},
      {&flags.epsquare, -1}},
     {{&flags.material[black], -100},
      {&flags.material[white], 0},
      {&flags.squarescore[white], 8 - 2},
      {&flags.squarescore[black], -6},
      {&pawnfield[black][3], -1},
      {&pawnfield[white][4], -1},
      {&pawnfield[white][3], 1}}},
    {"BlackEnPassant",
     "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1",
     "",
     "e4d3",
     nullptr,
     {{&board.squares[51].piece, 0}, {&board.squares[35].color, black}, {&flags.irrevply, 2}},
     {{&flags.material[white], -100}, {&pawnfield[white][3], -1}}},
    // The new queen keeps the pawn's square value.
    {"CaptureQueenPromotion",
     "r3k3/1P6/8/8/8/8/8/4K3 w q - 0 1",
     "",
     "b7a8q",
     promotionvalues,
     {{&board.squares[112].piece, queen},
      {&board.squares[112].index, 9},
      {&board.squares[112].color, white},
      {&piecetable[white][9], 112},
      {&piecetable[black][2], -1},
      {&flags.qcastle[black], 0},
      {&flags.irrevply, 1}},
     {{&flags.material[white], 800},
      {&flags.material[black], -500},
      {&flags.squarescore[white], 9 - 4},
      {&flags.squarescore[black], -13},
      {&pawnfield[white][1], -1},
      {&pawnfield[white][0], 0}}},
    {"BlackCaptureKnightPromotionOnH1",
     "r7/1P5k/8/8/8/8/6p1/4K2R b K - 0 1",
     "",
     "g2h1n",
     nullptr,
     {{&board.squares[7].piece, knight}, {&flags.kcastle[white], 0}},
     {{&flags.material[black], 200}, {&flags.material[white], -500}, {&pawnfield[black][6], -1}}},
    {"QuietKnightPromotion",
     "4k3/P7/8/8/8/8/8/4K3 w - - 0 1",
     "",
     "a7a8n",
     nullptr,
     {{&board.squares[112].piece, knight},
      {&board.squares[112].index, 8},
      {&piecetable[white][8], 112}},
     {{&flags.material[white], 200}, {&pawnfield[white][0], -1}}},
    // A right goes with its corner rook only: another rook leaving the same
    // file keeps it, and the corner rook takes it away even along the file.
    {"SecondRookLeavesTheAFile",
     "r3k2r/8/8/8/R7/8/8/R3K2R w KQkq - 0 1",
     "",
     "a4b4",
     nullptr,
     {{&flags.qcastle[white], 1}, {&flags.kcastle[white], 1}, {&flags.qcastle[black], 1}},
     {}},
    {"SecondRookLeavesTheHFile",
     "r3k2r/8/8/7R/8/8/8/R3K2R w KQkq - 0 1",
     "",
     "h5h6",
     nullptr,
     {{&flags.kcastle[white], 1}, {&flags.qcastle[white], 1}},
     {}},
    {"RookLeavesA1AlongTheFile",
     "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
     "",
     "a1a4",
     nullptr,
     {{&flags.qcastle[white], 0}, {&flags.kcastle[white], 1}, {&flags.qcastle[black], 1}},
     {}},
    {"RookLeavesH1",
     "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
     "",
     "h1g1",
     nullptr,
     {{&flags.kcastle[white], 0}, {&flags.qcastle[white], 1}, {&flags.kcastle[black], 1}},
     {}},
    {"BlackRookLeavesA8",
     "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
     "",
     "a8b8",
     nullptr,
     {{&flags.qcastle[black], 0}, {&flags.kcastle[black], 1}, {&flags.qcastle[white], 1}},
     {}},
    {"BlackRookLeavesH8AlongTheFile",
     "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
     "",
     "h8h2",
     nullptr,
     {{&flags.kcastle[black], 0}, {&flags.qcastle[black], 1}, {&flags.kcastle[white], 1}},
     {}},
    {"BlackSecondRookLeavesTheHFile",
     "r3k2r/7r/8/8/8/8/8/R3K2R b KQkq - 0 1",
     "",
     "h7g7",
     nullptr,
     {{&flags.kcastle[black], 1}, {&flags.qcastle[black], 1}},
     {}},
    // A rook promoted on the opponent's corner is no castling rook either.
    {"PromotedRookLeavesH8",
     "4k3/7P/8/8/8/8/8/4K2R w K - 0 1",
     "h7h8r e8d7",
     "h8g8",
     nullptr,
     {{&flags.kcastle[white], 1}},
     {}},
    {"BlackPromotedRookLeavesA1",
     "r3k3/8/8/8/8/8/p7/4K3 b q - 0 1",
     "a2a1r e1e2",
     "a1b1",
     nullptr,
     {{&flags.qcastle[black], 1}},
     {}},
    {"KnightTakenOnH8",
     "4k2n/8/8/8/8/8/1B6/4K3 w - - 0 1",
     "",
     "b2h8",
     claimblackkingside,
     {{&flags.kcastle[black], 0}, {&flags.irrevply, 1}},
     {{&flags.material[black], -300}}},
    {"KnightTakenOnA1",
     "4k2b/8/8/8/8/8/8/N3K3 b - - 0 1",
     "",
     "h8a1",
     claimwhitequeenside,
     {{&flags.qcastle[white], 0}},
     {{&flags.material[white], -300}}},
};

class MoveExample : public ::testing::TestWithParam<example> {};

TEST_P(MoveExample, ChangesExactlyAsWorkedOut) {
    const example& e = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(e.fen));
    for (const std::string& text : words(e.before))
        playmove(board.squares[squareat(text.c_str())].color, parsemove(text));
    if (e.prepare) e.prepare();

    const move m = parsemove(e.move);
    const int side = board.squares[m.from].color;
    std::vector<int32_t> old;
    for (const field& c : e.changes) old.push_back(*c.at);
    const snapshot before = snapshot::take();
    const boardflags saved = board.flags;

    playmove(side, m);
    for (size_t i = 0; i < e.values.size(); i++)
        EXPECT_EQ(*e.values[i].at, e.values[i].value) << "value " << i;
    for (size_t i = 0; i < e.changes.size(); i++)
        EXPECT_EQ(*e.changes[i].at - old[i], e.changes[i].value) << "change " << i;
    EXPECT_TRUE(consistent());

    unplaymove(side, m);
    board.flags = saved;
    EXPECT_TRUE(same(snapshot::take(), before));
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveExample, ::testing::ValuesIn(examples),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace tchess::testing
