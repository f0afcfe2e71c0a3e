// tchess-perft [--divide] [--chess960] FEN|startpos DEPTH
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/display.h"
#include "engine/initgame.h"
#include "frontend/usage.h"
#include "movegen/perft.h"
#include "classic/transtable.h"

namespace {
constexpr const char* usagetext =
    "usage: tchess-perft [--divide] [--chess960] FEN|startpos DEPTH   (DEPTH 1 to 10)\n"
    "       tchess-perft --help | --version\n";

// A usage error: standard error and status 2, as for any command-line tool;
// the counts alone go to standard output.
int usage(const char* why) {
    if (why) std::fprintf(stderr, "tchess-perft: %s\n", why);
    std::fputs(usagetext, stderr);
    return 2;
}

int help() {
    std::fputs(usagetext, stdout);
    std::fputs("\nCounts the leaves of the legal move tree of a position to DEPTH plies\n"
               "(startpos: the initial position). --divide prints the count below each\n"
               "legal move first, in coordinates; with --chess960 castling is written\n"
               "as the king taking its own rook (e1h1), as UCI_Chess960 writes it.\n"
               "The last lines give the total and the time taken.\n",
               stdout);
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    using namespace tchess;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--help")) return help();
        if (!std::strcmp(argv[i], "--version")) {
            printversion("tchess-perft");
            return 0;
        }
    }
    int arg = 1;
    bool divide = false;
    for (; arg < argc; arg++) {
        if (!std::strcmp(argv[arg], "--divide"))
            divide = true;
        else if (!std::strcmp(argv[arg], "--chess960"))
            setchess960(true);
        else
            break;
    }
    if (arg < argc && !std::strncmp(argv[arg], "--", 2)) return usage("unknown option");
    if (argc - arg != 2) return usage(nullptr);
    const char* fen = argv[arg];
    const char* depthtext = argv[arg + 1];
    char* end = nullptr;
    const long depth = std::strtol(depthtext, &end, 10);
    if (end == depthtext || *end != '\0' || depth < 1 || depth > 10)
        return usage("DEPTH must be a number from 1 to 10");

    fixseed(1);
    initmovegen(); // perft never reads the transposition table
    int side = white;
    if (std::strcmp(fen, "startpos") != 0) {
        const char* error = nullptr;
        side = loadfen(fen, &error);
        if (!side) {
            std::fprintf(stderr, "tchess-perft: bad FEN: %s\n", error);
            return 2;
        }
    }

    const auto t0 = std::chrono::steady_clock::now();
    uint64_t total;
    if (divide) {
        static perftdivision division;
        total = perftdivide(side, static_cast<int>(depth), division);
        for (int i = 0; i < division.count; i++) {
            char text[6];
            if (chess960())
                ucimovetext(division.moves[i], text);
            else
                movetext(division.moves[i], text, true);
            std::printf("%s: %" PRIu64 "\n", text, division.leaves[i]);
        }
    } else {
        total = perft(side, static_cast<int>(depth));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("Nodes searched: %" PRIu64 "\n", total);
    std::printf("Time: %.3f s, %.0f leaves per second\n", seconds,
                seconds > 0 ? static_cast<double>(total) / seconds : 0.0);
    return 0;
}
