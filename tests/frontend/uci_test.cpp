// The UCI protocol through the real binary: scripts for what a front end
// sends in one go, a line-by-line session for what happens while a search
// runs, and tchess-bench as the oracle of each style's fixed-depth search.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <sstream>

#include "replay.h"
#include "runtchess.h"
#include "strong/threads.h"
#include "transcript.h"
#include "ucicheck.h"
#include "ucisession.h"

#ifndef TCHESS_BENCH
#error "TCHESS_BENCH must name the tchess-bench executable"
#endif

namespace {

using namespace tchess::testing;

const std::string fixed = "setoption name Seed value 1\nucinewgame\n";
const std::string mateinone = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"; // a1a8
const std::string matedinone = "7k/p7/5KQ1/8/8/8/8/8 b - - 0 1";   // a pawn move, then Qg7
const std::string matedfen = "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1";
const std::string stalematefen = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";
const std::string kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// ----------------------------------------------------------------- entering

TEST(Uci, AnswersWithItsNameOptionsAndUciok) {
    const runresult r = runtchess({}, "uci\n");
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    EXPECT_TRUE(sametranscript(
        splitlines(r.out),
        console({prompt, std::string("id name Tarnwick Chess ") + TCHESS_VERSION,
                 "id author Bexmoor",
                 "option name Style type combo default " +
                     std::string(strongrun() ? "Strong" : "Classic") + " var Strong var Classic",
                 "option name Hash type spin default 16 min 1 max 65536",
                 // Twice the machine's hardware threads.
                 "option name Threads type spin default 1 min 1 max " +
                     std::to_string(tchess::strong::maxthreads()),
                 "option name Move Overhead type spin default 30 min 0 max 5000",
                 "option name Ponder type check default false",
                 "option name MultiPV type spin default 1 min 1 max 256",
                 "option name UCI_LimitStrength type check default false",
                 "option name UCI_AnalyseMode type check default false",
                 "option name UCI_Chess960 type check default false",
                 "option name UCI_Elo type spin default 1500 min 1100 max 1900",
                 "option name Clear Hash type button",
                 "option name Seed type spin default 0 min 0 max 2147483647",
                 "option name OwnBook type check default true",
                 "option name BookFile type string default <empty>",
                 "option name UseNNUE type check default true",
                 "option name EvalFile type string default <builtin>", "uciok"})));
}

// Console and xboard words are unknown commands now: nothing but UCI lines
// comes out, whatever is typed.
TEST(Uci, NothingButUciAfterUciok) {
    const lines out = afteruci("e2e4\nlist\nxboard\nprotover 2\nnew\nsd 3\ngo depth 2\nundo\nhelp\n"
                               "\n   \nposition startpos moves e2e4\ngo depth 3\n");
    EXPECT_TRUE(wellformed(out));
    EXPECT_EQ(bestmoves(out).size(), 2u);
    for (const auto& w : {"e2e4", "list", "xboard", "protover", "new", "sd", "undo", "help"})
        EXPECT_EQ(countof(out, std::string("info string unknown command ") + w), 1u) << w;
}

// Unknown words before a command are skipped, as the protocol asks.
TEST(Uci, UnknownWordsBeforeACommandAreSkipped) {
    const lines out = afteruci("joho isready\nfoo bar position startpos moves e2e4\ngo depth 1\n");
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], "readyok");
    const lines moves = bestmoves(out);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_TRUE(legalfrom({"e2e4"}, moves[0])) << moves[0];
}

TEST(Uci, TheGameStartsAfreshAfterAConsoleGame) {
    // The console game has reached 1. e2e4 and the computer's reply.
    const runresult console = runtchess({}, "e2e4\nuci\ngo depth 1\n");
    EXPECT_TRUE(endedcleanly(console)) << console.out;
    const lines out = splitlines(console.out);
    const lines moves = bestmoves(out);
    ASSERT_EQ(moves.size(), 1u) << console.out;
    EXPECT_EQ(whitefirst().count(moves[0]), 1u) << moves[0];
}

