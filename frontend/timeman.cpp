#include "frontend/timeman.h"

#include <algorithm>

namespace tchess {

namespace {
int64_t atleast1(int64_t v) {
    return v < 1 ? 1 : v;
}
} // namespace

timeplan clockplan(int64_t left, int64_t increment, int32_t movestogo, int64_t overhead) {
    const int64_t usable = atleast1(left - std::max<int64_t>(overhead, 0));
    const int64_t inc = std::max<int64_t>(increment, 0);
    const int64_t moves = movestogo > 0 ? std::min(movestogo, maxmovestogo) : suddendeathmoves;

    // An even share of what is left, plus most of the increment that comes
    // back after the move; never half the clock on one move.
    int64_t target = usable / moves + inc * 3 / 4;
    target = std::min(target, usable / 2);
    // An iteration costs a few times the one before it: stopping the
    // deepening at half the target spends about the target on average,
    // and the hard limit leaves room for the iteration under way.
    int64_t hard = std::min(target * 3, usable * 3 / 4);
    hard = atleast1(hard);
    const int64_t soft = std::min(atleast1(target / 2), hard);
    return {soft, hard};
}

timeplan movetimeplan(int64_t movetime, int64_t overhead) {
    const int64_t hard = atleast1(movetime - std::max<int64_t>(overhead, 0));
    return {hard, hard};
}

timeplan tighter(const timeplan& a, const timeplan& b) {
    return {std::min(a.softms, b.softms), std::min(a.hardms, b.hardms)};
}

} // namespace tchess
