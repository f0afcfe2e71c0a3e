// The square tables: base values, the phase changes of the refresh, the
// mine field laid over the pieces and the ageing of the history counts.
#include <climits>
#include <cstring>

#include "classic/squaretable.h"
#include "frontend/settings.h"
#include "movegen/movegen.h"
#include "movetext.h"
#include "testutil.h"

namespace tchess {
namespace {

using testing::squareat;

const char* const startfen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct basecase {
    int color, type;
    const char* square;
    int value;
};

// rank weight x file weight (the king: (5 - file weight) x rank weight);
// Black's value on s is White's on 119 - s.
const basecase basecases[] = {
    {white, knight, "e5", 25}, {white, knight, "a1", 0},  {white, pawn, "d7", 50},
    {white, rook, "a1", 1},    {white, king, "a1", 12},   {white, king, "b1", 9},
    {white, king, "c1", 6},    {white, king, "d1", 0},    {white, king, "e1", 0},
    {white, king, "f1", 6},    {white, king, "g1", 9},    {white, king, "h1", 12},
    {white, queen, "h8", 4},   {white, bishop, "f5", 12}, {black, knight, "d4", 25},
    {black, pawn, "e2", 50},   {black, rook, "h8", 1},    {black, king, "h8", 12},
    {black, king, "e8", 0},    {black, king, "b8", 9},
};

TEST(SquareTable, BaseValues) {
    testing::freshgame();
    for (const basecase& c : basecases)
        EXPECT_EQ(oldsv[c.color][c.type][squareat(c.square)], c.value)
            << "colour " << c.color << " type " << c.type << " on " << c.square;
    for (int type = pawn; type <= king; type++)
        for (int s = 0; s < 128; s++)
            if (onboard(s)) { EXPECT_EQ(oldsv[black][type][119 - s], oldsv[white][type][s]); }
}

TEST(SquareTable, InitClearsHistory) {
    testing::freshgame();
    movehist[5][9] = 77;
    initsquaretable();
    EXPECT_EQ(movehist[5][9], 0u);
}

TEST(SquareTable, HistoryAgesByAnUnsignedShift) {
    testing::freshgame();
    movehist[3][5] = 15;
    movehist[7][9] = 4096;
    movehist[1][2] = 16;
    movehist[0][0] = 0xFFFFFFFFu; // a signed shift would leave all ones
    updatesquaretable();
    EXPECT_EQ(movehist[3][5], 0u);
    EXPECT_EQ(movehist[7][9], 256u);
    EXPECT_EQ(movehist[1][2], 1u);
    EXPECT_EQ(movehist[0][0], 0x0FFFFFFFu);
}

constexpr int keep = INT_MIN;

struct phasecase {
    const char* name;
    const char* fen;
    int ply, whitematerial, blackmaterial; // keep: as the text gives them
    int computer, before, after;
    bool queensdoubled, kingtoend;
};

const phasecase phasecases[] = {
    {"ply21", startfen, 21, keep, keep, black, 0, 1, true, false},
    {"ply20", startfen, 20, keep, keep, black, 0, 0, false, false},
    {"middlegamealready", startfen, 40, keep, keep, black, 1, 1, false, false},
    {"material1499and1600", startfen, 0, 1499, 1600, black, 0, 0, false, false},
    {"material1600and1499", startfen, 0, 1600, 1499, black, 0, 0, false, false},
    {"bothat1499fromopening", startfen, 0, 1499, 1499, black, 0, 2, false, true},
    {"ply21andlowmaterial", startfen, 21, 1499, 1499, black, 0, 2, true, true},
    {"computerblackqueenvsking", "3qk3/8/8/8/8/8/8/4K3 w - - 0 1", keep, keep, keep, black, 0, 3,
     false, true},
    {"computerblackrookvsking", "3rk3/8/8/8/8/8/8/4K3 w - - 0 1", keep, keep, keep, black, 0, 2,
     false, true},
    {"barecomputerkingvsqueen", "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", keep, keep, keep, black, 0, 2,
     false, true},
    {"computerwhitequeenvsking", "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", keep, keep, keep, white, 0, 3,
     false, true},
};

class Phase : public ::testing::TestWithParam<phasecase> {};

TEST_P(Phase, ChangesInOrderWithinOneCall) {
    const phasecase& c = GetParam();
    testing::setup(c.fen);
    static int32_t base[3][8][128];
    std::memcpy(base, oldsv, sizeof base);
    if (c.ply != keep) board.flags.ply = c.ply;
    if (c.whitematerial != keep) board.flags.material[white] = c.whitematerial;
    if (c.blackmaterial != keep) board.flags.material[black] = c.blackmaterial;
    compplayer = c.computer;
    gamestate = c.before;

    updatesquaretable();
    EXPECT_EQ(gamestate, c.after);
    for (int color = white; color <= black; color++)
        for (int s = 0; s < 128; s++)
            if (onboard(s)) {
                ASSERT_EQ(oldsv[color][queen][s], base[color][queen][s] * (c.queensdoubled ? 2 : 1))
                    << "colour " << color << " square " << s;
            }
    // The endgame king is drawn to the centre; the opening king to a corner.
    EXPECT_EQ(oldsv[white][king][squareat("a1")], c.kingtoend ? 1 : 12);
    EXPECT_EQ(oldsv[white][king][squareat("d4")], c.kingtoend ? 20 : 0);
    EXPECT_EQ(oldsv[black][king][squareat("e5")], c.kingtoend ? 20 : 0);
    EXPECT_EQ(oldsv[black][king][squareat("h8")], c.kingtoend ? 1 : 12);
    // The minor pieces pay for staying at home only while the opening lasts.
    const int home = c.after == 0 ? -5 : 0;
    for (const char* sq : {"b1", "g1"})
        EXPECT_EQ(sv[white][knight][squareat(sq)],
                  oldsv[white][knight][squareat(sq)] + home + minefield[white][squareat(sq)]);
    for (const char* sq : {"c8", "f8"})
        EXPECT_EQ(sv[black][bishop][squareat(sq)],
                  oldsv[black][bishop][squareat(sq)] + home + minefield[black][squareat(sq)]);
}

INSTANTIATE_TEST_SUITE_P(SquareTable, Phase, ::testing::ValuesIn(phasecases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SquareTable, QueensDoubleOnceAndNewGameRestoresTheOpening) {
    testing::freshgame();
    static int32_t base[3][8][128];
    std::memcpy(base, oldsv, sizeof base);
    compplayer = black;
    board.flags.ply = 21;
    updatesquaretable();
    board.flags.ply = 41;
    updatesquaretable();
    EXPECT_EQ(gamestate, 1);
    EXPECT_EQ(oldsv[white][queen][squareat("d4")], 2 * base[white][queen][squareat("d4")]);
    EXPECT_EQ(oldsv[black][queen][squareat("e5")], 2 * base[black][queen][squareat("e5")]);

    initgame();
    EXPECT_EQ(gamestate, 0);
    EXPECT_EQ(std::memcmp(base, oldsv, sizeof base), 0);
}

struct minecase {
    const char* fen;
    int color;
    const char* square;
    int value;
};

// 8 - king distance to the enemy king, -10 per enemy pawn attack, and per
// enemy move onto the square 5 (knight, bishop), 2 (rook), 1 (queen).
const minecase minecases[] = {
    // Black knight b5, pawns c5 and e5, king h8; the white king alone on a1.
    {"7k/8/8/1np1p3/8/8/8/K7 w - - 0 1", white, "h8", 8},
    {"7k/8/8/1np1p3/8/8/8/K7 w - - 0 1", white, "g7", 7},
    {"7k/8/8/1np1p3/8/8/8/K7 w - - 0 1", white, "d4", 4 - 10 - 10 - 5},
    {"7k/8/8/1np1p3/8/8/8/K7 w - - 0 1", white, "b4", 2 - 10},
    {"7k/8/8/1np1p3/8/8/8/K7 w - - 0 1", white, "c3", 3 - 5},
    {"7k/8/8/1np1p3/8/8/8/K7 w - - 0 1", black, "a1", 8},
    {"7k/8/8/1np1p3/8/8/8/K7 w - - 0 1", black, "b2", 7},
    {"7k/8/8/1np1p3/8/8/8/K7 w - - 0 1", black, "h8", 1},
    {"3r3k/8/8/8/8/8/8/K7 w - - 0 1", white, "d1", 1 - 2},
    {"3r3k/8/8/8/8/8/8/K7 w - - 0 1", white, "g8", 7 - 2},
    {"3q3k/8/8/8/8/8/8/K7 w - - 0 1", white, "d4", 4 - 1},
    // Two knights reach d2, where a white knight stands: each move pays.
    {"7k/8/8/8/8/1n3n2/3N4/7K w - - 0 1", white, "d2", 2 - 5 - 5},
};

TEST(SquareTable, MineField) {
    for (const minecase& c : minecases) {
        testing::setup(c.fen);
        compplayer = black;
        updatesquaretable();
        EXPECT_EQ(minefield[c.color][squareat(c.square)], c.value)
            << c.fen << " colour " << c.color << " on " << c.square;
    }
}

TEST(SquareTable, MineFieldOnKnightsToQueensOnly) {
    testing::freshgame();
    compplayer = black;
    updatesquaretable();
    ASSERT_EQ(gamestate, 0);
    for (int color = white; color <= black; color++)
        for (int type = pawn; type <= king; type++)
            for (int s = 0; s < 128; s++) {
                if (!onboard(s)) continue;
                const bool mined = type >= knight && type <= queen;
                const bool home = (type == knight && (s == 1 || s == 6 || s == 113 || s == 118) &&
                                   (s < 64) == (color == white)) ||
                                  (type == bishop && (s == 2 || s == 5 || s == 114 || s == 117) &&
                                   (s < 64) == (color == white));
                ASSERT_EQ(sv[color][type][s], oldsv[color][type][s] +
                                                  (mined ? minefield[color][s] : 0) -
                                                  (home ? 5 : 0))
                    << "colour " << color << " type " << type << " square " << s;
            }
}

} // namespace
} // namespace tchess