TEST(Uci, QuitAndTheEndOfInputExitWithStatusZero) {
    const runresult quit = runtchess({}, "uci\nquit\nisready\n");
    EXPECT_TRUE(endedcleanly(quit)) << quit.out;
    EXPECT_EQ(quit.out.find("readyok"), std::string::npos) << quit.out;
    const runresult eof = runtchess({}, "uci\nisready\n");
    EXPECT_TRUE(endedcleanly(eof)) << eof.out;
    EXPECT_NE(eof.out.find("readyok"), std::string::npos) << eof.out;
}

// ----------------------------------------------------------------- commands

TEST(Uci, OptionsDebugAndRegister) {
    const lines out = afteruci("setoption name Move Overhead value 100\n"
                               "setoption name move overhead value 20\n"
                               "setoption name Move Overhead value lots\n"
                               "setoption name Move Overhead value 6000\n"
                               "setoption name Ponder value true\n"
                               "setoption name Clear Hash\n"
                               "setoption name Hash value 0\n"
                               "setoption name Hash value 65537\n"
                               "setoption name Hash value lots\n"
                               "setoption name Hash value 2\n"
                               "setoption name Style value Fast\n"
                               "setoption name Skill Level value 3\n"
                               "setoption value 3\n"
                               "register later\n"
                               "register name Someone code 1234\n"
                               "debug on\n"
                               "debug off\n"
                               "stop\n"
                               "ponderhit\n"
                               "isready\n");
    EXPECT_EQ(out, (lines{"info string Move Overhead takes 0 to 5000 ms, not lots",
                          "info string Move Overhead takes 0 to 5000 ms, not 6000",
                          "info string Hash takes 1 to 65536 MB, not 0",
                          "info string Hash takes 1 to 65536 MB, not 65537",
                          "info string Hash takes 1 to 65536 MB, not lots",
                          "info string Style is Strong or Classic, not Fast",
                          "info string unknown option Skill Level",
                          "info string setoption needs a name", "readyok"}));
}

// The debug mode shows the time plan of a search on the clock.
TEST(Uci, DebugShowsTheTimePlan) {
    const lines out = afteruci("debug on\nsetoption name Move Overhead value 0\n"
                               "setoption name Style value Strong\ngo wtime 60000 btime 60000\n");
    // 60000 / 25 = 2400 ms target, five times it at most.
    EXPECT_EQ(countof(out, "info string time soft 2400 hard 12000 ms"), 1u)
        << ::testing::PrintToString(out);
    EXPECT_TRUE(wellformed(out));
}

// Classic's iterations grow several times over: its hard limit is the
// even share itself, where Strong's leaves room for five times its target.
TEST(Uci, ClassicsHardLimitIsTheTarget) {
    struct plancase {
        const char* style;
        const char* overhead;
        const char* go;
        const char* plan;
    };
    const plancase cases[] = {
        // 600000 / 25 + 5000 * 3 / 4 = 27750 ms target
        {"Strong", "0", "go wtime 600000 btime 600000 winc 5000 binc 5000", "info string time soft 27750 hard 138750 ms"},
        // The Move Overhead is kept once, for this move: (3000 - 30) / 25.
        {"Strong", "30", "go wtime 3000 btime 3000", "info string time soft 118 hard 590 ms"},
        // (600000 + 39 * 5000) / 40 = 19875 ms share
        {"Classic", "0", "go wtime 600000 btime 600000 winc 5000 binc 5000", "info string time soft 9937 hard 19874 ms"},
        {"Classic", "0", "go wtime 60000 btime 60000", "info string time soft 750 hard 1500 ms"},
        {"Classic", "30", "go wtime 3000 btime 3000", "info string time soft 37 hard 74 ms"},
        // A fixed move time is the hard limit in either style.
        {"Classic", "0", "go movetime 300", "info string time soft 300 hard 300 ms"},
    };
    for (const plancase& c : cases) {
        const lines out = afteruci(std::string("debug on\nsetoption name Move Overhead value ") + c.overhead + "\n" +
                                   "setoption name OwnBook value false\nsetoption name Style value " + c.style +
                                   "\nposition startpos moves e2e4\n" + c.go + "\nstop\n");
        EXPECT_EQ(countof(out, c.plan), 1u) << c.style << " " << c.go << ": " << ::testing::PrintToString(out);
    }
}

