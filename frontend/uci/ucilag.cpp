#include "frontend/uci/ucilag.h"

#include "position/position.h"

namespace tchess {

namespace {

int64_t measuredlag = 0;
bool clockrunning = false; // this search is on the front end's clock
uciclock::time_point clockstart;
bool havelast = false;
int lastside = none;
int64_t lastleft = 0, lastinc = 0, lastspent = 0;
int64_t thisleft = 0, thisinc = 0;

constexpr int64_t maxlag = 1000; // more is another clock, not a delay

// About 35 years in milliseconds: a clock or increment beyond it tells of
// no delay, and below it the sum here stays inside the 64-bit range.
constexpr int64_t longestclock = int64_t{1} << 40;

bool clocklike(int64_t ms) {
    return ms >= -longestclock && ms <= longestclock;
}

void noteclock(int side, int64_t left) {
    if (!havelast || lastside != side) return;
    if (!clocklike(lastleft) || !clocklike(lastinc) || !clocklike(left) || !clocklike(lastspent))
        return;
    const int64_t lag = lastleft + lastinc - left - lastspent;
    if (lag < 0 || lag > maxlag) return;
    measuredlag = lag > measuredlag ? lag : (3 * measuredlag + lag) / 4;
}

} // namespace

void clockgo(int side, int64_t left, int64_t inc, bool running, uciclock::time_point start) {
    noteclock(side, left);
    thisleft = left;
    thisinc = inc;
    clockrunning = running;
    clockstart = start;
}

void clockoff() {
    clockrunning = false;
}

void clockon() {
    clockrunning = true;
    clockstart = uciclock::now();
}

void clockmoved(int side) {
    if (clockrunning) {
        lastspent =
            std::chrono::duration_cast<std::chrono::milliseconds>(uciclock::now() - clockstart)
                .count();
        lastleft = thisleft;
        lastinc = thisinc;
        lastside = side;
        havelast = true;
    } else {
        havelast = false;
    }
    clockrunning = false;
}

int64_t clockreserve(int64_t overhead) {
    return overhead > measuredlag ? overhead : measuredlag;
}

void forgetclock() {
    havelast = false;
    measuredlag = 0;
}

} // namespace tchess
