// A long strong search through the real binary: what it says while an
// iteration runs for seconds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ucicheck.h"
#include "ucisession.h"

namespace {

using namespace tchess::testing;

// 1. e4 e5 2. Nf3 Nc6 3. Bc4 Nf6: White has 33 moves.
const std::vector<std::string> italian = {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6"};
constexpr int italianmoves = 33;

std::string italianposition() {
    std::string p = "position startpos moves";
    for (const auto& m : italian) p += " " + m;
    return p;
}

// The engine's own clock in each line: however long an iteration, the
// front end hears from it at least once a second (with room for a loaded
// machine), and after the first second it is told which root move is
// being searched.
TEST(UciProgressLong, ALongSearchIsNeverSilent) {
    ucisession s(false, "none");
    ASSERT_TRUE(s.ok());
    s.send(italianposition());
    s.send("go infinite");
    const size_t from = s.mark();
    ASSERT_NE(s.waitfor([](const std::string& l) { return field(l, "time") >= 9000; }, 120), "");
    s.send("stop");
    ASSERT_NE(s.waitforprefix("bestmove "), "");
    const lines out = s.since(from);
    long long last = 0;
    int periodic = 0, current = 0;
    for (const std::string& l : out) {
        if (starts(l, "info depth") && l.find(" currmove ") != std::string::npos) {
            current++;
            const auto w = words(l);
            ASSERT_EQ(w.size(), 7u) << l;
            EXPECT_TRUE(legalfrom(italian, w[4])) << l;
            const long long n = field(l, "currmovenumber");
            EXPECT_GE(n, 1) << l;
            EXPECT_LE(n, italianmoves) << l;
            continue;
        }
        const long long t = field(l, "time");
        if (t < 0) continue;
        EXPECT_LE(t - last, 2500) << "silent from " << last << " ms to " << t << " ms";
        last = t;
        if (l.find(" pv ") == std::string::npos) {
            periodic++;
            EXPECT_GE(field(l, "seldepth"), field(l, "depth")) << l;
            EXPECT_GE(field(l, "nodes"), 1) << l;
            EXPECT_GE(field(l, "hashfull"), 0) << l;
        }
    }
    EXPECT_GT(current, 0);
    EXPECT_GT(periodic, 0);
    EXPECT_EQ(s.finish(), 0);
}

} // namespace