TEST(Uci, EveryGoSearchesThePositionOfTheLastPositionCommand) {
    const lines out = afteruci("position startpos moves e2e4\ngo depth 2\ngo depth 3\n"
                               "position startpos moves d2d4 d7d5\ngo nodes 500\n");
    EXPECT_TRUE(wellformed(out));
    const lines moves = bestmoves(out);
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_TRUE(legalfrom({"e2e4"}, moves[0])) << moves[0];
    EXPECT_TRUE(legalfrom({"e2e4"}, moves[1])) << moves[1];
    EXPECT_TRUE(legalfrom({"d2d4", "d7d5"}, moves[2])) << moves[2];
}

struct badmovecase {
    const char* name;
    const char* moves; // after "position startpos moves"
    const char* bad;   // the word named
    const char* good;  // the moves that stand
};
void PrintTo(const badmovecase& c, std::ostream* os) {
    *os << c.name;
}

const badmovecase badmoves[] = {
    {"knightJump", "e2e4 e7e5 g1g3 b8c6", "g1g3", "e2e4 e7e5"},
    {"wrongSide", "e2e4 e2e3", "e2e3", "e2e4"},
    {"castleThroughPieces", "e2e4 e7e5 e1g1", "e1g1", "e2e4 e7e5"},
    {"upperCase", "e2e4 E7E5", "E7E5", "e2e4"},
    {"letterOnAPlainMove", "e2e4q", "e2e4q", ""},
    {"promotionWithoutItsLetter", "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8", "b7a8",
     "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6"},
    {"promotionToAKing", "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8k", "b7a8k",
     "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6"},
    {"notAMove", "e2e4 xyzzy e7e5", "xyzzy", "e2e4"},
    {"offTheBoard", "e2e4 e7e9", "e7e9", "e2e4"},
};

class BadMove : public ::testing::TestWithParam<badmovecase> {};

// The position stops before the bad move and is then searched exactly as
// the one the good moves alone set.
TEST_P(BadMove, NamedAndThePositionIsSetBeforeIt) {
    const badmovecase& c = GetParam();
    const lines out = afteruci(fixed + "position startpos moves " + c.moves + "\ngo depth 4\n");
    const lines expected = afteruci(fixed + "position startpos moves " + c.good + "\ngo depth 4\n");
    ASSERT_FALSE(out.empty());
    EXPECT_TRUE(starts(out[0], std::string("info string illegal move ") + c.bad)) << out[0];
    EXPECT_EQ(searchoutput(out), searchoutput(expected));
    EXPECT_TRUE(wellformed(out));
}

INSTANTIATE_TEST_SUITE_P(Uci, BadMove, ::testing::ValuesIn(badmoves),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Uci, APromotionIsTypedWithItsLetter) {
    const std::string moves = "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8n";
    const lines out = afteruci("position startpos moves " + moves + "\ngo depth 1\n");
    EXPECT_TRUE(wellformed(out));
    const lines best = bestmoves(out);
    ASSERT_EQ(best.size(), 1u);
    // Black to move, with a white knight on a8.
    replay r;
    std::istringstream in(moves);
    for (std::string m; in >> m;) ASSERT_TRUE(r.play(m)) << m;
    EXPECT_EQ(r.ranks()[0].substr(0, 3), "|N|") << r.ranks()[0];
    EXPECT_TRUE(legalfrom({"a2a4", "b7b5", "a4b5", "a7a6", "b5a6", "c8b7", "a6b7", "b8c6", "b7a8n"},
                          best[0]))
        << best[0];
}

