#include "frontend/stylechoice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/engine.h"

namespace tchess {

bool commandlinestyle(int argc, char** argv) {
    for (int i = 1; i < argc && argv[i][0] == '-'; i++) {
        const char* a = argv[i];
        if (std::strncmp(a, "--style=", 8) != 0) continue;
        playstyle s;
        if (!readstyle(a + 8, std::strlen(a + 8), s)) {
            std::fprintf(stderr, "tchess: --style takes strong or classic, not \"%s\"\n", a + 8);
            return false;
        }
        theengine().commandlinestyle(s);
    }
    return true;
}

bool commandlinethreads(int argc, char** argv) {
    engine& e = theengine();
    for (int i = 1; i < argc && argv[i][0] == '-'; i++) {
        const char* a = argv[i];
        if (std::strncmp(a, "--threads=", 10) != 0) continue;
        char* end = nullptr;
        const long n = std::strtol(a + 10, &end, 10);
        if (end == a + 10 || *end != '\0' || n < 1 || n > e.maxthreads()) {
            std::fprintf(stderr, "tchess: --threads takes 1 to %d, not \"%s\"\n", e.maxthreads(),
                         a + 10);
            return false;
        }
        if (!e.setthreads(static_cast<int>(n))) {
            std::fprintf(stderr, "tchess: cannot start %ld threads\n", n);
            return false;
        }
    }
    return true;
}

} // namespace tchess
