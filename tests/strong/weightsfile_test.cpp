// The weight table's source text reads back as the table built in, so a
// tool can play one written table against another; a file that lacks a
// value, or has one too many, is refused and changes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "strong/weightsfile.h"
#include "strong/weighttable.h"

namespace tchess::testing {
namespace {

using strong::evalweights;

std::string source() {
    std::ifstream in(TCHESS_WEIGHTTABLE);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(WeightsFile, TheSourceReadsBackAsTheBuiltInTable) {
    evalweights read{};
    ASSERT_TRUE(strong::readweights(TCHESS_WEIGHTTABLE, read));
    const strong::score* a = strong::weightarray(read);
    const strong::score* b = strong::weightarray(strong::weighttable);
    for (int i = 0; i < strong::nweights; i++) {
        EXPECT_EQ(a[i].mg, b[i].mg) << "weight " << i;
        EXPECT_EQ(a[i].eg, b[i].eg) << "weight " << i;
    }
}

TEST(WeightsFile, AWrongCountIsRefused) {
    const std::string text = source();
    const size_t last = text.find("};");
    const size_t pair = text.rfind("{", text.rfind("},"));
    ASSERT_NE(pair, std::string::npos);
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a pair short", text.substr(0, pair) + text.substr(text.find("}", pair) + 2)},
        {"a value more", text.substr(0, last) + ", 7" + text.substr(last)},
        {"no table", "constexpr int x = 1;\n"},
    };
    for (const auto& c : cases) {
        const std::string path = ::testing::TempDir() + "tchess-" + std::to_string(getpid()) + "-weights.h";
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(c.text.c_str(), f);
        std::fclose(f);
        evalweights read = strong::weighttable;
        read.tempo = {12345, 54321};
        EXPECT_FALSE(strong::readweights(path.c_str(), read)) << c.what;
        EXPECT_EQ(read.tempo.mg, 12345) << c.what;
        std::remove(path.c_str());
    }
}

} // namespace
} // namespace tchess::testing
