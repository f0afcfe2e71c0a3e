// Start-up, the command-line options and interrupts, through the binary.
#include <gtest/gtest.h>

#include "runtchess.h"
#include "transcript.h"

namespace {

using namespace tchess::testing;
using lines = std::vector<std::string>;

TEST(StartUp, BannerEmptyLineThenPromptAndEndOfInputExitsZero) {
    const runresult r = runtchess({}, "");
    EXPECT_TRUE(endedcleanly(r));
    EXPECT_EQ(r.out, banner + "\n\n" + prompt + "\n");
}

// Options are seen through who moves first and how far the search goes:
// with no clock the search stops after the depth setting (4 at start-up),
// with a limit of 0 after the first iteration.
struct optioncase {
    const char* name;
    lines args;
    std::string script;
    lines expected; // after the banner
};
void PrintTo(const optioncase& c, std::ostream* os) {
    *os << c.name;
}

const lines computerwhite = lines{"@board"} + computerturn(4) + lines{"@board", prompt};
const lines computerwhitenotime = lines{"@board"} + computerturn(1) + lines{"@board", prompt};

const optioncase optioncases[] = {
    {"none", {}, "", {prompt}},
    {"pW", {"-pW"}, "", computerwhite},
    {"fooStopsReading", {"foo", "-pW"}, "", {prompt}},
    {"unknownLetterIgnored", {"-q", "-pW"}, "", computerwhite},
    {"loneDashIgnored", {"-", "-pW"}, "", computerwhite},
    {"sfooActsAsS", {"-sfoo", "-pW"}, "", computerwhite},
    {"S", {"-S", "-pW"}, "", computerwhite},
    {"unknownPlayerIgnored", {"-pX", "-pW"}, "", computerwhite},
    {"tAloneIsZero", {"-t", "-pW"}, "", computerwhitenotime},
    {"tZeroWithTrailingText", {"-t0x", "-pW"}, "", computerwhitenotime},
    // A number past the int range is the largest int, which like any limit
    // of 2^25 seconds or more means no clock: the depth setting ends the
    // search. Wrapped, 2^32 would be 0 and the other a negative limit.
    {"tTwoToThe32IsClamped", {"-t4294967296", "-pW"}, "", computerwhite},
    {"tTwentyDigitsIsClamped", {"-t99999999999999999999", "-pW"}, "", computerwhite},
    {"tMinusTwoToThe32IsClamped", {"-t-4294967296", "-pW"}, "", computerwhitenotime},
    // "30" does not begin with "-": reading stops, so -pW is never seen.
    {"tSpaceNumberIsZeroAndStops",
     {"-t", "30", "-pW"},
     "go\n",
     lines{prompt, "@board"} + computerturn(1) + lines{"@board", prompt}},
    {"pSWinsOverpC", {"-pC", "-pS"}, "e2e4\n", {prompt, "@board", prompt}},
    {"pSWinsOverpCInEitherOrder", {"-pS", "-pC"}, "e2e4\n", {prompt, "@board", prompt}},
};

class Options : public ::testing::TestWithParam<optioncase> {};

TEST_P(Options, SeenThroughTheFirstTurns) {
    const optioncase& c = GetParam();
    const runresult r = runtchess(c.args, c.script);
    EXPECT_TRUE(endedcleanly(r));
    EXPECT_TRUE(sametranscript(splitlines(r.out), console(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(CommandLine, Options, ::testing::ValuesIn(optioncases),
                         [](const auto& p) { return std::string(p.param.name); });

// xboard interrupts the engine after each of its moves, while it waits for
// the next line; the program must neither end nor lose the line.
class Interrupt : public ::testing::TestWithParam<lines> {};

TEST_P(Interrupt, WhileWaitingForInputChangesNothing) {
    runoptions o;
    o.interrupt = true;
    const runresult r = runtchess(GetParam(), "protover 2\nlist\nset_depth 3\nquit\n", o);
    EXPECT_TRUE(endedcleanly(r));
    EXPECT_EQ(r.interrupts, 4);
    EXPECT_TRUE(sametranscript(splitlines(r.out),
                               console({prompt, extrafeatures, featureline, prompt, "", "@white20", prompt,
                                        "maximum search depth is 3 plies", prompt})));
}

INSTANTIATE_TEST_SUITE_P(Handler, Interrupt, ::testing::Values(lines{}, lines{"-x"}),
                         [](const auto& p) {
                             return p.param.empty() ? std::string("caught") : "ignored";
                         });

} // namespace
