// Repetitions within the window since the last capture or pawn move, and the
// end-of-game test with its codes and draw claims.
#include <string>
#include <vector>

#include "classic/evaluate.h"
#include "line.h"
#include "search/repetition.h"
#include "testutil.h"

namespace tchess {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

const std::string claim = "Claim a draw!\ndraw\n";

struct windowcase {
    const char* name;
    std::vector<int> back; // plies back from ply whose record holds the key
    int irrevback;         // irrevply = ply - irrevback
    int result;
};

const windowcase windowcases[] = {
    {"onlycurrent", {0}, 10, 0},           {"oncebefore", {0, 2}, 10, 1},
    {"atirrevply", {0, 4}, 4, 1},          {"beforeirrevply", {0, 4}, 3, 0},
    {"othersidetomove", {0, 1, 3}, 10, 0}, {"thirdtime", {0, 2, 4}, 10, 3},
    {"fourthtime", {0, 2, 4, 6}, 10, 3},   {"irrevplyaboveply", {0}, -1, -1},
    {"nomatchatall", {}, 10, -1},
    // A set-up position may give a fifty-move count that starts before the
    // first record: the window still ends at record 0.
    {"irrevplybelowzero", {0, 2, 10}, 14, 3},
};

class Window : public ::testing::TestWithParam<windowcase> {};

TEST_P(Window, CountsSameSideMatchesFromIrrevply) {
    const windowcase& c = GetParam();
    testing::freshgame();
    boardflags& f = board.flags;
    f.ply = 10;
    f.irrevply = f.ply - c.irrevback;
    for (int i = 0; i <= f.ply; i++) {
        flaglist[i] = f;
        flaglist[i].hashkey[0] = -1;
    }
    for (int b : c.back) flaglist[f.ply - b] = f;
    EXPECT_EQ(repetition(), c.result);
}

INSTANTIATE_TEST_SUITE_P(Repetition, Window, ::testing::ValuesIn(windowcases),
                         [](const auto& p) { return std::string(p.param.name); });

struct dancecase {
    const char* name;
    const char* fen; // nullptr: the initial position from initboard
    std::vector<const char*> before;
    std::vector<int> counts; // repetition() after each round of four knight moves
};

// The position a game starts from counts as its first occurrence, as one
// reached by a pawn move does: it stands for the third time after two
// rounds. The clocks of a set-up position do not move its window start
// past the position itself.
const dancecase dancecases[] = {
    {"frominitialposition", nullptr, {}, {1, 3}},
    {"afterpawnmove", nullptr, {"e2e4"}, {1, 3}},
    {"fromfen", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {}, {1, 3}},
    {"fromfenlaterinthegame", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 12 30", {}, {1, 3}},
    {"fromfenblacktomove", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", {}, {1, 3}},
};

class Dance : public ::testing::TestWithParam<dancecase> {};

TEST_P(Dance, KnightsOutAndBack) {
    const dancecase& c = GetParam();
    int side = white;
    if (c.fen)
        side = testing::setup(c.fen);
    else
        testing::freshgame();
    for (const char* m : c.before) side = testing::playline(side, {m});
    for (int round : c.counts) {
        if (side == white)
            side = testing::playline(side, {"g1f3", "b8c6", "f3g1", "c6b8"});
        else
            side = testing::playline(side, {"b8c6", "g1f3", "c6b8", "f3g1"});
        EXPECT_EQ(repetition(), round);
        if (round > 0) { EXPECT_EQ(evalmove(side), 0) << "a repeated position is worth nothing"; }
        CaptureStdout();
        const int code = evalgame(opponent[side]);
        const std::string out = GetCapturedStdout();
        EXPECT_EQ(code, round > 2 ? 3 : 4);
        EXPECT_EQ(out, round > 2 ? claim : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Repetition, Dance, ::testing::ValuesIn(dancecases),
                         [](const auto& p) { return std::string(p.param.name); });

struct samecase {
    const char* name;
    const char* fen; // nullptr: the initial position from initboard
    std::vector<const char*> before;
    std::vector<const char*> round; // four moves that put the pieces back
    std::vector<int> counts;        // repetition() after each round
};
void PrintTo(const samecase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<const char*> whiteknights = {"g1f3", "g8f6", "f3g1", "f6g8"};
const std::vector<const char*> blackknights = {"g8f6", "b1c3", "f6g8", "c3b1"};

// The kings' walk gives back the pieces but not the castling rights; a
// pawn that has just moved two squares next to an enemy pawn can be taken
// en passant, once, so the same pieces after a round are a new position.
// Where that capture would expose the king, or no pawn stands beside it,
// there is no such right and the position is the same.
const samecase samecases[] = {
    {"castlingrightslost", nullptr, {"e2e4", "e7e5", "e1e2", "e8e7", "e2e1", "e7e8"},
     whiteknights, {1, 3}},
    {"castlingrightskept", nullptr, {"e2e4", "e7e5"}, whiteknights, {1, 3}},
    {"rooksthenkings", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {"a1b1", "a8b8", "b1a1", "b8a8"},
     {"e1d1", "e8d8", "d1e1", "d8e8"}, {0, 1, 3}},
    {"enpassantpossible", nullptr, {"e2e4", "a7a6", "e4e5", "d7d5"}, whiteknights, {0, 1, 3}},
    {"noenpassantpawn", nullptr, {"e2e4", "d7d5"}, whiteknights, {1, 3}},
    {"enpassantpinned", "4k1n1/3p4/8/K3P2r/8/8/8/1N6 b - - 0 1", {"d7d5"},
     {"b1c3", "g8f6", "c3b1", "f6g8"}, {1, 3}},
    {"enpassantunpinned", "4k1n1/3p4/8/K3P3/8/8/8/1N6 b - - 0 1", {"d7d5"},
     {"b1c3", "g8f6", "c3b1", "f6g8"}, {0, 1, 3}},
    {"enpassantfromfen", "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3", {},
     whiteknights, {0, 1, 3}},
    {"enpassantfromfenblack", "rnbqkbnr/pppp1ppp/8/8/3pP3/8/PPP2PPP/RNBQKBNR b KQkq e3 0 3", {},
     blackknights, {0, 1, 3}},
};

class Same : public ::testing::TestWithParam<samecase> {};

TEST_P(Same, PiecesCastlingRightsAndEnPassantCapture) {
    const samecase& c = GetParam();
    int side = white;
    if (c.fen)
        side = testing::setup(c.fen);
    else
        testing::freshgame();
    for (const char* m : c.before) side = testing::playline(side, {m});
    for (size_t r = 0; r < c.counts.size(); r++) {
        for (const char* m : c.round) side = testing::playline(side, {m});
        const int want = c.counts[r];
        EXPECT_EQ(repetition(), want) << "after round " << r + 1;
        CaptureStdout();
        const int code = evalgame(opponent[side]);
        const std::string out = GetCapturedStdout();
        EXPECT_EQ(code, want > 2 ? 3 : 4) << "after round " << r + 1;
        EXPECT_EQ(out, want > 2 ? claim : "") << "after round " << r + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Repetition, Same, ::testing::ValuesIn(samecases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Repetition, SamePlacementOtherSideToMoveDoesNotCount) {
    const int side = testing::setup("7k/8/8/8/8/8/8/K7 w - - 0 1");
    const int start = board.flags.ply;
    testing::playline(side, {"a1b1", "h8h7", "b1b2", "h7h8", "b2a1"});
    ASSERT_EQ(board.flags.hashkey[0], flaglist[start].hashkey[0]) << "keys ignore the side to move";
    EXPECT_EQ(repetition(), 0);
}

struct endcase {
    const char* name;
    const char* fen; // black to move after a white move
    int code;
    bool claims;
};

const endcase endcases[] = {
    {"checkmate", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 1, false},
    {"stalemate", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 3, false},
    {"fiftymovesnotyet", "7k/8/6K1/8/8/8/8/R7 b - - 99 80", 4, false},
    {"fiftymoves", "7k/8/6K1/8/8/8/8/R7 b - - 100 80", 3, true},
    {"mateoverfiftymoves", "7k/6Q1/6K1/8/8/8/8/8 b - - 100 80", 1, false},
    {"stalemateoverfiftymoves", "7k/5Q2/6K1/8/8/8/8/8 b - - 100 80", 3, false},
};

class End : public ::testing::TestWithParam<endcase> {};

TEST_P(End, CodesInTheWrittenOrder) {
    const endcase& c = GetParam();
    ASSERT_EQ(testing::setup(c.fen), black);
    CaptureStdout();
    const int code = evalgame(white);
    const std::string out = GetCapturedStdout();
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(out, c.claims ? claim : "");
}

INSTANTIATE_TEST_SUITE_P(Repetition, End, ::testing::ValuesIn(endcases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace tchess
