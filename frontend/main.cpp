#include "frontend/gameloop.h"
#include "frontend/report.h"
#include "frontend/settings.h"
#include "frontend/usage.h"

int main(int argc, char** argv) {
    if (tchess::infooption(argc, argv)) return 0;
    tchess::startup(argc, argv);
    tchess::protocolreports();
    tchess::initgame();
    return tchess::gameloop();
}
