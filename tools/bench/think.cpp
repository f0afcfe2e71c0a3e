// tchess-think [--style=classic|strong] [--ms=N] [--depth=N] [--nodes=N] [--without=TECHNIQUE]...
// FEN...: searches each position as a player would (a fresh game, the limits given) and prints one
// line per finished iteration (depth, value, time, nodes, nodes per second, the growth of the node
// count over the previous iteration) and the move chosen, with the deepest finished iteration and
// the effective branching factor over the whole search.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/display.h"
#include "engine/initgame.h"
#include "frontend/settings.h"
#include "search/limits.h"
#include "classic/search.h"
#include "engine/engine.h"
#include "strong/play.h"
#include "strong/techniques.h"

namespace {

int64_t lastnodes = 0;
int lastdepth = 0;

void oniteration(const tchess::iterationinfo& info) {
    const double growth = lastnodes > 0 ? static_cast<double>(info.nodes) / lastnodes : 0.0;
    const long long nps = info.ms > 0 ? static_cast<long long>(info.nodes * 1000 / info.ms) : 0;
    char text[6];
    tchess::movetext(info.pv->moves[info.pv->count], text, true);
    std::printf("  depth %2d value %6d time %6" PRId64 " ms nodes %10" PRId64
                " nps %8lld growth %5.2f  %s\n",
                info.depth, info.value, info.ms, info.nodes, nps, growth, text);
    lastnodes = info.nodes;
    lastdepth = info.depth;
}

int usage() {
    std::fprintf(stderr,
                 "usage: tchess-think [--style=classic|strong] [--ms=N] [--depth=N] [--nodes=N] "
                 "[--without=TECHNIQUE]... FEN...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    using namespace tchess;
    int64_t ms = 1000, nodelimit = 0;
    int depth = 31;
    playstyle style = playstyle::strong;
    int first = 1;
    for (; first < argc && !std::strncmp(argv[first], "--", 2); first++) {
        const char* a = argv[first];
        if (!std::strcmp(a, "--style=strong"))
            style = playstyle::strong;
        else if (!std::strcmp(a, "--style=classic"))
            style = playstyle::classic;
        else if (!std::strncmp(a, "--ms=", 5))
            ms = std::atoll(a + 5);
        else if (!std::strncmp(a, "--depth=", 8))
            depth = std::atoi(a + 8);
        else if (!std::strncmp(a, "--nodes=", 8))
            nodelimit = std::atoll(a + 8);
        else if (!std::strncmp(a, "--without=", 10) && strong::disable(a + 10))
            continue;
        else
            return usage();
    }
    if (first >= argc) return usage();
    reporter hooks;
    hooks.iteration = oniteration;
    theengine().choosestyle(style);
    for (int i = first; i < argc; i++) {
        initgame();
        strongnewgame();
        const char* error = nullptr;
        const int side = loadfen(argv[i], &error);
        if (!side) {
            std::printf("tchess-think: %s: %s\n", argv[i], error);
            return 1;
        }
        compplayer = side;
        searchlimits limits;
        limits.depth = depth;
        limits.nodes = nodelimit;
        if (ms > 0) {
            limits.seconds = static_cast<int32_t>((ms + 999) / 1000);
            limits.softms = ms;
            limits.hardms = ms;
        }
        lastnodes = 0;
        lastdepth = 0;
        std::printf("%s\n", argv[i]);
        theengine().go(side, limits, hooks);
        char text[6];
        movetext(bmove, text, true);
        const double ebf =
            lastdepth > 1 ? std::pow(static_cast<double>(lastnodes), 1.0 / lastdepth) : 0.0;
        std::printf("  move %s value %d finished depth %d nodes %" PRId64 " ebf %.2f\n", text,
                    bmove.score, lastdepth, nodes, ebf);
    }
    return 0;
}
