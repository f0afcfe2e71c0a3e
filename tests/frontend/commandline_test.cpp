// The two long words --help and --version, through the binary: they print
// to standard output and end the run with status 0 before the banner, and
// they are read only where the options are read.
#include <gtest/gtest.h>

#include <string>

#include "runtchess.h"
#include "transcript.h"

namespace {

using namespace tchess::testing;

const std::string versionline = std::string("tchess ") + TCHESS_VERSION + "\n";

struct wordcase {
    const char* name;
    std::vector<std::string> args;
    bool help; // the help text, or else the version line
};
void PrintTo(const wordcase& c, std::ostream* os) {
    *os << c.name;
}

const wordcase wordcases[] = {
    {"help", {"--help"}, true},
    {"version", {"--version"}, false},
    {"helpAfterOptions", {"-pW", "-t5", "--help"}, true},
    {"versionAfterOptions", {"-x", "--version"}, false},
    {"firstLongWordWins", {"--version", "--help"}, false},
};

class LongWords : public ::testing::TestWithParam<wordcase> {};

TEST_P(LongWords, PrintAndExitZeroWithoutAGame) {
    const wordcase& c = GetParam();
    // Input a game would answer: none of it may be read.
    const runresult r = runtchess(c.args, "e2e4\nquit\n");
    EXPECT_TRUE(endedcleanly(r));
    EXPECT_EQ(r.out.find(banner), std::string::npos) << r.out;
    if (c.help) {
        const std::string usage = "usage: tchess [--style=strong|classic] [--threads=N] "
                                  "[--book=FILE|none] [-tN]\n";
        EXPECT_EQ(r.out.rfind(usage, 0), 0u) << r.out;
        for (const char* option :
             {"--book=FILE", "-tN", "-pW", "-pC", "-pS", "-x", "--threads=N", "--version"})
            EXPECT_NE(r.out.find(std::string("  ") + option), std::string::npos) << option;
    } else {
        EXPECT_EQ(r.out, versionline);
    }
}

INSTANTIATE_TEST_SUITE_P(CommandLine, LongWords, ::testing::ValuesIn(wordcases),
                         [](const auto& p) { return std::string(p.param.name); });

// Every other argument is read as before: a word that is not exactly one of
// the two is an ignored option, and reading stops at the first argument not
// beginning with "-", so a long word after it starts a game.
struct gamecase {
    const char* name;
    std::vector<std::string> args;
};
void PrintTo(const gamecase& c, std::ostream* os) {
    *os << c.name;
}

const gamecase gamecases[] = {
    {"longWordsAfterAPlainArgument", {"play", "--help", "--version"}},
    {"helpWithTrailingText", {"--helpme"}},
    {"versionPrefix", {"--vers"}},
    {"singleDash", {"-help"}},
    {"upperCase", {"--HELP"}},
};

class NotLongWords : public ::testing::TestWithParam<gamecase> {};

TEST_P(NotLongWords, StartAGame) {
    const gamecase& c = GetParam();
    const runresult r = runtchess(c.args, "quit\n");
    EXPECT_TRUE(endedcleanly(r));
    EXPECT_EQ(r.out, banner + "\n\n" + prompt + "\n");
}

INSTANTIATE_TEST_SUITE_P(CommandLine, NotLongWords, ::testing::ValuesIn(gamecases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
