// tchess-without: the program itself, with techniques of the strong search
// turned off, so that a match can measure each one against the full
// program over the protocols (tchess-without nullmove uci).
#include <cstdio>
#include <cstring>
#include <vector>

#include "frontend/console/gameloop.h"
#include "frontend/console/report.h"
#include "frontend/settings.h"
#include "frontend/stylechoice.h"
#include "strong/techniques.h"

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::printf("usage: tchess-without TECHNIQUE[,TECHNIQUE...] [tchess's arguments]\n"
                    "Runs tchess with those techniques of the strong search turned off:\n"
                    "aspiration nullmove reductions reversefutility latemoves\n"
                    "seepruning mobility kingattack kingshelter.\n");
        return argc < 2 ? 2 : 0;
    }
    std::vector<char> names(argv[1], argv[1] + std::strlen(argv[1]) + 1);
    for (char* name = std::strtok(names.data(), ","); name; name = std::strtok(nullptr, ","))
        if (!tchess::strong::disable(name)) {
            std::fprintf(stderr, "tchess-without: no technique named \"%s\"\n", name);
            return 2;
        }
    // The rest are tchess's own arguments, after the program's name.
    argv[1] = argv[0];
    argc--;
    argv++;
    if (!tchess::commandlinestyle(argc, argv)) return 2;
    tchess::startup(argc, argv);
    tchess::protocolreports();
    tchess::initgamelater();
    return tchess::gameloop();
}
