// Books the tests write themselves: entries built from coordinate text,
// put in the file form (every number highest byte first), and the moves
// of a game played by their text.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "boardcheck.h"
#include "book/key.h"
#include "movegen/movegen.h"
#include "movetext.h"

namespace tchess::testing {

// The format's move field of "e2e4" or "e7e8q": to file, to row, from
// file, from row, three bits each from the lowest, then the promotion
// piece (knight 1 to queen 4).
inline uint16_t bookcodeof(const std::string& text) {
    const int from = (text[0] - 'a') | (text[1] - '1') << 3;
    const int to = (text[2] - 'a') | (text[3] - '1') << 3;
    int promotion = 0;
    if (text.size() > 4) promotion = static_cast<int>(std::string(" nbrq").find(text[4]));
    return static_cast<uint16_t>(to | from << 6 | promotion << 12);
}

struct rawentry {
    uint64_t key;
    uint16_t move;
    uint16_t weight;
    uint32_t learn = 0;
};

inline void putbig(std::string& out, uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; i--) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline std::string bookbytes(const std::vector<rawentry>& entries) {
    std::string out;
    for (const rawentry& e : entries) {
        putbig(out, e.key, 8);
        putbig(out, e.move, 2);
        putbig(out, e.weight, 2);
        putbig(out, e.learn, 4);
    }
    return out;
}

// A path of this process's own in the test's scratch folder, so that runs
// side by side never share a file.
inline std::string scratchpath(const std::string& name) {
    return ::testing::TempDir() + "tchess-book-" + std::to_string(getpid()) + "-" + name;
}

// A file written for one test and removed when it goes out of scope.
struct scratchfile {
    std::string path;
    scratchfile(const std::string& name, const std::string& bytes) : path(scratchpath(name)) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    scratchfile(const scratchfile&) = delete;
    scratchfile& operator=(const scratchfile&) = delete;
    ~scratchfile() { std::remove(path.c_str()); }
    const char* c_str() const { return path.c_str(); }
};

} // namespace tchess::testing
