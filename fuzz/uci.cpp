// The UCI loop on any stream of lines, as a whole session: the program's
// start-up from the state of a new process, the protocol entered as the
// interpreter enters it ("uci", then the loop), with the protocol's own
// options and game reset first, and the input read from memory until
// "quit" or its end. Every search is bounded by a node count whatever
// "go" asks. Afterwards the position must be consistent, its legal moves
// those of the plain generator, and the game record must lead from the
// last position set ("position startpos|fen ... moves ...") to it by legal
// moves. Every line written after "uci" must be a UCI line: a front end
// takes anything else for a broken engine.
//
// The program's output is kept in memory for that check; set
// TCHESS_FUZZ_OUTPUT=1 to see it instead when running one input again.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/input.h"
#include "frontend/uci/uci.h"
#include "fuzz/check.h"
#include "fuzz/session.h"

using namespace tchess;
using namespace tchess::fuzz;

namespace {

int output = -1; // the memory file standard output goes to, or -1

bool coordinate(const std::string& w) {
    if (w.size() != 4 && w.size() != 5) return false;
    for (int i = 0; i < 4; i++)
        if (w[i] < (i % 2 ? '1' : 'a') || w[i] > (i % 2 ? '8' : 'h')) return false;
    return w.size() == 4 || std::strchr("nbrq", w[4]);
}

// What is wrong with one line of UCI output, or nothing.
std::string linefault(const std::string& line) {
    static const char* starts[] = {"id name ", "id author ", "option name ", "info "};
    for (const char* s : starts)
        if (line.compare(0, std::strlen(s), s) == 0) return "";
    if (line == "uciok" || line == "readyok") return "";
    if (line.compare(0, 9, "bestmove ") == 0) {
        const size_t gap = line.find(' ', 9);
        const std::string m = line.substr(9, gap == std::string::npos ? gap : gap - 9);
        if (m != "0000" && !coordinate(m)) return "bestmove names no move";
        if (gap == std::string::npos) return "";
        if (line.compare(gap, 8, " ponder ") == 0 && coordinate(line.substr(gap + 8))) return "";
        return "bestmove with something after it";
    }
    return "not a UCI line";
}

std::string outputfaults() {
    if (output < 0) return "";
    const off_t size = lseek(output, 0, SEEK_END);
    std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (pread(output, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
        return " the output could not be read back;";
    if (!text.empty() && text.back() != '\n') return " the output ends inside a line;";
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const std::string why = linefault(line);
        if (!why.empty()) return " " + why + ": \"" + line + "\";";
    }
    return "";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sessionsetup();
    if (!std::getenv("TCHESS_FUZZ_OUTPUT")) {
        output = memfd_create("uci output", 0);
        if (output >= 0) dup2(output, 1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > maxsession) return 0;
    newprocess();
    // What one input may have changed of the protocol's own state, put
    // back by the protocol's own commands.
    ucicommand("ucinewgame");
    ucicommand("setoption name Move Overhead value 30");
    ucicommand("debug off");
    // The banner came before "uci"; from here on only UCI is written.
    if (output >= 0 && (ftruncate(output, 0) != 0 || lseek(output, 0, SEEK_SET) != 0))
        broken("the output could not be cleared", "", data, size);
    ucicommand("uci");
    inputfrom(reinterpret_cast<const char*>(data), size);
    uciloop();
    const std::string bad = sessionfaults(-1, data, size);
    if (!bad.empty()) broken("a UCI session", bad, data, size);
    const std::string lines = outputfaults();
    if (!lines.empty()) broken("the UCI output", lines, data, size);
    return 0;
}
