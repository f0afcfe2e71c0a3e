// The full and the capture generator on positions chosen for one rule
// each: the expected moves are worked out by hand from the rules of chess.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "boardcheck.h"
#include "movetools.h"
#include "testutil.h"

namespace tchess::testing {
namespace {

enum generator { full, captures };

struct edgecase {
    const char* name;
    const char* fen;
    const char* premoves; // played first, from the side to move on
    generator gen;
    bool exact;         // the list is exactly `moves`, else it holds them
    const char* moves;  // in move text, promotions with their letter
    const char* absent; // never in the list
    int side = 0;       // 0: the side to move
};
void PrintTo(const edgecase& c, std::ostream* out) {
    *out << c.name;
}

const edgecase edgecases[] = {
    {"StartPosition", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "", full, true,
     "a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4 "
     "b1a3 b1c3 g1f3 g1h3",
     ""},
    {"NoCapturesAtTheStart", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "",
     captures, true, "", ""},
    {"CheckEvasionsOnly", "4k3/8/8/8/8/4N3/1B6/r3K3 w - - 0 1", "", full, true,
     "e1d2 e1e2 e1f2 b2a1 b2c1 e3d1", ""},
    {"CheckmateLeavesNothing", "4k3/8/8/8/8/8/5PPP/r5K1 w - - 0 1", "", full, true, "", ""},
    {"PinnedRookStaysOnItsFile", "4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1", "", full, true,
     "e2e3 e2e4 e2e5 e2e6 e2e7 e1d1 e1d2 e1f1 e1f2", ""},
    {"PinnedRookTakesThePinner", "4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1", "", captures, true, "e2e7",
     ""},
    {"RookPinnedOnADiagonalCannotMove", "4k3/8/8/b7/8/8/3R4/4K3 w - - 0 1", "", full, true,
     "e1d1 e1e2 e1f1 e1f2", ""},
    {"PinnedKnightMayNotCapture", "4k3/8/8/b7/8/5r1R/3N4/4K3 w - - 0 1", "", captures, true, "h3f3",
     ""},
    {"EnPassantThatBaresTheKingAlongTheRank", "4k3/8/8/K2pP2r/8/8/8/8 w - d6 0 2", "", full, true,
     "a5a4 a5a6 a5b4 a5b5 a5b6 e5e6", ""},
    {"EnPassantRightAfterTheDoubleStep", "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", "d7d5", full, false,
     "e5d6 e5e6", ""},
    {"EnPassantAlsoAmongTheCaptures", "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", "d7d5", captures, true,
     "e5d6", ""},
    {"EnPassantGoneOneMoveLater", "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", "d7d5 e1e2 e8e7", full,
     false, "e5e6", "e5d6"},
    // Lists are made for the side not to move too: its own double step
    // beside its own pawn is no en passant.
    {"NoEnPassantOfAnOwnPawn", "4k3/8/8/8/3P1P2/8/4P3/4K3 w - - 0 1", "e2e4", full, false,
     "d4d5 f4f5", "d4e5 f4e5", white},
    {"KingTakesTheUndefendedPieceOnly", "4k3/8/8/8/8/2p5/3n1r2/4K3 w - - 0 1", "", full, true,
     "e1d1 e1f2", ""},
    {"PawnOnB7HasTwelveMoves", "n1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "", full, true,
     "b7b8N b7b8B b7b8R b7b8Q b7a8N b7a8B b7a8R b7a8Q b7c8N b7c8B b7c8R b7c8Q "
     "e1d1 e1d2 e1e2 e1f1 e1f2",
     ""},
    {"PawnOnB7HasEightCapturesAndNoPush", "n1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "", captures, true,
     "b7a8N b7a8B b7a8R b7a8Q b7c8N b7c8B b7c8R b7c8Q", ""},
    {"QuietPromotionIsAMove", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "", full, false,
     "a7a8N a7a8B a7a8R a7a8Q", ""},
    {"QuietPromotionIsNoCapture", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "", captures, true, "", ""},
    {"PromotedKnightMovesAsAKnight", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8N e8e7", full, true,
     "a8b6 a8c7 e1d1 e1d2 e1e2 e1f1 e1f2", ""},
    {"SingleStepWhenTheDoubleIsBlocked", "4k3/8/8/8/4n3/8/4P3/4K3 w - - 0 1", "", full, false,
     "e2e3", "e2e4"},
    {"NoPushWhenTheSquareAheadIsHeld", "4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", "", full, false, "",
     "e2e3 e2e4"},
    {"RookDoesNotTakeThroughARook", "3rk3/8/8/8/8/8/3R4/3RK3 w - - 0 1", "", captures, true, "d2d8",
     ""},
    // Black is to move and in check from four pieces; white's captures
    // still never name the king.
    {"OpposingKingIsNeverAVictim", "2b1k3/8/3N4/1B5Q/8/8/8/K3R3 b - - 0 1", "", captures, true,
     "d6c8", "", white},
    // Only the first piece on a line from the king is held by a slider
    // behind it, and only by one that moves along that line.
    {"SecondPieceOnTheLineIsFree", "4k3/4r3/8/8/4N3/8/4B3/4K3 w - - 0 1", "", full, false,
     "e4d6 e4f6 e4c3 e2d3 e2f3", ""},
    {"FirstPieceOnTheLineIsFreeBehindAnEnemyKnight", "4k3/4q3/4n3/8/8/8/4R3/4K3 w - - 0 1", "",
     full, false, "e2d2 e2a2 e2h2 e2e6", ""},
    {"BishopPinnedByAQueenMovesAlongTheDiagonal", "4k3/8/8/8/7q/8/5B2/4K3 w - - 0 1", "", full,
     false, "f2g3 f2h4", "f2e3 f2g1"},
    {"RookOnADiagonalPinsNothing", "4k3/8/8/8/7r/8/5B2/4K3 w - - 0 1", "", full, false,
     "f2e3 f2g1 f2g3", ""},
    {"DoubleCheckLeavesKingMovesOnly", "4k3/8/8/8/1b6/8/4r3/R3K2N w - - 0 1", "", full, true,
     "e1d1 e1e2 e1f1", ""},
    {"PieceOnTheLineMayCaptureThroughItsPinner", "4k3/8/8/8/4q3/8/4R3/4K3 w - - 0 1", "", captures,
     true, "e2e4", ""},
    {"CastlingBothWays", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "", full, false, "e1g1 e1c1", ""},
    {"CastlingBlockedOnB1", "r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", "", full, false, "e1g1",
     "e1c1"},
    {"CastlingBlockedOnB8", "rn2k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "", full, false, "e8g8",
     "e8c8"},
    {"CastlingBlockedOnG1", "r3k2r/8/8/8/8/8/8/R3K1NR w KQkq - 0 1", "", full, false, "e1c1",
     "e1g1"},
    {"NoCastlingAcrossAttackedF1", "r3kr2/8/8/8/8/8/8/R3K2R w KQq - 0 1", "", full, false, "e1c1",
     "e1g1"},
    {"NoCastlingAcrossAttackedD1", "r2rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "", full, false, "e1g1",
     "e1c1"},
    {"NoCastlingAcrossAttackedD8", "r3k2r/8/8/8/8/8/8/3RK2R b kq - 0 1", "", full, false, "e8g8",
     "e8c8"},
    {"CastlingWithOnlyB1Attacked", "1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "", full, false,
     "e1c1 e1g1", ""},
    {"NoCastlingOutOfCheck", "4k3/4r3/8/8/8/8/8/R3K2R w KQ - 0 1", "", full, false, "",
     "e1c1 e1g1"},
    {"NoCastlingIntoAttackedG1", "4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "", full, false, "e1c1",
     "e1g1"},
};

class EdgeCase : public ::testing::TestWithParam<edgecase> {};

TEST_P(EdgeCase, GivesExactlyTheLegalMoves) {
    const edgecase& c = GetParam();
    int side = setup(c.fen);
    ASSERT_NE(side, 0);
    std::istringstream in(c.premoves);
    for (std::string text; in >> text; side = opponent[side])
        ASSERT_TRUE(playtext(side, text)) << "premove " << text;
    if (c.side) side = c.side;

    const snapshot before = snapshot::take();
    movelist ml;
    if (c.gen == full)
        genmoves(side, ml);
    else
        gencaptures(side, ml);
    EXPECT_TRUE(same(snapshot::take(), before));
    EXPECT_TRUE(inorder(ml));

    const std::multiset<std::string> got = names(ml);
    if (c.exact) {
        EXPECT_EQ(got, names(c.moves));
    } else {
        for (const std::string& m : names(c.moves)) EXPECT_EQ(got.count(m), 1u) << m;
    }
    for (const std::string& m : names(c.absent)) EXPECT_EQ(got.count(m), 0u) << m;
    if (c.gen == captures) {
        for (int i = 0; i <= ml.last; i++) EXPECT_GT(ml.moves[i].captured, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, EdgeCase, ::testing::ValuesIn(edgecases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MoveFields, SpecialMovesAreRecordedAsTheyAreMade) {
    ASSERT_NE(setup("4k3/3p4/8/4P3/8/8/8/R3K3 b Q - 0 1"), 0);
    ASSERT_TRUE(playtext(black, "d7d5"));
    movelist ml;
    genmoves(white, ml);
    const move* ep = findtext(ml, "e5d6");
    ASSERT_NE(ep, nullptr);
    EXPECT_EQ(ep->piece, pawn);
    EXPECT_EQ(ep->index, 12);
    EXPECT_EQ(ep->special, -1);
    EXPECT_EQ(ep->captured, pawn);
    EXPECT_EQ(ep->capindex, board.squares[squareat("d5")].index);
    const move* castle = findtext(ml, "e1c1");
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->piece, king);
    EXPECT_TRUE(castle->captured == 0 && castle->capindex == -1 && castle->special == castling);

    ASSERT_NE(setup("4k3/P7/8/8/8/8/8/4K3 w - - 0 1"), 0);
    ml.last = -1;
    genmoves(white, ml);
    int specials = 0;
    for (int i = 0; i <= ml.last; i++)
        if (ml.moves[i].from == squareat("a7")) {
            EXPECT_EQ(ml.moves[i].piece, pawn);
            EXPECT_TRUE(ml.moves[i].captured == 0 && ml.moves[i].capindex == -1);
            specials |= 1 << ml.moves[i].special;
        }
    EXPECT_EQ(specials, (1 << knight) | (1 << bishop) | (1 << rook) | (1 << queen));
    ASSERT_TRUE(playtext(white, "a7a8N"));
    ASSERT_TRUE(playtext(black, "e8e7"));
    ml.last = -1;
    genmoves(white, ml);
    const move* jump = findtext(ml, "a8b6");
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->piece, knight);
    EXPECT_EQ(jump->index, 8); // the a-pawn's index, kept after promotion
}

// Victims by type first, the history count only within one type: set the
// counts, and the whole order is fixed but for nothing.
TEST(MoveOrder, CapturesByVictimThenHistoryThenQuietMovesByHistory) {
    ASSERT_NE(setup("4k3/8/8/p7/1q1r1b1n/PNP1P1P1/8/4K3 w - - 0 1"), 0);
    const struct {
        const char* move;
        uint32_t count;
    } counts[] = {{"c3b4", 50},   {"e3d4", 30}, {"b3d4", 10}, {"g3f4", 7},
                  {"b3a5", 1000}, {"e1f2", 9},  {"e1e2", 5}};
    for (const auto& c : counts)
        movehist[sq64(squareat(c.move + 2))][sq64(squareat(c.move))] = c.count;

    // c3d4 would open the diagonal from b4 to e1.
    const char* capturesinorder[] = {"c3b4", "a3b4", "e3d4", "b3d4",
                                     "g3f4", "e3f4", "g3h4", "b3a5"};
    movelist caps, all;
    gencaptures(white, caps);
    genmoves(white, all);
    ASSERT_EQ(caps.last, 7);
    ASSERT_GE(all.last, 9);
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(movename(caps.moves[i]), capturesinorder[i]) << i;
        EXPECT_EQ(movename(all.moves[i]), capturesinorder[i]) << i;
    }
    EXPECT_EQ(movename(all.moves[8]), "e1f2");
    EXPECT_EQ(movename(all.moves[9]), "e1e2");
    for (const movelist* ml : {&caps, &all})
        for (int i = 0; i <= ml->last; i++) {
            const move& m = ml->moves[i];
            EXPECT_EQ(static_cast<uint32_t>(m.score), movehist[sq64(m.to)][sq64(m.from)])
                << movename(m);
        }
}

// capcompare's sign and capbefore, the strict less-than the sort uses,
// tell the same order.
TEST(MoveOrder, CapcompareSignsFollowVictimThenScoreThenPromotion) {
    const struct {
        int acaptured, ascore, aspecial, bcaptured, bscore, bspecial, sign;
    } cases[] = {
        {5, 0, 0, 1, 0, 0, -1}, {1, 0, 0, 5, 0, 0, 1}, {1, 100, 0, 2, 0, 0, 1},
        {0, 9, 0, 0, 5, 0, -1}, {0, 5, 0, 0, 9, 0, 1}, {2, 3, 0, 2, 3, 0, 0},
        {3, 4, 5, 3, 4, 4, -1}, {3, 4, 2, 3, 4, 5, 1}, {0, 0, 2, 0, 0, 0, -1},
        {1, 0, -1, 1, 0, 0, 0}, {1, 0, 5, 2, 0, 0, 1}, {0, 1, 0, 0, 0, 5, -1},
    };
    for (const auto& c : cases) {
        const move a{1, 8, 16, 32, c.acaptured, -1, c.aspecial, c.ascore};
        const move b{1, 9, 17, 33, c.bcaptured, -1, c.bspecial, c.bscore};
        const int r = capcompare(&a, &b);
        const std::string what = std::to_string(c.acaptured) + "," + std::to_string(c.ascore) +
                                 "," + std::to_string(c.aspecial) + " vs " +
                                 std::to_string(c.bcaptured) + "," + std::to_string(c.bscore) +
                                 "," + std::to_string(c.bspecial);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << what;
        EXPECT_EQ(capbefore(a, b), c.sign < 0) << what;
        EXPECT_EQ(capbefore(b, a), c.sign > 0) << what;
    }
}

// Moves already in the list stay and are sorted in with the new ones.
TEST(MoveList, GenmovesAppendsAndSortsTheWholeList) {
    freshgame();
    movelist ml;
    const move capture{knight, 6, 1, 18, rook, 3, 0, 0};
    const move quiet{knight, 7, 6, 21, 0, -1, 0, -5};
    ml.moves[0] = quiet;
    ml.moves[1] = capture;
    ml.last = 1;
    genmoves(white, ml);
    ASSERT_EQ(ml.last, 21);
    EXPECT_EQ(std::memcmp(&ml.moves[0], &capture, sizeof capture), 0);
    EXPECT_EQ(std::memcmp(&ml.moves[21], &quiet, sizeof quiet), 0);
    EXPECT_TRUE(inorder(ml));
}

// 218 legal moves in one position; a list already near full takes what
// fits and nothing is written past its end.
TEST(MoveList, NeverWrittenPastItsEnd) {
    ASSERT_NE(setup("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1"), 0);
    movelist ml;
    genmoves(white, ml);
    EXPECT_EQ(ml.last + 1, 218);

    struct {
        movelist ml;
        int32_t guard[8];
    } padded;
    for (int32_t& g : padded.guard) g = 0x7e7e7e7e;
    padded.ml.last = maxmoves - 11;
    for (int i = 0; i <= padded.ml.last; i++) padded.ml.moves[i] = {king, 0, 5, 4, 0, -1, 0, -1};
    genmoves(white, padded.ml);
    EXPECT_EQ(padded.ml.last, maxmoves - 1);
    for (int32_t g : padded.guard) EXPECT_EQ(g, 0x7e7e7e7e);

    // The single-piece generators and addmove itself keep the bound too.
    padded.ml.last = maxmoves - 2;
    rookmoves(white, padded.ml, squareat("a8"));
    EXPECT_EQ(padded.ml.last, maxmoves - 1);
    move extra = padded.ml.moves[0];
    addmove(white, extra, padded.ml);
    EXPECT_EQ(padded.ml.last, maxmoves - 1);
    for (int32_t g : padded.guard) EXPECT_EQ(g, 0x7e7e7e7e);
}

} // namespace
} // namespace tchess::testing