TEST(Uci, ARefusedPositionIsNotSearched) {
    // The front end's game is not the one on the board after a refused
    // position: a move from the old one would be illegal in its game.
    const std::string good = "position fen " + kiwipete + "\n";
    const lines expected = afteruci(fixed + good + "go depth 4\n");
    for (const std::string& bad : std::vector<std::string>{
             "position fen 8/8/8 w - - 0 1", "position fen " + kiwipete.substr(0, 20),
             "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
             "position fen 7k/8/5QK1/8/8/8/8/8 w - - 0 1", "position fen", "position",
             "position sideways"}) {
        const lines out = afteruci(fixed + good + bad + "\ngo depth 4\n" + good + "go depth 4\n");
        ASSERT_GE(out.size(), 3u) << bad;
        EXPECT_TRUE(starts(out[0], "info string bad fen") || starts(out[0], "info string position"))
            << bad << ": " << out[0];
        EXPECT_EQ(out[1],
                  "info string no position to search: the last position command was refused")
            << bad;
        EXPECT_EQ(out[2], "bestmove 0000") << bad;
        // The next good position is searched as if nothing had come between.
        EXPECT_EQ(searchoutput(lines(out.begin() + 3, out.end())), searchoutput(expected)) << bad;
    }
}

struct endcase {
    const char* name;
    std::string position;
    std::string info;
};
void PrintTo(const endcase& c, std::ostream* os) {
    *os << c.name;
}
const endcase ends[] = {
    {"mated", "position fen " + matedfen, "info depth 0 score mate 0"},
    {"stalemated", "position fen " + stalematefen, "info depth 0 score cp 0"},
    {"foolsMate", "position startpos moves f2f3 e7e5 g2g4 d8h4", "info depth 0 score mate 0"},
};
class NoMove : public ::testing::TestWithParam<endcase> {};

TEST_P(NoMove, BestmoveIsTheNullMove) {
    const endcase& c = GetParam();
    for (const std::string go : {"go depth 3", "go wtime 1000 btime 1000", "go movetime 10"}) {
        const lines out = afteruci(c.position + "\n" + go + "\n");
        EXPECT_EQ(out, (lines{c.info, "bestmove 0000"})) << go;
    }
}
INSTANTIATE_TEST_SUITE_P(Uci, NoMove, ::testing::ValuesIn(ends),
                         [](const auto& p) { return std::string(p.param.name); });

// Black, lost, can bring back a position of the game for the third time:
// with the moves that made it, that move is a draw; from the same position
// without them, it is the loss it looks like. The strong style counts a
// position the game met only once as no draw: White need not go back to it.
TEST(Uci, RepetitionSeesTheWholeMoveList) {
    const std::string fen = "6k1/8/8/8/8/8/5Q2/6K1 b - - 0 1";
    const std::string shuffle = " g8h8 g1h1 h8g8 h1g1";
    const lines repeated =
        afteruci("position fen " + fen + " moves" + shuffle + shuffle + "\ngo depth 1\n");
    EXPECT_EQ(scoreof(lastinfo(repeated)), "cp 0") << lastinfo(repeated);
    EXPECT_EQ(bestmoves(repeated), lines{"g8h8"});

    const auto lost = [](const lines& out) {
        const std::string score = scoreof(lastinfo(out));
        ASSERT_TRUE(starts(score, "cp ")) << score;
        EXPECT_LT(std::stoi(score.substr(3)), -500) << score;
    };
    lost(afteruci("position fen " + fen + "\ngo depth 1\n"));
    if (strongrun()) lost(afteruci("position fen " + fen + " moves" + shuffle + "\ngo depth 1\n"));
}

