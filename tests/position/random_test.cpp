// The program's generator against the C library it stands in for: the
// same seed must give the same numbers as srand and rand, or every key and
// every search would change.
#include <gtest/gtest.h>

#include <cstdlib>

#include "position/random.h"

namespace tchess {
namespace {

TEST(Random, SameStreamAsTheCLibrary) {
    // 0 is taken as 1 by both; the largest seeds start from a negative word.
    const unsigned seeds[] = {0,     1,           2,           3,           31,
                              12345, 1766400000u, 2147483647u, 2147483648u, 4294967295u};
    for (unsigned seed : seeds) {
        std::srand(seed);
        seedrandom(seed);
        for (int i = 0; i < 2000; i++) {
            const int want = std::rand();
            ASSERT_EQ(nextrandom(), want) << "seed " << seed << " draw " << i;
        }
    }
}

TEST(Random, ReseedingStartsTheStreamAgain) {
    seedrandom(7);
    const int first = nextrandom(), second = nextrandom();
    seedrandom(7);
    EXPECT_EQ(nextrandom(), first);
    EXPECT_EQ(nextrandom(), second);
    EXPECT_NE(first, second);
}

} // namespace
} // namespace tchess
