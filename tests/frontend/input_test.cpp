// The one reader of input, in-process over a text: whole lines in order,
// 255-character pieces as fgets gives them, looking ahead without taking,
// and the end of input.
#include <gtest/gtest.h>

#include <string>

#include "frontend/input.h"

namespace {

using namespace tchess;

std::string next() {
    char line[linesize];
    return readline(line) ? std::string(line) : std::string("<end>");
}

TEST(Input, LinesInOrderThenTheEnd) {
    static const std::string text = "go\n\nquit";
    inputfrom(text.data(), text.size());
    EXPECT_TRUE(inputwaiting());
    EXPECT_EQ(next(), "go\n");
    EXPECT_EQ(next(), "\n");
    EXPECT_EQ(next(), "quit"); // the last line may lack its newline
    EXPECT_TRUE(inputended());
    EXPECT_TRUE(inputwaiting()); // the end itself is news
    EXPECT_EQ(next(), "<end>");
}

TEST(Input, LongLinesComeInPiecesOf255) {
    static const std::string text = std::string(255, 'a') + "\n" + std::string(300, 'b') + "\n";
    inputfrom(text.data(), text.size());
    EXPECT_EQ(next(), std::string(255, 'a'));
    EXPECT_EQ(next(), "\n");
    EXPECT_EQ(next(), std::string(255, 'b'));
    EXPECT_EQ(next(), std::string(45, 'b') + "\n");
    EXPECT_EQ(next(), "<end>");
}

TEST(Input, PeekLooksAheadWithoutTaking) {
    static const std::string text = "e2e4\nping 7\nquit\n";
    inputfrom(text.data(), text.size());
    char line[linesize];
    ASSERT_TRUE(peekline(2, line));
    EXPECT_STREQ(line, "quit\n");
    EXPECT_FALSE(peekline(3, line));
    ASSERT_TRUE(takeline(line));
    EXPECT_STREQ(line, "e2e4\n");
    ASSERT_TRUE(peekline(0, line));
    EXPECT_STREQ(line, "ping 7\n");
    EXPECT_EQ(next(), "ping 7\n");
    EXPECT_EQ(next(), "quit\n");
    EXPECT_FALSE(takeline(line));
}

TEST(Input, EmptyInputHasEndedAtOnce) {
    inputfrom("", 0);
    EXPECT_TRUE(inputended());
    EXPECT_EQ(next(), "<end>");
}

} // namespace
