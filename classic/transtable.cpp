#include "classic/transtable.h"

#include <ctime>

#include "position/random.h"

namespace tchess {

transentry transtable[transsize];
int64_t transhits;
int64_t transadds;

namespace {
bool seedfixed = false;
unsigned fixedseed = 0;
bool cleardue = false;

void cleartable() {
    for (transentry& e : transtable) {
        e.depth = -100;
        e.bound = transcleared;
    }
    cleardue = false;
}
} // namespace

void fixseed(unsigned seed) {
    seedfixed = true;
    fixedseed = seed;
}

void clockseed() {
    seedfixed = false;
}

void initkeys() {
    seedrandom(seedfixed ? fixedseed : static_cast<unsigned>(std::time(nullptr)));
    filltranstindex();
}

void inittranstable() {
    cleartable();
    initkeys();
}

void inittranstablelater() {
    cleartranstablelater();
    initkeys();
}

void cleartranstablelater() {
    cleardue = true;
}

void transtableready() {
    if (cleardue) cleartable();
}

} // namespace tchess
