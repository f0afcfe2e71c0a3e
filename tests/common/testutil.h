// Shared set-up for the engine tests: a fresh game with a fixed seed, so
// keys and the evaluation's random term repeat from run to run.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend/gameloop.h"
#include "position/position.h"
#include "search/transtable.h"

namespace tchess::testing {

inline void freshgame(unsigned seed = 12345) {
    fixseed(seed);
    initgame();
    board.flags.ply = 0;
    board.flags.squarescore[1] = board.flags.squarescore[2] = 0;
}

// Sets up a FEN position on a fresh game; fails the test on a bad text.
inline int setup(const std::string& fen, unsigned seed = 12345) {
    freshgame(seed);
    const char* error = nullptr;
    const int side = loadfen(fen.c_str(), &error);
    EXPECT_NE(side, 0) << fen << ": " << (error ? error : "");
    return side;
}

} // namespace tchess::testing
