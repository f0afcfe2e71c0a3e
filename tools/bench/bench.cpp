// tchess-bench [--style=classic|strong [--threads=N]] [DEPTH]: searches a fixed set of
// positions to a fixed depth, each from a cleared table with a fixed seed,
// and prints the evaluated nodes and the time. The total node count is the
// search's signature: it moves only when what the search does changes,
// never with its speed. Each style has its own. With --threads the strong
// search runs on N threads: the count is then the sum over the threads,
// which varies from run to run, and the speed is what is measured. With
// --movetime=MS each position is searched for MS milliseconds instead of
// to a depth: a speed measure that does not favour the thread count which
// happens to finish a depth soonest. --eval=network (the default) or
// --eval=handmade chooses the strong style's evaluation (each has its own
// signature).
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "classic/squaretable.h"
#include "frontend/display.h"
#include "engine/initgame.h"
#include "frontend/usage.h"
#include "search/limits.h"
#include "classic/search.h"
#include "classic/transtable.h"
#include "engine/engine.h"
#include "strong/nnue.h"
#include "strong/play.h"
#include "strong/threads.h"

namespace {

constexpr int defaultdepth = 6;
constexpr unsigned benchseed = 1;

struct benchposition {
    const char* name;
    const char* fen;
};

// None of them is hopeless for the side to move, so no resignation line
// comes between the bench's own lines.
constexpr benchposition positions[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"ruylopez", "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3"},
    {"italian", "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 1 5"},
    {"quiet", "r2q1rk1/pp1nbppp/2p1pn2/3p4/2PP4/2NBPN2/PP3PPP/R2Q1RK1 w - - 0 10"},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
    {"tactical", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1"},
    {"promotion", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8"},
    {"rookending", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"},
    {"pawnending", "8/pp3k2/2p2p2/3p2p1/3P2P1/2P2P2/PP3K2/8 w - - 0 1"},
    {"kqk", "8/8/8/4k3/8/8/8/3QK3 w - - 0 1"}, // the mating phase
};

void printusage(std::FILE* to) {
    std::fprintf(to,
                 "usage: tchess-bench [DEPTH]   (DEPTH 1 to 31, default %d)\n"
                 "       tchess-bench --style=classic|strong [DEPTH]\n"
                 "       tchess-bench --style=strong [--eval=network|handmade] [DEPTH]\n"
                 "       tchess-bench --style=strong --threads=N [DEPTH]\n"
                 "       tchess-bench --style=strong [--threads=N] --movetime=MS\n"
                 "       tchess-bench --help | --version\n",
                 defaultdepth);
}

// A usage error: standard error and status 2; the figures alone go to
// standard output.
int usage() {
    printusage(stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    using namespace tchess;
    int depth = defaultdepth;
    playstyle chosen = playstyle::classic;
    // The style comes first and is taken off the arguments.
    if (argc > 1 && !std::strncmp(argv[1], "--style=", 8)) {
        if (!std::strcmp(argv[1] + 8, "strong"))
            chosen = playstyle::strong;
        else if (std::strcmp(argv[1] + 8, "classic"))
            return usage();
        argv[1] = argv[0];
        argv++;
        argc--;
    }
    if (argc > 1 && !std::strncmp(argv[1], "--eval=", 7)) {
        if (chosen != playstyle::strong) return usage();
        if (!std::strcmp(argv[1] + 7, "network"))
            strong::usenetwork = true;
        else if (!std::strcmp(argv[1] + 7, "handmade"))
            strong::usenetwork = false;
        else
            return usage();
        argv[1] = argv[0];
        argv++;
        argc--;
    }
    if (argc > 1 && !std::strncmp(argv[1], "--threads=", 10)) {
        char* end = nullptr;
        const long n = std::strtol(argv[1] + 10, &end, 10);
        if (chosen != playstyle::strong || end == argv[1] + 10 || *end != '\0' || n < 1 ||
            n > strong::maxthreads())
            return usage();
        if (!strong::setthreads(static_cast<int>(n))) {
            std::fprintf(stderr, "tchess-bench: cannot start %ld threads\n", n);
            return 1;
        }
        argv[1] = argv[0];
        argv++;
        argc--;
    }
    int64_t movetime = 0;
    if (argc > 1 && !std::strncmp(argv[1], "--movetime=", 11)) {
        char* end = nullptr;
        const long long ms = std::strtoll(argv[1] + 11, &end, 10);
        if (chosen != playstyle::strong || end == argv[1] + 11 || *end != '\0' || ms < 1 ||
            ms > 3600000)
            return usage();
        movetime = ms;
        argv[1] = argv[0];
        argv++;
        argc--;
        if (argc > 1) return usage();
    }
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--help")) {
            printusage(stdout);
            std::printf(
                "\nSearches a fixed set of ten positions to DEPTH plies, each from a fresh\n"
                "game with a fixed seed. The total of \"Nodes searched\" is the search's\n"
                "signature: it changes only when what the search does changes.\n"
                "--style=strong measures the strong search instead of the classic one;\n"
                "--threads=N runs it on N threads (the total then varies from run to run).\n"
                "--movetime=MS searches each position for MS milliseconds instead: a\n"
                "measure of speed on any number of threads.\n");
            return 0;
        }
        if (!std::strcmp(argv[i], "--version")) {
            printversion("tchess-bench");
            return 0;
        }
    }
    if (argc > 2) return usage();
    if (argc == 2) {
        char* end = nullptr;
        const long d = std::strtol(argv[1], &end, 10);
        if (end == argv[1] || *end != '\0' || d < 1 || d > 31) return usage();
        depth = static_cast<int>(d);
    }

    using clock = std::chrono::steady_clock;
    int64_t totalnodes = 0;
    clock::duration totaltime{};
    int index = 0;
    for (const benchposition& p : positions) {
        // A fresh game for every position, so that no position's table
        // entries or history counts reach the next one.
        fixseed(benchseed);
        initgame();
        const char* error = nullptr;
        const int side = loadfen(p.fen, &error);
        if (!side) {
            std::printf("tchess-bench: %s: %s\n", p.name, error);
            return 1;
        }
        compplayer = side; // the refresh reads it for the mating phase
        searchlimits wanted;
        wanted.depth = depth;
        if (movetime) {
            wanted.depth = 31;
            wanted.softms = wanted.hardms = movetime;
        }
        resigncounter = 0;

        // Through the engine, as every front end searches.
        theengine().choosestyle(chosen);
        const clock::time_point t0 = clock::now();
        if (chosen == playstyle::strong) strongnewgame();
        theengine().go(side, wanted, reporter{});
        const clock::duration spent = clock::now() - t0;

        char text[6];
        movetext(bmove, text, true);
        const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(spent).count();
        std::printf("%2d %-11s %-6s nodes %10" PRId64 "  time %6lld ms\n", ++index, p.name, text,
                    nodes, ms);
        totalnodes += nodes;
        totaltime += spent;
    }

    const long long us = std::chrono::duration_cast<std::chrono::microseconds>(totaltime).count();
    std::printf("Total time (ms): %lld\n", us / 1000);
    std::printf("Nodes searched: %" PRId64 "\n", totalnodes);
    std::printf("Nodes/second: %lld\n",
                us > 0 ? static_cast<long long>(totalnodes * 1000000 / us) : 0LL);
    return 0;
}
