#include "frontend/timeman.h"

#include <algorithm>

namespace tchess {

namespace {
int64_t atleast1(int64_t v) {
    return v < 1 ? 1 : v;
}

// About 35 years in milliseconds: no clock is longer, and below it every
// sum and product here stays far inside the 64-bit range, whatever
// numbers the front end sent.
constexpr int64_t longest = int64_t{1} << 40;
int64_t bounded(int64_t v) {
    return std::clamp<int64_t>(v, -longest, longest);
}
} // namespace

timeplan clockplan(int64_t left, int64_t increment, int32_t movestogo, int64_t overhead) {
    const int64_t reserve = std::clamp<int64_t>(overhead, 0, longest);
    const int64_t usable = atleast1(bounded(left) - reserve);
    const int64_t inc = std::clamp<int64_t>(increment, 0, longest);

    // Without a control: a share of the clock and most of the increment,
    // which comes back after the move. With one: an even share of the
    // clock and the increments to come, over one move more than are left
    // (the last move before the control must not take all that remains).
    int64_t target;
    if (movestogo > 0) {
        const int64_t moves = std::min(movestogo, maxmovestogo);
        target = (usable + inc * (moves - 1)) / (moves + 1);
    } else {
        target = usable / suddendeathmoves + inc * 3 / 4;
    }
    target = std::min(target, usable / 2);
    // Never the whole clock, on the last move before a control least of
    // all: a quarter stays for the moves after it.
    const int64_t hard = atleast1(std::min(target * hardtargets, usable * 3 / 4));
    const int64_t soft = std::min(atleast1(target), hard);
    return {soft, hard};
}

timeplan evenshareplan(int64_t left, int64_t increment, int32_t movestogo, int64_t overhead) {
    const int64_t reserve = std::clamp<int64_t>(overhead, 0, longest);
    const int64_t usable = atleast1(bounded(left) - reserve);
    const int64_t inc = std::clamp<int64_t>(increment, 0, longest);
    const int64_t moves = movestogo > 0 ? std::min(movestogo, maxmovestogo) : evensharemoves;
    // Never half the clock on one move; the iteration under way has room
    // up to three shares.
    const int64_t target = std::min((usable + inc * (moves - 1)) / moves, usable / 2);
    const int64_t hard = atleast1(std::min(target * 3, usable * 3 / 4));
    const int64_t soft = std::min(atleast1(target / 2), hard);
    return {soft, hard};
}

timeplan movetimeplan(int64_t movetime, int64_t overhead) {
    // The front end's delay is paid once, on this move alone; a short move
    // time keeps a share of itself instead, so that it is still spent
    // searching.
    const int64_t t = bounded(movetime);
    const int64_t reserve = std::clamp<int64_t>(overhead, 0, longest);
    const int64_t margin = std::min(reserve, std::max<int64_t>(t / 10, 0));
    const int64_t hard = atleast1(t - margin);
    return {hard, hard};
}

bool worthdeepening(int64_t elapsed, int64_t lastms, int64_t beforems, int64_t hardms) {
    lastms = std::clamp<int64_t>(lastms, 0, longest);
    int64_t growth = beforems > 0 ? lastms / beforems : 4;
    growth = std::clamp<int64_t>(growth, 2, 8);
    return bounded(elapsed) + lastms * growth <= hardms;
}

timeplan tighter(const timeplan& a, const timeplan& b) {
    return {std::min(a.softms, b.softms), std::min(a.hardms, b.hardms)};
}

} // namespace tchess