// The fifty-move count runs on through the move list from the text's clock.
TEST(Uci, TheFiftyMoveCountRunsThroughTheMoveList) {
    const std::string moves = " moves g8h8 f2f3 h8g8 f3f4\ngo depth 2\n";
    const lines drawn = afteruci("position fen 6k1/8/8/8/8/8/5Q2/6K1 b - - 94 60" + moves);
    const lines notyet = afteruci("position fen 6k1/8/8/8/8/8/5Q2/6K1 b - - 93 60" + moves);
    EXPECT_EQ(scoreof(lastinfo(drawn)), "cp 0") << lastinfo(drawn);
    const std::string score = scoreof(lastinfo(notyet));
    ASSERT_TRUE(starts(score, "cp ")) << score;
    EXPECT_LT(std::stoi(score.substr(3)), -500) << score;
}

// A new game clears the table: the same search from it visits the same
// nodes, where the table of the first search would have cut the second.
TEST(Uci, UcinewgameStartsAFreshGame) {
    const std::string search = "position fen " + kiwipete + "\ngo depth 5\n";
    const lines once = afteruci(fixed + search);
    const lines renewed = afteruci(fixed + search + "ucinewgame\n" + search);
    const lines kept = afteruci(fixed + search + search);
    ASSERT_EQ(bestmoves(renewed).size(), 2u);
    const lines first = searchoutput(once);
    lines second = searchoutput(renewed);
    second.erase(second.begin(), second.begin() + static_cast<long>(first.size()));
    EXPECT_EQ(second, first);
    EXPECT_NE(searchoutput(kept), searchoutput(renewed));
}

// ----------------------------------------------------------------- output

// Mate scores count moves from the line, a mate against the side to move
// below zero; promotions and castling are written in coordinates.
struct answercase {
    const char* name;
    std::string script; // up to the go
    const char* score;  // the last line's score; nullptr: not looked at
    const char* best;   // the move played; nullptr: not looked at
};
void PrintTo(const answercase& c, std::ostream* os) {
    *os << c.name;
}
const answercase answercases[] = {
    {"mateInOne", "position fen " + mateinone + "\ngo depth 3\n", "mate 1", "a1a8"},
    {"matedInOne", "position fen " + matedinone + "\ngo depth 3\n", "mate -1", nullptr},
    {"promotion",
     fixed + "position fen rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8\ngo depth 5\n",
     nullptr, "d7c8q"},
    // The hand-made evaluation castles here (the network would develop first).
    {"castling",
     fixed + "setoption name UseNNUE value false\n"
             "position fen r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 1 5\n"
             "go depth 5\n",
     nullptr, "e1g1"},
};

class Answer : public ::testing::TestWithParam<answercase> {};

TEST_P(Answer, ScoreAndMoveAsTheProtocolWritesThem) {
    const answercase& c = GetParam();
    const lines out = afteruci(c.script);
    EXPECT_TRUE(wellformed(out));
    if (c.score) { EXPECT_EQ(scoreof(lastinfo(out)), c.score); }
    if (c.best) { EXPECT_EQ(bestmoves(out), lines{c.best}); }
}

INSTANTIATE_TEST_SUITE_P(Uci, Answer, ::testing::ValuesIn(answercases),
                         [](const auto& p) { return std::string(p.param.name); });

// However short the search, a line of play comes before the move.
// Clocks no game has, one go after the other: the lag between them is not
// worked out from sums beyond the 64-bit range, and each go ends in its move.
TEST(Uci, AbsurdClocksInARowEachEndInABestmove) {
    // The longest digit strings come out near the 64-bit limit.
    const std::string go = "go wtime 922337203685477000000 btime -922337203685477000000 "
                           "winc 922337203685477000000 binc 922337203685477000000 nodes 2000\n";
    const lines out = afteruci("position startpos\n" + go + go + go);
    int bestmoves = 0;
    for (const std::string& l : out)
        if (starts(l, "bestmove")) {
            bestmoves++;
            EXPECT_TRUE(std::regex_match(l, bestpattern)) << l;
        }
    EXPECT_EQ(bestmoves, 3);
}

