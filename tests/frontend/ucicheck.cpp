#include "ucicheck.h"

#include <cctype>
#include <sstream>

#include "replay.h"
#include "transcript.h"

namespace tchess::testing {

const std::regex infopattern("info depth [0-9]+( seldepth [0-9]+)? score (cp -?[0-9]+|mate "
                             "-?[1-9][0-9]*)( upperbound| lowerbound)? time [0-9]+ nodes [0-9]+ nps [0-9]+( hashfull "
                             "[0-9]+)? pv( [a-h][1-8][a-h][1-8][nbrq]?)+");
const std::regex bestpattern("bestmove ([a-h][1-8][a-h][1-8][nbrq]?|0000)( ponder "
                             "[a-h][1-8][a-h][1-8][nbrq]?)?");

bool starts(const std::string& s, const std::string& prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of a long line
    // is not scanned.
    return s.rfind(prefix, 0) == 0;
}

lines afteruci(const std::string& script, runresult* result) {
    const runresult r = runtchess({}, "uci\n" + script);
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    // Filled in before the search for "uciok", so the caller has the run even when that line is
    // missing.
    if (result) *result = r;
    const lines all = splitlines(r.out);
    for (size_t i = 0; i < all.size(); i++)
        if (all[i] == "uciok") return lines(all.begin() + static_cast<long>(i) + 1, all.end());
    ADD_FAILURE() << "no uciok in\n" << r.out;
    return {};
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// An info line without its clock readings (time, nps), which vary.
std::string searchpart(const std::string& line) {
    const auto w = words(line);
    std::string out;
    for (size_t i = 0; i < w.size(); i++) {
        // The name and its value go together; a name that ends the line has no value to skip and
        // is kept. "info depth 3 time 5 nodes 40" becomes "info depth 3 nodes 40".
        if ((w[i] == "time" || w[i] == "nps" || w[i] == "hashfull") && i + 1 < w.size()) {
            i++;
            continue;
        }
        out += (out.empty() ? "" : " ") + w[i];
    }
    return out;
}

// The search's own output: info lines without the clock, and bestmoves.
lines searchoutput(const lines& out) {
    lines r;
    for (const auto& l : out)
        // The progress lines of a long search come as the clock says.
        if ((starts(l, "info depth") && l.find(" pv ") != std::string::npos) ||
            starts(l, "bestmove"))
            r.push_back(searchpart(l));
    return r;
}

lines bestmoves(const lines& out) {
    lines r;
    for (const auto& l : out)
        if (starts(l, "bestmove")) r.push_back(words(l)[1]);
    return r;
}

// Whole words are compared and the first match wins: in "info depth 7 seldepth 12", "depth" gives
// 7. The word after the name must be a number, or stoll throws.
long long field(const std::string& line, const std::string& name) {
    const auto w = words(line);
    for (size_t i = 0; i + 1 < w.size(); i++)
        if (w[i] == name) return std::stoll(w[i + 1]);
    return -1;
}

std::string scoreof(const std::string& line) {
    const auto w = words(line);
    for (size_t i = 0; i + 2 < w.size(); i++)
        if (w[i] == "score") return w[i + 1] + " " + w[i + 2];
    return "";
}

std::string lastinfo(const lines& out) {
    std::string last;
    for (const auto& l : out)
        if (starts(l, "info depth")) last = l;
    return last;
}

// Every go ends in one bestmove, and at least one well-formed info line
// with a line of play comes before it since the go or the last bestmove.
::testing::AssertionResult wellformed(const lines& out) {
    // Whether a line of play has come since the last bestmove; each bestmove uses it up. Only
    // "bestmove 0000", the answer without a move, may come without one.
    bool pv = false;
    for (const auto& l : out) {
        if (starts(l, "info depth") && l.find(" pv ") != std::string::npos) {
            if (!std::regex_match(l, infopattern))
                return ::testing::AssertionFailure() << "malformed: " << l;
            pv = true;
        } else if (starts(l, "bestmove")) {
            if (!std::regex_match(l, bestpattern))
                return ::testing::AssertionFailure() << "malformed: " << l;
            if (!pv && l != "bestmove 0000")
                return ::testing::AssertionFailure() << "no info pv line before " << l;
            pv = false;
        } else if (!starts(l, "info ") && l != "readyok" && l != "uciok" && !starts(l, "id ") &&
                   !starts(l, "option ")) {
            return ::testing::AssertionFailure() << "not a UCI line: '" << l << "'";
        }
    }
    return ::testing::AssertionSuccess();
}

// The same cut as in afteruci for output already at hand, but a missing "uciok" gives an empty
// list and no test failure.
lines afteruciok(const lines& all) {
    for (size_t i = 0; i < all.size(); i++)
        if (all[i] == "uciok") return lines(all.begin() + static_cast<long>(i) + 1, all.end());
    return {};
}

bool legalfrom(const std::vector<std::string>& moves, const std::string& move) {
    replay r;
    for (const auto& m : moves)
        if (!r.play(m)) return false;
    for (std::string l : r.legal()) {
        // The copy is lowered, so `move` must be given in lower case, as in "e7e8q". The cast is
        // needed because tolower is undefined for negative values.
        for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (l == move) return true;
    }
    return false;
}

} // namespace tchess::testing
