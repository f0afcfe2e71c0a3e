#include "frontend/usage.h"

#include <cstdio>
#include <cstring>

namespace tchess {

namespace {
constexpr const char* helptext =
    "usage: tchess [--style=strong|classic] [--threads=N] [--book=FILE|none] [-tN]\n"
    "              [-pW | -pC | -pS] [-x] [-s] [-S]\n"
    "       tchess --help | --version\n"
    "\n"
    "Tarnwick Chess: play chess at the console by typing moves such as e2e4,\n"
    "or use tchess as the engine of a graphical chess program (xboard and UCI\n"
    "protocols).\n"
    "\n"
    "  --style=strong|classic\n"
    "           the search that plays, in every mode: Classic, the original one\n"
    "           (the default at the console and in xboard mode), or Strong, a\n"
    "           modern one (the default in UCI mode)\n"
    "  --threads=N\n"
    "           the threads the Strong style searches on (1 by default); the\n"
    "           Classic style always searches on one\n"
    "  --book=FILE, --book=none\n"
    "           the opening book (Polyglot format) the strong style plays from;\n"
    "           by default Debian's /usr/share/games/gnuchess/book.bin when it\n"
    "           is installed\n"
    "  -tN      N seconds for each computer move (written together: -t10)\n"
    "  -pW      the computer plays White (it plays Black otherwise)\n"
    "  -pC      the computer plays both sides\n"
    "  -pS      you enter the moves of both sides\n"
    "  -x       ignore the interrupt signal (Ctrl-C) altogether\n"
    "  -s, -S   show the board and the thinking lines (both always on)\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "At the prompt type a move (e2e4, e1g1 to castle, e7e8n to promote to a\n"
    "knight) or a command: list, go, self, undo, white, black, new, sd N, st N,\n"
    "style strong|classic (the search that plays from now on), hint, pgn FILE,\n"
    "quit; help lists them all. The manual page tchess(6) has the whole story.\n";
} // namespace

void printversion(const char* name) {
    if (std::strcmp(name, "tchess") == 0)
        std::printf("tchess %s\n", TCHESS_VERSION);
    else
        std::printf("%s (tchess) %s\n", name, TCHESS_VERSION);
}

bool infooption(int argc, char** argv) {
    for (int i = 1; i < argc && argv[i][0] == '-'; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(helptext, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            printversion("tchess");
            return true;
        }
    }
    return false;
}

} // namespace tchess
