// What the pieces of the UCI front end share, and nothing else: debug
// mode, the side to move in the position last set, and how the session
// ends. One record, owned by uci.cpp; only the frontend/uci*.cpp files
// include this header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frontend/input.h"
#include "position/position.h"

namespace tchess {

// A whole command line: a game of many moves sent as one "position" line.
constexpr size_t ucilinesize = longestline;

struct ucisession {
    bool debugmode = false;    // "debug on": say why the search ends early
    int tomove = white;        // the side to move after the last "position"
    bool quitting = false;     // "quit" read, or the input ended mid-search
    bool fromstdin = false;    // uciloop drives: the end of input is a quit
};

extern ucisession session;

} // namespace tchess
