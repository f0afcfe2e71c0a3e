// Runs the real tchess binary with a terminal (a pseudo-terminal) as its
// standard input, the way a person at the console meets it, and collects
// what it writes to standard output, which stays a pipe.
#pragma once

#include <string>
#include <vector>

#include "runtchess.h"

namespace tchess::testing {

// `typed` goes to the terminal at once, as typed ahead, or with a `pause`
// (seconds) a line at a time, each that long after the one before; "\x04"
// at the start of a line is the end of input (Ctrl-D). The program is
// killed after `timeout` seconds (a hang, never slowness).
runresult runatterminal(const std::vector<std::string>& args, const std::string& typed,
                        double timeout = 10.0, double pause = 0);

} // namespace tchess::testing
