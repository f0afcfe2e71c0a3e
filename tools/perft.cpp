// tchess-perft [--divide] FEN|startpos DEPTH
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/display.h"
#include "frontend/gameloop.h"
#include "movegen/perft.h"
#include "search/transtable.h"

namespace {
int usage(const char* why) {
    if (why) std::printf("tchess-perft: %s\n", why);
    std::printf("usage: tchess-perft [--divide] FEN|startpos DEPTH   (DEPTH 1 to 10)\n");
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    using namespace tchess;
    int arg = 1;
    bool divide = false;
    if (arg < argc && !std::strcmp(argv[arg], "--divide")) {
        divide = true;
        arg++;
    }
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
            std::printf("tchess-perft: bad FEN: %s\n", error);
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
