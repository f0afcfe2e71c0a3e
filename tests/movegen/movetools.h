// Move lists as sets of coordinate text and their order, for the move
// generation tests.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "boardcheck.h"
#include "movegen/movegen.h"
#include "movetext.h"

namespace tchess::testing {

inline std::multiset<std::string> names(const movelist& ml) {
    std::multiset<std::string> out;
    for (int i = 0; i <= ml.last; i++) out.insert(movename(ml.moves[i]));
    return out;
}

inline std::multiset<std::string> names(const char* text) {
    std::istringstream in(text);
    std::multiset<std::string> out;
    for (std::string w; in >> w;) out.insert(w);
    return out;
}

// Victim type from the highest down, and within one victim type the higher
// history count first: worked out here, not by capcompare.
inline ::testing::AssertionResult inorder(const movelist& ml) {
    for (int i = 1; i <= ml.last; i++) {
        const move &a = ml.moves[i - 1], &b = ml.moves[i];
        if (a.captured < b.captured || (a.captured == b.captured && a.score < b.score))
            return ::testing::AssertionFailure()
                   << movename(a) << " (" << a.captured << "," << a.score << ") before "
                   << movename(b) << " (" << b.captured << "," << b.score << ") at " << i;
    }
    return ::testing::AssertionSuccess();
}

} // namespace tchess::testing
