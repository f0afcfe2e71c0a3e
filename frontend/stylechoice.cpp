#include "frontend/stylechoice.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "classic/transtable.h"
#include "strong/threads.h"
#include "strong/tt.h"

namespace tchess {

namespace {

bool fromcommandline = false;
int askedmb = strong::defaulthashmb;

bool sameletters(const char* a, size_t n, const char* b) {
    if (std::strlen(b) != n) return false;
    for (size_t i = 0; i < n; i++)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// The table as last asked, if the strong style plays. Until the first
// search or sizing none is held, and the default needs no sizing yet.
sizing applyhash() {
    if (style != playstyle::strong) return sizing::done;
    const int held = strong::hashsizemb();
    if (held == askedmb || (held == 0 && askedmb == strong::defaulthashmb)) return sizing::done;
    return strong::sethashsize(askedmb) ? sizing::done : sizing::nomemory;
}

} // namespace

bool readstyle(const char* text, size_t length, playstyle& out) {
    if (sameletters(text, length, "strong")) {
        out = playstyle::strong;
        return true;
    }
    if (sameletters(text, length, "classic")) {
        out = playstyle::classic;
        return true;
    }
    return false;
}

const char* stylename(playstyle s) {
    return s == playstyle::strong ? "Strong" : "Classic";
}

bool commandlinestyle(int argc, char** argv) {
    for (int i = 1; i < argc && argv[i][0] == '-'; i++) {
        const char* a = argv[i];
        if (std::strncmp(a, "--style=", 8) != 0) continue;
        playstyle s;
        if (!readstyle(a + 8, std::strlen(a + 8), s)) {
            std::fprintf(stderr, "tchess: --style takes strong or classic, not \"%s\"\n", a + 8);
            return false;
        }
        style = s;
        fromcommandline = true;
    }
    return true;
}

bool commandlinethreads(int argc, char** argv) {
    for (int i = 1; i < argc && argv[i][0] == '-'; i++) {
        const char* a = argv[i];
        if (std::strncmp(a, "--threads=", 10) != 0) continue;
        char* end = nullptr;
        const long n = std::strtol(a + 10, &end, 10);
        if (end == a + 10 || *end != '\0' || n < 1 || n > strong::maxthreads()) {
            std::fprintf(stderr, "tchess: --threads takes 1 to %d, not \"%s\"\n",
                         strong::maxthreads(), a + 10);
            return false;
        }
        if (!strong::setthreads(static_cast<int>(n))) {
            std::fprintf(stderr, "tchess: cannot start %ld threads\n", n);
            return false;
        }
    }
    return true;
}

bool stylefromcommandline() {
    return fromcommandline;
}

void modestyle(playstyle s) {
    if (!fromcommandline) style = s;
}

sizing choosestyle(playstyle s) {
    style = s;
    return applyhash();
}

sizing askhashsize(int64_t mb) {
    if (mb < 1 || mb > strong::maxhashmb) return sizing::outofrange;
    const int kept = askedmb;
    askedmb = static_cast<int>(mb);
    const sizing result = applyhash();
    // What is held is what counts from now on.
    if (result == sizing::nomemory) askedmb = kept;
    return result;
}

int askedhashmb() {
    return askedmb;
}

void clearhashes() {
    strongnewgame();
    cleartranstablelater();
}

} // namespace tchess
