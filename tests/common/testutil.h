// Shared set-up for the engine tests: a fresh game with a fixed seed, so
// keys and the evaluation's random term repeat from run to run.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "classic/squaretable.h"
#include "engine/initgame.h"
#include "position/position.h"
#include "search/limits.h"
#include "classic/transtable.h"

namespace tchess::testing {

inline void freshgame(unsigned seed = 12345) {
    // Nothing an earlier test's search left set: a node limit reached or a
    // stop request would end this test's search at its first poll.
    freshlimits();
    // As at start-up: the square tables and the history counts read by a
    // search that does not refresh them first.
    compplayer = black;
    std::memset(sv, 0, sizeof sv);
    std::memset(oldsv, 0, sizeof oldsv);
    std::memset(minefield, 0, sizeof minefield);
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
