#include "frontend/gameloop.h"
#include "frontend/report.h"
#include "frontend/settings.h"

int main(int argc, char** argv) {
    tchess::startup(argc, argv);
    tchess::consolereports();
    tchess::initgame();
    return tchess::gameloop();
}
