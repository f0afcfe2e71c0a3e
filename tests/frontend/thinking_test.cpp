// What the console does with input that arrives while the computer thinks:
// "quit" and the end of input end a search that would otherwise run for
// hours; every other line waits for the next prompt, even when the input
// has ended behind it.
#include <gtest/gtest.h>

#include "runtchess.h"

namespace {

using namespace tchess::testing;

// Searched to depth 25, the first move would take far longer than the
// runner's timeout.
const std::string deep = "sd 25\ngo\n";

TEST(Thinking, QuitEndsALongSearchAtOnce) {
    const runresult r = runtchess({}, deep + "quit\n");
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    EXPECT_EQ(r.out.find("\nmove "), std::string::npos) << r.out;
}

TEST(Thinking, EndOfInputEndsALongSearchAtOnce) {
    runoptions o;
    o.closeearly = true;
    const runresult r = runtchess({}, deep, o);
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    EXPECT_EQ(r.out.find("\nmove "), std::string::npos) << r.out;
}

// A script piped in ends its input before the computer has moved: the
// lines after "go" are still carried out, after the move.
TEST(Thinking, LinesLeftAtTheEndOfInputAreCarriedOut) {
    runoptions o;
    o.closeearly = true;
    const runresult r = runtchess({}, "sd 2\ngo\nlist\n", o);
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    const size_t moved = r.out.find("\nmove ");
    const size_t listed = r.out.find("a7a6");
    ASSERT_NE(moved, std::string::npos) << r.out;
    ASSERT_NE(listed, std::string::npos) << r.out;
    EXPECT_LT(moved, listed);
}

TEST(Thinking, OtherLinesWaitForTheNextPrompt) {
    // The list comes after the computer's move, for the position after it.
    const runresult r = runtchess({}, "sd 2\ngo\nlist\n");
    EXPECT_TRUE(endedcleanly(r)) << r.out;
    const size_t moved = r.out.find("\nmove ");
    const size_t listed = r.out.find("a7a6");
    ASSERT_NE(moved, std::string::npos) << r.out;
    ASSERT_NE(listed, std::string::npos) << r.out;
    EXPECT_LT(moved, listed);
}

} // namespace
