// Debian's book for GNU Chess (gnuchess-book), when it is installed: the
// start position's moves and weights as that book holds them, and walks
// through the book by its own moves, every entry met naming a legal move.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "book/book.h"
#include "book/choose.h"
#include "book/key.h"
#include "bookfile.h"
#include "testutil.h"

namespace tchess::testing {
namespace {

const char* debianbook = "/usr/share/games/gnuchess/book.bin";

class GnuchessBook : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        if (!openbook(debianbook, error))
            GTEST_SKIP() << "Debian's gnuchess-book is not installed (" << error << ")";
    }
    void TearDown() override { closebook(); }
};

TEST_F(GnuchessBook, StartPosition) {
    freshgame();
    booklist list;
    bookmoves(white, list);
    std::string seen;
    for (int i = 0; i < list.count; i++) {
        seen += (i ? " " : "");
        seen += movename(list.choices[i].m) + " " + std::to_string(list.choices[i].weight);
    }
    EXPECT_EQ(seen, "e2e4 12135 d2d4 11257 g1f3 3745 c2c4 3294 g2g3 243 b2b3 38 f2f4 35 "
                    "b1c3 16 b2b4 16 e2e3 7 d2d3 5 g2g4 4 a2a3 2");
    EXPECT_EQ(list.ignored, 0);
    EXPECT_EQ(bookfind(bookkey(white)).size(), 13u);
}

// From the start, book move after book move drawn by weight until the book
// has none: the key of every position on the way must find that position's
// own moves, so no entry may name an illegal move.
TEST_F(GnuchessBook, WalksThroughTheBook) {
    int positions = 0, entries = 0, deepest = 0;
    for (uint64_t seed = 1; seed <= 200; seed++) {
        freshgame();
        uint64_t state = seed;
        int side = white, ply = 0;
        for (;; ply++, side = opponent[side]) {
            booklist list;
            if (bookmoves(side, list) == 0) break;
            positions++;
            entries += list.count;
            ASSERT_EQ(list.ignored, 0) << "seed " << seed << " ply " << ply;
            move m;
            if (!bookmove(side, bookrandom(state), m)) break;
            playmove(side, m);
        }
        if (ply > deepest) deepest = ply;
    }
    EXPECT_GT(deepest, 10);
    std::printf("%d positions of the book met on 200 walks, %d moves, the longest walk %d plies\n",
                positions, entries, deepest);
}

} // namespace
} // namespace tchess::testing
