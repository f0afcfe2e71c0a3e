// The program's one stream of random numbers: the C library's rand() as
// Debian's C library computes it (an additive feedback generator over 31
// words, seeded through the minimal standard generator), drawn inline. The
// same seed gives the same numbers as srand and rand, so the keys and the
// search's random term are what they always were, without a library call
// at every evaluation.
#pragma once

#include <cstdint>

namespace tchess {

struct randomstate {
    uint32_t words[31];
    int32_t front; // the word that takes the sum
    int32_t rear;  // the word added to it
};
extern randomstate randomstream;

// srand(seed).
void seedrandom(unsigned seed);

// rand(): from 0 to 2^31 - 1.
inline int32_t nextrandom() {
    randomstate& r = randomstream;
    const uint32_t v = r.words[r.front] += r.words[r.rear];
    r.front = r.front == 30 ? 0 : r.front + 1;
    r.rear = r.rear == 30 ? 0 : r.rear + 1;
    return static_cast<int32_t>(v >> 1);
}

} // namespace tchess
