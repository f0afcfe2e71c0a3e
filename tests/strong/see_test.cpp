// Static exchange values worked out by hand for small exchanges: plain
// captures, defended victims, x-rays behind both sides, en passant and
// promotion, and the board left as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "strong/see.h"
#include "strongutil.h"

namespace tchess::testing {
namespace {

struct seecase {
    const char* fen;
    const char* move;
    int value;
};

using strong::seevalue;

const seecase cases[] = {
    // An undefended pawn.
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", seevalue[pawn]},
    // Pawn for pawn.
    {"4k3/8/2p5/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", 0},
    // The queen takes a pawn a pawn defends.
    {"4k3/8/2p5/3p4/8/8/3Q4/4K3 w - - 0 1", "d2d5", seevalue[pawn] - seevalue[queen]},
    // A knight for a pawn.
    {"4k3/8/4p3/3p4/8/4N3/8/4K3 w - - 0 1", "e3d5", seevalue[pawn] - seevalue[knight]},
    // Rook takes rook; both sides have a rook behind: white keeps the rook.
    {"3r3k/3r4/8/8/8/8/3R4/3RK3 w - - 0 1", "d2d7", seevalue[rook]},
    // The same with the black king beside the square: it all comes back.
    {"3rk3/3r4/8/8/8/8/3R4/3RK3 w - - 0 1", "d2d7", 0},
    // The queen behind the bishop takes back through the bishop's square.
    {"4k3/3n4/8/4p3/3B4/2Q5/8/4K3 w - - 0 1", "d4e5",
     seevalue[pawn] - seevalue[bishop] + seevalue[knight]},
    // The pawn takes the queen back, the bishop behind only limits the loss.
    {"4k3/8/5p2/4p3/3Q4/2B5/8/4K3 w - - 0 1", "d4e5", 2 * seevalue[pawn] - seevalue[queen]},
    // En passant, undefended.
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", seevalue[pawn]},
    // A pawn takes a queen a rook defends.
    {"3rk3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5", seevalue[queen] - seevalue[pawn]},
    // Promotion on an empty square nobody reaches.
    {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", seevalue[queen] - seevalue[pawn]},
    // Promotion where the rook takes the new queen.
    {"r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8q", -seevalue[pawn]},
    // Promotion by capture, the new queen then taken by the king.
    {"1rk5/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", seevalue[rook] - seevalue[pawn]},
    // A quiet move onto a square a pawn guards.
    {"4k3/8/2p5/8/8/8/8/3RK3 w - - 0 1", "d1d5", -seevalue[rook]},
    // Black's side: takes the knight, the pawn takes back.
    {"4k3/8/8/3r4/8/3N4/2P5/4K3 b - - 0 1", "d5d3", seevalue[knight] - seevalue[rook]},
};

class SeeTest : public ::testing::TestWithParam<seecase> {};

TEST_P(SeeTest, ValueOfTheExchange) {
    const seecase& c = GetParam();
    const int side = setup(c.fen);
    ASSERT_NE(side, 0);
    const move m = textmove(side, c.move);
    ASSERT_GE(m.from, 0) << c.move << " not legal in " << c.fen;
    const boardtype before = board;
    EXPECT_EQ(strong::see(side, m), c.value) << c.fen << " " << c.move;
    EXPECT_EQ(std::memcmp(&before, &board, sizeof board), 0) << "the board changed";
}

INSTANTIATE_TEST_SUITE_P(Exchanges, SeeTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<seecase>& p) {
                             return "case" + std::to_string(p.index + 1) + "_" + p.param.move;
                         });

} // namespace
} // namespace tchess::testing
