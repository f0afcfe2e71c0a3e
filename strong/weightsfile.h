// Reading a weight table back from its source text, as tchess-tune writes
// it (strong/weighttable.h), so that a tool can play one table against
// another without a second build. Every pair is read in the order of
// weightfields; anything else in the file is skipped.
#pragma once

#include "strong/weights.h"

namespace tchess::strong {

// False, with `out` untouched, unless the file holds exactly one value for
// every weight.
bool readweights(const char* path, evalweights& out);

} // namespace tchess::strong