TEST(Uci, TheShortestSearchesShowALine) {
    for (const std::string go :
         {"go nodes 1", "go movetime 1", "go movetime 0", "go wtime 1 btime 1",
          "go wtime 0 btime 0", "go wtime -50 btime -50", "go depth 1", "go mate 1",
          "go wtime 1 btime 100000", "go nodes 1 movestogo 1"}) {
        const lines out = afteruci("position fen " + kiwipete + "\n" + go + "\n");
        EXPECT_TRUE(wellformed(out)) << go;
        const lines moves = bestmoves(out);
        ASSERT_EQ(moves.size(), 1u) << go;
        EXPECT_NE(moves[0], "0000") << go;
        EXPECT_TRUE(std::regex_match(lastinfo(out), infopattern)) << go << ": " << lastinfo(out);
    }
}

// "go depth N" is the style's search with depth setting N: the same nodes
// and the same move as tchess-bench's search of that position.
TEST(Uci, GoDepthIsTheBenchSearch) {
    constexpr int depth = 5;
    // tchess-bench's positions, in its order.
    const std::vector<std::pair<std::string, std::string>> positions = {
        {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        {"ruylopez", "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3"},
        {"italian", "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 1 5"},
        {"quiet", "r2q1rk1/pp1nbppp/2p1pn2/3p4/2PP4/2NBPN2/PP3PPP/R2Q1RK1 w - - 0 10"},
        {"kiwipete", kiwipete},
        {"tactical", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1"},
        {"promotion", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8"},
        {"rookending", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"},
        {"pawnending", "8/pp3k2/2p2p2/3p2p1/3P2P1/2P2P2/PP3K2/8 w - - 0 1"},
        {"kqk", "8/8/8/4k3/8/8/8/3QK3 w - - 0 1"},
    };
    int status = 0;
    const std::string bench =
        std::string(TCHESS_BENCH) + " --style=" + teststyle() + " " + std::to_string(depth);
    const std::string text = commandoutput(bench, &status);
    ASSERT_EQ(status, 0) << text;
    const lines benchlines = splitlines(text);
    ASSERT_GE(benchlines.size(), positions.size());
    for (size_t i = 0; i < positions.size(); i++) {
        // " 5 kiwipete    e2a6   nodes     109499  time     41 ms"
        const auto w = words(benchlines[i]);
        ASSERT_GE(w.size(), 5u) << benchlines[i];
        ASSERT_EQ(w[1], positions[i].first) << benchlines[i];
        std::string move = w[2];
        for (char& c : move) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const long long nodes = std::stoll(w[4]);

        const lines out = afteruci(fixed + "position fen " + positions[i].second + "\ngo depth " +
                                   std::to_string(depth) + "\n");
        EXPECT_TRUE(wellformed(out)) << positions[i].first;
        const std::string last = lastinfo(out);
        EXPECT_EQ(field(last, "depth"), depth) << positions[i].first << ": " << last;
        EXPECT_EQ(field(last, "nodes"), nodes) << positions[i].first << ": " << last;
        EXPECT_EQ(bestmoves(out), lines{move}) << positions[i].first;
    }
}

// A root window that fails is widened, and the line it failed on is shown
// at once with its bound; the search's last line is a finished one. Several
// lines are ranked by finished iterations alone.
TEST(Uci, AspirationFailsShowTheirBound) {
    if (!strongrun()) GTEST_SKIP() << "Classic searches the root in a full window";
    struct boundcase {
        const char* multipv;
        bool shown;
    };
    for (const boundcase& c : {boundcase{"1", true}, boundcase{"2", false}}) {
        // The hand-made evaluation's search fails both ways on this position.
        const lines out = afteruci(fixed + "setoption name OwnBook value false\n"
                                   "setoption name UseNNUE value false\n"
                                   "setoption name MultiPV value " + c.multipv +
                                   "\nposition fen " + kiwipete + "\ngo depth 8\n");
        if (c.shown) { EXPECT_TRUE(wellformed(out)) << ::testing::PrintToString(out); }
        int upper = 0, lower = 0;
        for (const std::string& l : out) {
            upper += l.find(" upperbound ") != std::string::npos;
            lower += l.find(" lowerbound ") != std::string::npos;
        }
        EXPECT_EQ(upper > 0, c.shown) << c.multipv << ::testing::PrintToString(out);
        EXPECT_EQ(lower > 0, c.shown) << c.multipv << ::testing::PrintToString(out);
        const std::string last = lastinfo(out);
        EXPECT_EQ(last.find("bound"), std::string::npos) << last;
        EXPECT_EQ(field(last, "depth"), 8) << last;
    }
}

// ----------------------------------------------------------------- during a search

// isready is answered at the search's first look at its input, and the
// search goes on as if nothing had come: the same iterations, nodes and move.
TEST(Uci, IsreadyDuringASearchLeavesItAlone) {
    const std::string search = fixed + "position fen " + kiwipete + "\ngo depth 6\n";
    const lines quiet = afteruci(search);
    const lines asked = afteruci(search + "isready\n");
    ASSERT_FALSE(asked.empty());
    // Before the first iteration's line, which the strong search finishes
    // before it first looks.
    if (!strongrun()) { EXPECT_EQ(asked[0], "readyok"); }
    EXPECT_EQ(searchoutput(asked), searchoutput(quiet));
    EXPECT_EQ(countof(asked, "readyok"), 1u);
}

// A search that does not end by itself (go infinite, go ponder) waits,
// answering isready, until its command ends it: stop, or ponderhit, after
// which the clock of the go applies from then on. A mate ends the
// deepening, not the wait; nor does a depth limit. Then one bestmove, and
// the program still listens.
struct waitcase {
    const char* name;
    std::string position;
    const char* go;
    const char* shown;  // a line with this in it comes while it searches
    const char* ending; // what ends it
    const char* best;   // the move it must play; nullptr: any legal one
    // The moves of the position, for any legal one.
    std::vector<std::string> moves;
};
void PrintTo(const waitcase& c, std::ostream* os) {
    *os << c.name;
}
const waitcase waitcases[] = {
    {"stopEndsGoInfinite", "position startpos moves e2e4", "go infinite", "info depth 3 ", "stop",
     nullptr, {"e2e4"}},
    {"ponderhitPutsTheSearchOnTheClock", "position startpos moves e2e4",
     "go ponder wtime 2000 btime 2000", "info depth 4 ", "ponderhit", nullptr, {"e2e4"}},
    {"mateInGoInfinite", "position fen " + mateinone, "go infinite", "score mate 1 ", "stop",
     "a1a8", {}},
    {"mateInGoInfiniteWithADepth", "position fen " + mateinone, "go infinite depth 2",
     "score mate 1 ", "ponderhit", "a1a8", {}},
    {"mateWhilePondering", "position fen " + mateinone, "go ponder wtime 500 btime 500",
     "score mate 1 ", "ponderhit", "a1a8", {}},
};

class Waiting : public ::testing::TestWithParam<waitcase> {};

TEST_P(Waiting, TheSearchEndsOnItsCommand) {
    const waitcase& c = GetParam();
    ucisession s;
    ASSERT_TRUE(s.ok());
    s.send(c.position);
    s.send(c.go);
    ASSERT_NE(s.waitfor([&](const std::string& l) { return l.find(c.shown) != std::string::npos; }),
              "");
    ASSERT_TRUE(s.ready());
    for (const auto& l : s.seen()) EXPECT_FALSE(starts(l, "bestmove")) << l;
    s.send(c.ending);
    const std::string best = s.waitforprefix("bestmove ");
    ASSERT_NE(best, "");
    if (c.best) {
        EXPECT_EQ(best, std::string("bestmove ") + c.best);
    } else {
        EXPECT_TRUE(legalfrom(c.moves, words(best)[1])) << best;
    }
    EXPECT_TRUE(s.ready());
    EXPECT_EQ(bestmoves(s.seen()).size(), 1u);
    EXPECT_EQ(s.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Uci, Waiting, ::testing::ValuesIn(waitcases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Uci, StopInAScriptEndsGoInfinite) {
    const lines out = afteruci("position startpos\ngo infinite\nstop\nisready\n");
    EXPECT_TRUE(wellformed(out));
    EXPECT_EQ(bestmoves(out).size(), 1u);
    EXPECT_EQ(countof(out, "readyok"), 1u);
}

// A search that would run for hours, scripted to be quit at once.
TEST(Uci, QuitInAScriptEndsASearch) {
    const runresult r = runtchess({}, "uci\nposition startpos\ngo infinite\nquit\n");
    EXPECT_TRUE(endedcleanly(r)) << r.out;
}

TEST(Uci, TheEndOfInputEndsASearch) {
    runoptions o;
    o.closeearly = true;
    const runresult r = runtchess({}, "uci\nposition startpos\ngo infinite\n", o);
    EXPECT_TRUE(endedcleanly(r)) << r.out;
}

// A depth limit inside go infinite ends the deepening, not the wait.
TEST(Uci, GoInfiniteWithADepthWaitsForStop) {
    ucisession s;
    ASSERT_TRUE(s.ok());
    s.send("position startpos");
    s.send("go infinite depth 3");
    ASSERT_NE(s.waitforprefix("info depth 3 "), "");
    ASSERT_TRUE(s.ready());
    for (const auto& l : s.seen()) {
        EXPECT_FALSE(starts(l, "bestmove")) << l;
        EXPECT_FALSE(starts(l, "info depth 4")) << l;
    }
    // The front end moves on without a stop: the held move comes first.
    s.send("position startpos moves e2e4");
    s.send("go depth 1");
    ASSERT_NE(s.waitforprefix("bestmove "), "");
    ASSERT_NE(s.waitforprefix("bestmove "), "");
    const lines moves = bestmoves(s.seen());
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(whitefirst().count(moves[0]), 1u) << moves[0];
    EXPECT_TRUE(legalfrom({"e2e4"}, moves[1])) << moves[1];
    EXPECT_EQ(s.finish(), 0);
}

// A ponderhit counts the time spent pondering toward the move: two
// seconds into a ponder search on a 20 s clock (a target of 0.8 s) it
// moves at once, with no iteration deeper than the pondering's.
TEST(Uci, APonderhitPastTheTargetMovesAtOnce) {
    ucisession s;
    ASSERT_TRUE(s.ok());
    s.send("position startpos moves e2e4");
    s.send("go ponder wtime 20000 btime 20000");
    const auto timeof = [](const std::string& l) {
        const auto w = words(l);
        for (size_t i = 0; i + 1 < w.size(); i++)
            if (w[i] == "time") return std::stol(w[i + 1]);
        return -1L;
    };
    const auto depthof = [](const std::string& l) {
        const auto w = words(l);
        return w.size() > 2 && w[0] == "info" && w[1] == "depth" &&
                       l.find(" pv ") != std::string::npos
                   ? std::stoi(w[2])
                   : 0;
    };
    ASSERT_NE(
        s.waitfor([&](const std::string& l) { return depthof(l) > 0 && timeof(l) >= 2000; }, 60),
        "");
    int deepest = 0;
    for (const auto& l : s.seen()) deepest = std::max(deepest, depthof(l));
    const size_t hit = s.mark();
    s.send("ponderhit");
    const std::string best = s.waitforprefix("bestmove ", 30);
    ASSERT_NE(best, "");
    EXPECT_TRUE(legalfrom({"e2e4"}, words(best)[1])) << best;
    for (const auto& l : s.since(hit)) EXPECT_LE(depthof(l), deepest) << l;
    EXPECT_EQ(s.finish(), 0);
}

} // namespace
