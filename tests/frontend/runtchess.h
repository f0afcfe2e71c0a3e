// Runs the real tchess binary on a script fed to its standard input and
// collects everything it writes, so that the front end is tested the way a
// player or a graphical front end meets it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "childprocess.h"

namespace tchess::testing {

struct runoptions {
    // A hang must fail the test, not stall the suite.
    double timeout = 10.0;
    // Before each line of the script, wait until the program blocks reading
    // its input and send it SIGINT, as xboard does after every engine move.
    bool interrupt = false;
    // Close standard input as soon as the script is written, even while the
    // program thinks. Otherwise it is closed once the program has read the
    // whole script and waits for more, as a front end that is done would.
    bool closeearly = false;
    // With a pause (seconds), the script goes a line at a time, each this
    // long after the one before, whether the program thinks or not: the
    // way a front end sends to an engine that is searching.
    double pause = 0;
    // The program is told the tests' style (teststyle) on its command line;
    // without it each mode plays its own default.
    bool choosestyle = true;
    // The program's book (--book=): none, so that the searches of the tests
    // are not answered by whatever book the machine has installed; "" gives
    // the program its own default.
    std::string book = "none";
    // With a limit (MB), the program's address space is held to it, so
    // that a large allocation fails as on a machine without the memory.
    int memorylimitmb = 0;
};

// The style the tests run the program in: "classic", or TCHESS_STYLE's
// value ("strong") when it is set, for the second run of the suite.
std::string teststyle();
// The suite's second run, where Classic's exact texts and
// counts are not the program's.
bool strongrun();

struct runresult : childrun {
    int interrupts = 0; // SIGINTs delivered while it waited for input
};

// Ended by itself, in time, with status 0 and nothing on standard error.
::testing::AssertionResult endedcleanly(const runresult& r);

runresult runtchess(const std::vector<std::string>& args, const std::string& script,
                    const runoptions& options = {});

} // namespace tchess::testing
