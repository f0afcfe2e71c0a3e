// The network's options over UCI: both listed, a file that cannot be used
// or a value that is not one told in one line, and the search still moves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "runtchess.h"
#include "transcript.h"
#include "ucicheck.h"

namespace tchess::testing {
namespace {

struct badnetwork {
    const char* name;
    bool present;
    std::string content;
    const char* said; // after "info string EvalFile PATH: "
};

// The header of a network of this program's sizes, and nothing more.
const char header[] = "TCNNUE\0\0\1\0\0\0\0\3\0\0\0\1\0\0\x90\1\0\0\xff\0\0\0\0\4\0\0";

const badnetwork badnetworks[] = {
    {"missing", false, "", "the file cannot be opened; the network in use is kept"},
    {"notanetwork", true, "some text, not a network",
     "not a tchess network file; the network in use is kept"},
    {"headeronly", true, std::string(header, sizeof header - 1),
     "the file is cut short; the network in use is kept"},
};

TEST(NetworkOptions, BadFilesAreToldAndTheSearchMoves) {
    for (const badnetwork& b : badnetworks) {
        const std::string path =
            ::testing::TempDir() + "tchess-" + std::to_string(getpid()) + "-" + b.name + ".nnue";
        if (b.present) std::ofstream(path, std::ios::binary | std::ios::trunc) << b.content;
        runoptions o;
        o.choosestyle = false;
        const runresult r = runtchess({},
                                      "uci\nsetoption name UseNNUE value true\nsetoption name "
                                      "EvalFile value " +
                                          path + "\nposition startpos\ngo depth 3\n",
                                      o);
        std::remove(path.c_str());
        ASSERT_TRUE(endedcleanly(r)) << r.out;
        const lines out = splitlines(r.out);
        EXPECT_EQ(countof(out, "info string EvalFile " + path + ": " + b.said), 1u) << r.out;
        EXPECT_EQ(bestmoves(out).size(), 1u) << r.out;
    }
}

TEST(NetworkOptions, AreListedAndAValueNotTrueOrFalseIsTold) {
    runoptions o;
    o.choosestyle = false;
    const runresult r = runtchess(
        {}, "uci\nsetoption name UseNNUE value maybe\nposition startpos\ngo depth 2\n", o);
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    const lines out = splitlines(r.out);
    EXPECT_EQ(countof(out, "option name UseNNUE type check default true"), 1u) << r.out;
    EXPECT_EQ(countof(out, "option name EvalFile type string default <builtin>"), 1u) << r.out;
    EXPECT_EQ(countof(out, "info string UseNNUE is true or false, not maybe"), 1u) << r.out;
    EXPECT_EQ(bestmoves(out).size(), 1u);
}

} // namespace
} // namespace tchess::testing
