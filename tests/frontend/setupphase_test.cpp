// A position set up in the middle of a game starts the square tables'
// phase afresh, tables and phase together.
#include <gtest/gtest.h>

#include <cstring>

#include "classic/squaretable.h"
#include "frontend/setup.h"
#include "position/position.h"
#include "testutil.h"

namespace {

using namespace tchess;

const char* const queens = "3qk3/8/8/8/8/8/8/3QK3 w - - 0 1";

TEST(SetupPhase, SetboardAfterTheOpeningRestoresTheOpeningTables) {
    tchess::testing::freshgame();
    static int32_t opening[3][8][128];
    std::memcpy(opening, oldsv, sizeof opening);

    // Past ply 20 the refresh doubles the queens' base values, once.
    board.flags.ply = 30;
    updatesquaretable();
    ASSERT_EQ(gamestate, 1);
    ASSERT_NE(std::memcmp(opening, oldsv, sizeof opening), 0);

    ASSERT_EQ(setupgame(queens), white);
    EXPECT_EQ(gamestate, 0);
    EXPECT_EQ(std::memcmp(opening, oldsv, sizeof opening), 0);

    // The phase comes round again and doubles them only once.
    board.flags.ply = 30;
    updatesquaretable();
    const int d1 = 3; // d1 in 0x88
    EXPECT_EQ(oldsv[white][queen][d1], 2 * opening[white][queen][d1]);
}

} // namespace
