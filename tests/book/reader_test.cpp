// The book file reader: entries decoded highest byte first, every entry of
// a key found in the order of the file, and every kind of damaged file
// refused with a sentence naming what is wrong, leaving no book open.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "book/book.h"
#include "bookfile.h"

namespace tchess::testing {
namespace {

constexpr uint64_t top = std::numeric_limits<uint64_t>::max();

const std::vector<rawentry> sample = {
    {1, 0x0001, 10},   {1, 0x0002, 20}, {5, 0x0003, 30},
    {5, 0x0004, 40},   {5, 0x0005, 50}, {0x8000000000000000ULL, 6, 60},
    {top, 0x0007, 70},
};

std::vector<uint16_t> movesof(uint64_t key) {
    std::vector<uint16_t> out;
    for (const bookentry& e : bookfind(key)) out.push_back(e.move);
    return out;
}

TEST(BookReader, FindsEveryEntryOfAKeyInFileOrder) {
    std::string error;
    const scratchfile path("sample.bin", bookbytes(sample));
    ASSERT_TRUE(openbook(path.c_str(), error)) << error;
    EXPECT_TRUE(bookisopen());
    EXPECT_EQ(booksize(), sample.size());
    EXPECT_EQ(bookpath(), path.path);
    const struct {
        uint64_t key;
        std::vector<uint16_t> moves;
    } cases[] = {
        {0, {}},
        {1, {1, 2}},
        {2, {}},
        {5, {3, 4, 5}},
        {6, {}},
        {0x8000000000000000ULL, {6}},
        {0x7FFFFFFFFFFFFFFFULL, {}},
        {top - 1, {}},
        {top, {7}},
    };
    for (const auto& c : cases) EXPECT_EQ(movesof(c.key), c.moves) << c.key;
    closebook();
}

// Every field highest byte first, whatever the machine's own order.
TEST(BookReader, DecodesHighestByteFirst) {
    const std::string bytes = "\x01\x23\x45\x67\x89\xAB\xCD\xEF"
                              "\xFE\xDC\xBA\x98\x76\x54\x32\x10";
    std::string error;
    ASSERT_TRUE(loadbook(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), error))
        << error;
    const auto found = bookfind(0x0123456789ABCDEFULL);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].move, 0xFEDC);
    EXPECT_EQ(found[0].weight, 0xBA98);
    EXPECT_EQ(found[0].learn, 0x76543210u);
    EXPECT_EQ(bookpath(), "");
    closebook();
}

// Entries of one key may stand in any order; only the keys must ascend.
TEST(BookReader, EqualKeysInAnyOrder) {
    std::string error;
    const std::string bytes = bookbytes({{3, 9, 1}, {3, 2, 5}, {3, 7, 0}, {4, 1, 1}});
    ASSERT_TRUE(loadbook(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), error))
        << error;
    EXPECT_EQ(movesof(3), (std::vector<uint16_t>{9, 2, 7}));
    closebook();
}

TEST(BookReader, CloseAndReopen) {
    std::string error;
    const scratchfile first("first.bin", bookbytes({{11, 1, 1}}));
    const scratchfile second("second.bin", bookbytes({{22, 2, 2}}));
    ASSERT_TRUE(openbook(first.c_str(), error)) << error;
    EXPECT_EQ(movesof(11).size(), 1u);
    ASSERT_TRUE(openbook(second.c_str(), error)) << error;
    EXPECT_TRUE(movesof(11).empty()) << "the first book is still read";
    EXPECT_EQ(movesof(22).size(), 1u);
    closebook();
    EXPECT_FALSE(bookisopen());
    EXPECT_EQ(booksize(), 0u);
    EXPECT_TRUE(movesof(22).empty());
    EXPECT_EQ(bookpath(), "");
}

// A damaged file is refused whole, with a reason, and a book open before
// is closed: play goes on with no book rather than with the wrong one.
TEST(BookReader, DamagedFilesAreRefused) {
    const scratchfile good("good.bin", bookbytes(sample));
    const std::string entries = bookbytes(sample);
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty.bin", "", "is empty"},
        {"one-byte.bin", "x", "1 bytes long, not a whole number of 16-byte book entries"},
        {"short.bin", entries.substr(0, 15), "15 bytes long, not a whole number"},
        {"long.bin", entries.substr(0, 17), "17 bytes long, not a whole number"},
        {"cut.bin", entries.substr(0, entries.size() - 1), "not a whole number"},
        {"unsorted.bin", bookbytes({{1, 1, 1}, {9, 1, 1}, {5, 1, 1}}),
         "not in key order (entry 3 has a lower key"},
        {"reversed.bin", bookbytes({{top, 1, 1}, {0, 1, 1}}), "entry 2 has a lower key"},
        {"text.bin", "this is not a book, it is text\n!", "not in key order"},
    };
    for (const auto& c : cases) {
        std::string error;
        ASSERT_TRUE(openbook(good.c_str(), error)) << error;
        const scratchfile path(c.name, c.bytes);
        EXPECT_FALSE(openbook(path.c_str(), error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(path.path), std::string::npos) << c.name << ": " << error;
        EXPECT_FALSE(bookisopen()) << c.name;
        EXPECT_TRUE(movesof(5).empty()) << c.name;

        // The same bytes from memory.
        ASSERT_TRUE(openbook(good.c_str(), error)) << error;
        const auto* data = reinterpret_cast<const unsigned char*>(c.bytes.data());
        EXPECT_FALSE(loadbook(data, c.bytes.size(), error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_FALSE(bookisopen()) << c.name;
    }
}

TEST(BookReader, PathsThatAreNoBook) {
    const std::string missing = scratchpath("no-such-book.bin");
    std::filesystem::remove(missing);
    const std::string folder = scratchpath("a-folder.bin");
    std::filesystem::create_directories(folder);
    // Opening a pipe with no writer would never return.
    const std::string pipe = scratchpath("a-pipe.bin");
    std::filesystem::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {missing.c_str(), "No such file or directory"},
        {folder.c_str(), "is not a regular file"},
        {pipe.c_str(), "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {"", "no book file named"},
        {nullptr, "no book file named"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(openbook(c.path, error)) << (c.path ? c.path : "(null)");
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_FALSE(bookisopen());
    }
    std::filesystem::remove(folder);
    std::filesystem::remove(pipe);
}

// Refused by its size alone: the file is sparse and never read.
TEST(BookReader, TooLargeForABook) {
    const scratchfile path("huge.bin", "");
    std::filesystem::resize_file(path.path, maxbookbytes + bookentrybytes);
    std::string error;
    EXPECT_FALSE(openbook(path.c_str(), error));
    EXPECT_NE(error.find("larger than any opening book"), std::string::npos) << error;
}

} // namespace
} // namespace tchess::testing
