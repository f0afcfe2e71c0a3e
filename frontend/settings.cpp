#include "frontend/settings.h"

#include <csignal>
#include <cstdio>

#include "frontend/input.h"

namespace tchess {

int depthsetting = 4;
int maxtime = notimelimit;
int dispboard = 1;
int disppv = 1;
int xboard = 0;
int compboth = 0;
int humanboth = 0;
int postmode = 0;
int fixedtime = 0;
int clockcs = -1;
int analyzing = 0;
int levelmoves = 0;
int levelincms = 0;
int levelbasems = 0;
int64_t ownclockms = 0;

extern "C" void catch_sigint(int sig) {
    // Installed without SA_RESETHAND, so the handler stays; setting it
    // again keeps the behaviour the same on systems that do reset it.
    std::signal(sig, catch_sigint);
}

namespace {
void installhandler() {
    struct sigaction sa = {};
    sa.sa_handler = catch_sigint;
    sigemptyset(&sa.sa_mask);
    // An interrupt arrives after every move a front end makes; blocking
    // reads are restarted rather than failed.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
}
} // namespace

void readoptions(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        if (a[0] != '-') break;
        switch (a[1]) {
        case 's':
            dispboard = 1;
            break;
        case 'S':
            dispboard = 1;
            disppv = 1;
            break;
        case 't':
            // As the commands read numbers: one past the int range is
            // clamped, not wrapped. No number at all is 0, as it always was.
            if (!scanint(a + 2, maxtime)) maxtime = 0;
            break;
        case 'p':
            if (a[2] == 'W')
                compplayer = 1;
            else if (a[2] == 'C')
                compboth = 1;
            else if (a[2] == 'S')
                humanboth = 1;
            break;
        case 'x':
            std::signal(SIGINT, SIG_IGN);
            break;
        default:
            break;
        }
    }
}

void startup(int argc, char** argv) {
    std::setbuf(stdout, nullptr);
    std::setbuf(stdin, nullptr);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    maxdepth = 4;
    depthsetting = 4;
    maxtime = notimelimit;
    installhandler();
    std::printf("Tarnwick Chess by Bexmoor\n\n");
    compboth = 0;
    humanboth = 0;
    dispboard = 1;
    disppv = 1;
    compplayer = 2;
    postmode = 0;
    fixedtime = 0;
    clockcs = -1;
    analyzing = 0;
    readoptions(argc, argv);
}

} // namespace tchess
