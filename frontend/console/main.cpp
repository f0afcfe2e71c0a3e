#include "engine/bookplay.h"
#include "frontend/console/gameloop.h"
#include "frontend/console/report.h"
#include "frontend/settings.h"
#include "frontend/stylechoice.h"
#include "frontend/usage.h"

int main(int argc, char** argv) {
    if (tchess::infooption(argc, argv)) return 0;
    if (!tchess::commandlinestyle(argc, argv) || !tchess::commandlinethreads(argc, argv)) return 2;
    tchess::startup(argc, argv);
    tchess::commandlinebook(argc, argv);
    tchess::protocolreports();
    tchess::initgamelater();
    return tchess::gameloop();
}
