// Choosing the style in every front end, and the strong table's size: the
// command line, the console's style command, xboard's option and memory,
// UCI's Style, Hash and Clear Hash. Which search played is told by what
// only it does: at the console and over xboard the exit line of "sd 4"
// (Classic counts one iteration past the last, the strong style
// does not), over UCI the nodes of "go depth 4", as tchess-bench counts
// them for each style.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>

#include "runtchess.h"
#include "transcript.h"
#include "ucicheck.h"
#include "ucisession.h"

#ifndef TCHESS_BENCH
#error "TCHESS_BENCH must name the tchess-bench executable"
#endif

namespace {

using namespace tchess::testing;

// The exit line's depth after "sd 4" from the initial position.
int exitdepth(const std::string& style) {
    return style == "strong" ? 4 : 5;
}

struct choicecase {
    const char* name;
    std::vector<std::string> args;
    std::string script; // before "sd 4" and the computer's move
    std::string style;
    std::string said; // a line the choice prints, or ""
};
void PrintTo(const choicecase& c, std::ostream* os) {
    *os << c.name;
}

const std::string xstart = "xboard\nprotover 2\nforce\n";
const std::string xfeatures =
    "feature ping=1 setboard=1 analyze=1 memory=1 smp=1 option=\"Style -combo ";
const std::string xbook = " option=\"OwnBook -check 1\" option=\"BookFile -file \"";
const std::string levelfeatures =
    " option=\"UCI_LimitStrength -check 0\" option=\"UCI_Elo -spin 1500 1100 1900\"";

const choicecase choicecases[] = {
    {"consoleDefault", {}, "", "classic", ""},
    {"consoleCommandLine", {"--style=strong"}, "", "strong", ""},
    {"consoleCommandLineAnyCase", {"--style=STRONG"}, "", "strong", ""},
    {"consoleCommand", {}, "style strong\n", "strong", "style Strong"},
    {"consoleCommandBack", {"--style=strong"}, "style classic\n", "classic", "style Classic"},
    {"consoleCommandAlone", {"--style=strong"}, "style\n", "strong", "style Strong"},
    {"consoleBadValueKeepsTheStyle",
     {},
     "style fast\n",
     "classic",
     "Error (style is strong or classic): style fast"},
    {"xboardDefault", {}, xstart, "classic", xfeatures + "Classic /// Strong\"" + xbook + levelfeatures},
    {"xboardCommandLine", {"--style=strong"}, xstart, "strong",
     xfeatures + "Strong /// Classic\"" + xbook + levelfeatures},
    {"xboardOption", {}, xstart + "option Style=Strong\n", "strong", ""},
    {"xboardOptionBack", {"--style=strong"}, xstart + "option Style=Classic\n", "classic", ""},
    {"xboardBadOption",
     {},
     xstart + "option Style=Fast\n",
     "classic",
     "Error (Style is Classic or Strong): option Style=Fast"},
    {"xboardUnknownOption",
     {},
     xstart + "option Threads=2\n",
     "classic",
     "Error (unknown option): option Threads=2"},
};

class Choice : public ::testing::TestWithParam<choicecase> {};

TEST_P(Choice, TheChosenSearchPlays) {
    const choicecase& c = GetParam();
    runoptions o;
    o.choosestyle = false;
    // In xboard mode the strong style writes no exit line: its thinking
    // lines tell its depth.
    const bool xboardmode = c.script.rfind("xboard", 0) == 0;
    const runresult r =
        runtchess(c.args, c.script + (xboardmode ? "post\n" : "") + "sd 4\ngo\n", o);
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    const lines out = splitlines(r.out);
    if (xboardmode && c.style == "strong") {
        EXPECT_TRUE(exitlines(out).empty()) << r.out;
        ASSERT_FALSE(thinkinglines(out).empty()) << r.out;
        EXPECT_EQ(thinkinglines(out).back().depth, exitdepth(c.style)) << r.out;
    } else {
        EXPECT_EQ(exitlines(out), (std::vector<std::pair<int, int>>{{exitdepth(c.style), 20}}))
            << r.out;
    }
    if (!c.said.empty()) { EXPECT_EQ(std::count(out.begin(), out.end(), c.said), 1) << r.out; }
}
INSTANTIATE_TEST_SUITE_P(Styles, Choice, ::testing::ValuesIn(choicecases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Choice, ABadCommandLineValueEndsTheProgram) {
    runoptions o;
    o.choosestyle = false;
    const runresult r = runtchess({"--style=fast"}, "quit\n", o);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, ""); // not even the banner
    EXPECT_EQ(r.err, "tchess: --style takes strong or classic, not \"fast\"\n");
}

// The nodes of the bench's first position (the initial one) at depth 4.
long long benchnodes(const std::string& style) {
    const std::string out = commandoutput(std::string(TCHESS_BENCH) + " --style=" + style + " 4");
    return out.empty() ? -1 : field(out.substr(0, out.find('\n')), "nodes");
}

struct ucicase {
    const char* name;
    std::vector<std::string> args;
    std::string script;
    std::string style;
};
void PrintTo(const ucicase& c, std::ostream* os) {
    *os << c.name;
}

const ucicase ucicases[] = {
    {"defaultStrong", {}, "", "strong"},
    {"commandLine", {"--style=classic"}, "", "classic"},
    {"option", {}, "setoption name Style value Classic\n", "classic"},
    {"optionAnyCase", {}, "setoption name style value classic\n", "classic"},
    {"optionOverCommandLine", {"--style=classic"}, "setoption name Style value Strong\n", "strong"},
    {"badOptionKeepsTheStyle", {}, "setoption name Style value Fast\n", "strong"},
    {"consoleChoiceBeforeUci", {"--style=strong"}, "", "strong"},
};

class UciChoice : public ::testing::TestWithParam<ucicase> {};

TEST_P(UciChoice, TheChosenSearchPlays) {
    const ucicase& c = GetParam();
    static const long long classic = benchnodes("classic"), strong = benchnodes("strong");
    ASSERT_GT(classic, 0);
    ASSERT_GT(strong, 0);
    ASSERT_NE(classic, strong);
    runoptions o;
    o.choosestyle = false;
    const runresult r = runtchess(c.args,
                                  "uci\n" + c.script +
                                      "setoption name Seed value 1\nucinewgame\n"
                                      "position startpos\ngo depth 4\n",
                                  o);
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    const lines out = afteruciok(splitlines(r.out));
    EXPECT_TRUE(wellformed(out));
    EXPECT_EQ(field(lastinfo(out), "nodes"), c.style == "strong" ? strong : classic) << r.out;
    const std::string styleline =
        std::string("option name Style type combo default ") +
        (c.args.empty() || c.args[0] == "--style=strong" ? "Strong" : "Classic") +
        " var Strong var Classic";
    EXPECT_NE(r.out.find(styleline + "\n"), std::string::npos) << r.out;
}
INSTANTIATE_TEST_SUITE_P(Styles, UciChoice, ::testing::ValuesIn(ucicases),
                         [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- the tables

// Forgetting: a second search of the same position meets what the first
// left (fewer nodes for the strong search, whose history also stays);
// Clear Hash or a new game makes it the first search again.
struct forgetcase {
    const char* name;
    std::string style;
    std::string between; // what comes between the two searches
    bool forgets;
};
void PrintTo(const forgetcase& c, std::ostream* os) {
    *os << c.name;
}
const forgetcase forgetcases[] = {
    {"strongRemembers", "strong", "", false},
    {"strongClearHash", "strong", "setoption name Clear Hash\n", true},
    {"strongNewGame", "strong", "ucinewgame\n", true},
    {"classicRemembers", "classic", "", false},
    // Classic's history stays over Clear Hash, as it always did.
    {"classicNewGame", "classic", "ucinewgame\n", true},
};

class Forget : public ::testing::TestWithParam<forgetcase> {};

TEST_P(Forget, ClearHashAndANewGameForgetEverything) {
    const forgetcase& c = GetParam();
    const std::string search =
        "position fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3\n"
        "go depth 6\n";
    const std::string script =
        "uci\nsetoption name Seed value 1\nucinewgame\n" + search + c.between + search;
    runoptions o;
    o.choosestyle = false;
    const runresult r = runtchess({"--style=" + c.style}, script, o);
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    const lines out = afteruciok(splitlines(r.out));
    std::vector<long long> nodes;
    std::string last;
    for (const auto& l : out) {
        if (starts(l, "info depth")) last = l;
        if (starts(l, "bestmove")) nodes.push_back(field(last, "nodes"));
    }
    ASSERT_EQ(nodes.size(), 2u) << r.out;
    if (c.forgets)
        EXPECT_EQ(nodes[1], nodes[0]) << r.out;
    else
        EXPECT_LT(nodes[1], nodes[0]) << r.out;
}
INSTANTIATE_TEST_SUITE_P(Tables, Forget, ::testing::ValuesIn(forgetcases),
                         [](const auto& p) { return std::string(p.param.name); });

// The sanitizers reserve terabytes of address space for their shadow
// memory, and their allocator aborts rather than fail: neither test can run
// under them.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

// Hash sizes the strong table at once; a size the machine cannot give is
// refused with a word, and the old table plays on. The address space is
// held to 600 MB, so 4096 MB cannot be had.
TEST(Hash, MemoryThatCannotBeHadKeepsTheOldTable) {
    if (sanitized) GTEST_SKIP() << "no address-space limit under the sanitizers";
    runoptions o;
    o.choosestyle = false;
    o.memorylimitmb = 600;
    const runresult r = runtchess({},
                                  "uci\nsetoption name Hash value 8\n"
                                  "setoption name Hash value 4096\n"
                                  "position startpos\ngo depth 5\n",
                                  o);
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    const lines out = afteruciok(splitlines(r.out));
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], "info string no memory for a 4096 MB table: it keeps 8 MB");
    EXPECT_TRUE(wellformed(out));
    EXPECT_EQ(field(lastinfo(out), "depth"), 5);
}

// xboard's memory is the same size, said the protocol's way.
TEST(Hash, XboardMemory) {
    if (sanitized) GTEST_SKIP() << "no address-space limit under the sanitizers";
    runoptions o;
    o.choosestyle = false;
    o.memorylimitmb = 600;
    const runresult r = runtchess({"--style=strong"},
                                  "xboard\nmemory 8\nmemory 0\nmemory 65537\nmemory lots\n"
                                  "memory 4096\npost\nsd 4\ngo\n",
                                  o);
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    const lines out = splitlines(r.out);
    for (const char* refused : {"0", "65537", "lots"})
        EXPECT_EQ(std::count(out.begin(), out.end(),
                             std::string("Error (memory takes 1 to 65536 MB): memory ") + refused),
                  1)
            << r.out;
    EXPECT_EQ(std::count(out.begin(), out.end(),
                         "Error (not enough memory: the table is kept): memory 4096"),
              1)
        << r.out;
    ASSERT_FALSE(thinkinglines(out).empty()) << r.out;
    EXPECT_EQ(thinkinglines(out).back().depth, 4) << r.out;
    EXPECT_EQ(computermoves(out).size(), 1u) << r.out;
}

// ---------------------------------------------------------------- xboard

// Over xboard the strong style keeps time in milliseconds: with 30 seconds
// left Classic's rule gives 0 seconds and one iteration, the strong
// plan a fortieth of the clock, and never more than a quarter of it. Five
// seconds bound only the time: a fortieth of them is an eighth of a second,
// in which a sanitized build on a loaded machine may finish one iteration.
struct xclockcase {
    const char* name;
    std::string level;
    std::string clock; // "time" and "otim"
    int mindepth;      // the last thinking line at least this deep
    int maxcs;         // and its time at most this many centiseconds
};
void PrintTo(const xclockcase& c, std::ostream* os) {
    *os << c.name;
}
const xclockcase xclockcases[] = {
    {"fiveSecondsSuddenDeath", "level 0 0:05 0\n", "time 500\notim 500\n", 1, 125},
    {"thirtySecondsSuddenDeath", "level 0 0:30 0\n", "time 3000\notim 3000\n", 4, 750},
    {"thirtySecondsWithIncrement", "level 0 0:30 1\n", "time 3000\notim 3000\n", 4, 750},
    {"fortyMovesToTheControl", "level 40 0:30 0\n", "time 3000\notim 3000\n", 4, 750},
    {"stOne", "st 1\n", "time 100\notim 100\n", 3, 100},
};

class XboardClock : public ::testing::TestWithParam<xclockcase> {};

TEST_P(XboardClock, TheStrongStyleDeepensWithinTheClock) {
    const xclockcase& c = GetParam();
    runoptions o;
    o.choosestyle = false;
    const runresult r = runtchess(
        {"--style=strong"}, "xboard\nprotover 2\nnew\n" + c.level + "post\n" + c.clock + "go\n", o);
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    const lines out = splitlines(r.out);
    EXPECT_EQ(computermoves(out).size(), 1u) << r.out;
    const auto think = thinkinglines(out);
    ASSERT_FALSE(think.empty()) << r.out;
    EXPECT_GE(think.back().depth, c.mindepth) << r.out;
    EXPECT_LE(think.back().elapsed, c.maxcs) << r.out;
}
INSTANTIATE_TEST_SUITE_P(Strong, XboardClock, ::testing::ValuesIn(xclockcases),
                         [](const auto& p) { return std::string(p.param.name); });

// Front ends that send "level" and never "time" (eboard, Knights): the
// strong style keeps its own clock from the level, and thinks as on that
// clock; a "time" puts the front end's clock in its place, a level of no
// time at all is no clock, and the Classic style ignores "level".
struct levelclockcase {
    const char* name;
    std::string style;
    std::string clock; // "level ..." and any "time"/"otim"
    bool thinks;       // still thinking a second later, moving on "?"
};
void PrintTo(const levelclockcase& c, std::ostream* os) {
    *os << c.name;
}
const levelclockcase levelclockcases[] = {
    {"strongIncrement", "strong", "level 0 3 2", true},
    {"strongMovesPerSession", "strong", "level 40 5 0", true},
    {"strongMinutesAndSeconds", "strong", "level 0 2:30 0", true},
    {"strongTimeComes", "strong", "level 0 60 0\ntime 100\notim 100", false},
    {"strongNoTimeAtAll", "strong", "level 40 0 0", false},
    {"classicIgnoresTheLevel", "classic", "level 0 3 2", false},
};

class XboardLevelClock : public ::testing::TestWithParam<levelclockcase> {};

TEST_P(XboardLevelClock, OwnClockFromTheLevel) {
    const levelclockcase& c = GetParam();
    ucisession s{std::vector<std::string>{"--style=" + c.style}};
    s.send("xboard");
    s.send("protover 2");
    s.send("new");
    s.send(c.clock);
    s.send("post");
    const size_t from = s.mark();
    s.send("go");
    const std::string early = s.waitforprefix("move ", 1.0);
    if (c.thinks) {
        EXPECT_EQ(early, "");
        s.send("?");
        EXPECT_NE(s.waitforprefix("move ", 30), "");
        int deepest = 0;
        for (const auto& t : thinkinglines(s.since(from))) deepest = std::max(deepest, t.depth);
        EXPECT_GT(deepest, 4); // more than the depth setting a clockless search stops at
    } else {
        const std::string move = early.empty() ? s.waitforprefix("move ", 30) : early;
        EXPECT_NE(move, "");
    }
    EXPECT_EQ(s.finish(), 0);
}
INSTANTIATE_TEST_SUITE_P(Xboard, XboardLevelClock, ::testing::ValuesIn(levelclockcases),
                         [](const auto& p) { return std::string(p.param.name); });

// A strong mate in the thinking line as xboard reads it: 100000 + N for a
// mate in N moves, -100000 - N when mated in N.
struct xmatecase {
    const char* name;
    std::string fen;
    int value;
};
void PrintTo(const xmatecase& c, std::ostream* os) {
    *os << c.name;
}
const xmatecase xmatecases[] = {
    {"matesInOne", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 100001},
    {"matedInOne", "7k/p7/5KQ1/8/8/8/8/8 b - - 0 1", -100001},
    {"matesInOneWithAQueen", "7k/8/5KQ1/8/8/8/8/8 w - - 0 1", 100001},
};

class XboardMate : public ::testing::TestWithParam<xmatecase> {};

TEST_P(XboardMate, ThinkingLineValue) {
    const xmatecase& c = GetParam();
    runoptions o;
    o.choosestyle = false;
    const runresult r =
        runtchess({"--style=strong"},
                  "xboard\nprotover 2\nforce\nsetboard " + c.fen + "\npost\nsd 4\ngo\n", o);
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    const auto think = thinkinglines(splitlines(r.out));
    ASSERT_FALSE(think.empty()) << r.out;
    EXPECT_EQ(think.back().value, c.value) << r.out;
}
INSTANTIATE_TEST_SUITE_P(Strong, XboardMate, ::testing::ValuesIn(xmatecases),
                         [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- protocol lines only

// What the protocol lets an engine write: features, moves, results, claims
// and resignations, thinking lines, answers to ping and hint, errors and
// messages for the user.
bool protocolline(const std::string& l) {
    static const std::regex allowed(
        R"((feature .*|move [a-h][1-8][a-h][1-8][nbrqNBRQ]?|pong \d+|Hint: \S+|offer draw|resign|)"
        R"((1-0|0-1|1/2-1/2) \{.*\}|Illegal move: .*|Error \(.*\): .*|telluser .*|tellusererror .*|)"
        R"(-?\d+ -?\d+ \d+ \d+ .*))");
    return std::regex_match(l, allowed);
}

struct protocolcase {
    const char* name;
    std::string script; // after "xboard", "protover 2"
};
void PrintTo(const protocolcase& c, std::ostream* os) {
    *os << c.name;
}
const protocolcase protocolcases[] = {
    {"aGameToMate", "hard\neasy\nnew\npost\nsd 3\nforce\nf2f3\ne7e5\ng2g4\nsd 3\ngo\nping 1\n"},
    {"aMoveNoPost", "new\nhard\neasy\nsd 3\ngo\nping 2\n"},
    {"resigning",
     "new\nforce\ne2e4\ne7e5\nd1h5\nd8h4\nh5h4\nsd 1\ngo\nundo\ngo\nundo\ngo\nping 3\n"},
    {"drawClaimedByTheMove",
     "force\nsetboard 4k3/8/8/8/8/8/8/4K2R w - - 99 40\nsd 2\ngo\nping 4\n"},
    {"drawByTheOpponentsMove", "force\nsetboard 4k3/8/8/8/8/8/8/4K2R b - - 99 40\ne8d8\nping 5\n"},
};

class ProtocolOnly : public ::testing::TestWithParam<protocolcase> {};

// The strong style in xboard mode writes nothing a front end does not
// read (eboard shows every other line as an error); the Classic style
// keeps its own lines, exit line and statistics among them.
TEST_P(ProtocolOnly, TheStrongStyleWritesOnlyProtocolLines) {
    const protocolcase& c = GetParam();
    runoptions o;
    o.choosestyle = false;
    o.interrupt = true; // every line after the last is idle, as from a front end
    const std::string script = "xboard\nprotover 2\n" + c.script;
    const runresult strong = runtchess({"--style=strong"}, script, o);
    EXPECT_TRUE(endedcleanly(strong)) << strong.out;
    const lines out = splitlines(strong.out);
    const auto start = std::find(out.begin(), out.end(), "feature done=0");
    ASSERT_NE(start, out.end()) << strong.out;
    for (auto l = start + 1; l != out.end(); ++l) EXPECT_TRUE(protocolline(*l)) << "[" << *l << "]";
    // Something was said, the pong last: every line was carried out.
    EXPECT_EQ(out.back().rfind("pong ", 0), 0u) << strong.out;

    const runresult classic = runtchess({"--style=classic"}, script, o);
    EXPECT_TRUE(endedcleanly(classic)) << classic.out;
    const lines cout = splitlines(classic.out);
    EXPECT_NE(std::find(cout.begin(), cout.end(), ""), cout.end()) << classic.out;
    EXPECT_FALSE(std::all_of(std::find(cout.begin(), cout.end(), "feature done=0") + 1, cout.end(),
                             protocolline))
        << classic.out;
}
INSTANTIATE_TEST_SUITE_P(Xboard, ProtocolOnly, ::testing::ValuesIn(protocolcases),
                         [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- levels choose the strong style

struct levelcase {
    const char* name;
    std::vector<std::string> args;
    std::string script;            // sets a level, then "sd 4" and the move
    std::vector<std::string> said; // in this order
};
void PrintTo(const levelcase& c, std::ostream* os) {
    *os << c.name;
}
const levelcase levelcases[] = {
    {"consoleLevel", {}, "level 1200\n", {"style Strong", "level 1200"}},
    {"consoleLevelUnderStrong", {"--style=strong"}, "level 1200\n", {"level 1200"}},
    {"xboardOption",
     {},
     "xboard\nprotover 2\nforce\noption UCI_Elo=1200\noption UCI_LimitStrength=1\npost\n",
     {"telluser A level is played by the Strong style: Style is Strong now"}},
};

class LevelStyle : public ::testing::TestWithParam<levelcase> {};

// A level is the strong style's: setting one with the Classic style
// playing chooses the strong style, says so, and the strong search plays
// (its exit line at the console counts the iterations it finished; in
// xboard mode it writes none).
TEST_P(LevelStyle, SettingALevelChoosesTheStrongStyle) {
    const levelcase& c = GetParam();
    runoptions o;
    o.choosestyle = false;
    const runresult r = runtchess(c.args, c.script + "sd 4\ngo\n", o);
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    const lines out = splitlines(r.out);
    auto at = out.begin();
    for (const auto& want : c.said) {
        at = std::find(at, out.end(), want);
        EXPECT_NE(at, out.end()) << want << "\n" << r.out;
    }
    EXPECT_EQ(std::count(out.begin(), out.end(), "style Strong"),
              c.args.empty() && c.script.rfind("xboard", 0) != 0 ? 1 : 0);
    EXPECT_EQ(computermoves(out).size(), 1u) << r.out;
    if (c.script.rfind("xboard", 0) == 0) {
        EXPECT_TRUE(exitlines(out).empty()) << r.out;
        ASSERT_FALSE(thinkinglines(out).empty()) << r.out;
    } else {
        ASSERT_EQ(exitlines(out).size(), 1u) << r.out;
        EXPECT_LE(exitlines(out)[0].first, 4) << r.out;
    }
}
INSTANTIATE_TEST_SUITE_P(Levels, LevelStyle, ::testing::ValuesIn(levelcases),
                         [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- names

struct namecase {
    const char* name;
    std::vector<std::string> args;
    std::string script;
    std::string said;
};
void PrintTo(const namecase& c, std::ostream* os) {
    *os << c.name;
}
const namecase namecases[] = {
    {"xboardClassic", {}, "xboard\nprotover 2\n", "myname=\"Tarnwick Chess\" "},
    {"xboardClassicChosen",
     {"--style=classic"},
     "xboard\nprotover 2\n",
     "myname=\"Tarnwick Chess\" "},
    {"xboardStrongChosen",
     {"--style=strong"},
     "xboard\nprotover 2\n",
     std::string("myname=\"Tarnwick Chess Strong ") + TCHESS_VERSION + "\" "},
    {"uci", {}, "uci\n", std::string("id name Tarnwick Chess ") + TCHESS_VERSION},
};

class EngineName : public ::testing::TestWithParam<namecase> {};

// Every entry a front end lists is named apart: the Classic xboard engine,
// the strong one chosen on the command line, and the UCI engine with its
// version, as rating lists name engines.
TEST_P(EngineName, EachEntryItsOwnName) {
    const namecase& c = GetParam();
    runoptions o;
    o.choosestyle = false;
    const runresult r = runtchess(c.args, c.script + "quit\n", o);
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
}
INSTANTIATE_TEST_SUITE_P(Names, EngineName, ::testing::ValuesIn(namecases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
