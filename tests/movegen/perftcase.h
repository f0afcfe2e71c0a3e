// Leaf counts of the well-known test positions, as published by the chess
// programming community, and the check that runs one of them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "boardcheck.h"
#include "movegen/perft.h"
#include "testutil.h"

namespace tchess::testing {

struct perftcase {
    const char* name;
    const char* fen; // nullptr: the initial position from initboard
    int depth;
    uint64_t leaves;
};
inline void PrintTo(const perftcase& c, std::ostream* out) {
    *out << c.name << " " << c.depth;
}

inline const char* const kiwipete =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";
inline const char* const position3 = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -";
inline const char* const position4 =
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
// Position 4 with the colours exchanged: the same counts, with black to move.
inline const char* const position4mirrored =
    "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1";
inline const char* const position5 = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";
inline const char* const position6 =
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";

inline void runperft(const perftcase& c) {
    int side = white;
    if (c.fen)
        side = setup(c.fen);
    else
        freshgame();
    ASSERT_NE(side, 0);
    const snapshot before = snapshot::take();
    EXPECT_EQ(perft(side, c.depth), c.leaves);
    EXPECT_TRUE(same(snapshot::take(), before));
}

inline std::string perftname(const ::testing::TestParamInfo<perftcase>& info) {
    return std::string(info.param.name) + "Depth" + std::to_string(info.param.depth);
}

} // namespace tchess::testing
