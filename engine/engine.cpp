#include "engine/engine.h"

#include <cctype>
#include <cstring>

#include "classic/search.h"
#include "classic/squaretable.h"
#include "classic/transtable.h"
#include "engine/bookplay.h"
#include "engine/options.h"
#include "strong/play.h"
#include "strong/threads.h"
#include "strong/tt.h"

namespace tchess {

bool readstyle(const char* text, size_t length, playstyle& out) {
    if (sameletters(text, length, "strong")) {
        out = playstyle::strong;
        return true;
    }
    if (sameletters(text, length, "classic")) {
        out = playstyle::classic;
        return true;
    }
    return false;
}

const char* stylename(playstyle s) {
    return s == playstyle::strong ? "Strong" : "Classic";
}

engine::engine() : askedmb(strong::defaulthashmb) {}

engine& theengine() {
    static engine e;
    return e;
}

void engine::reset(const searchlimits& l, const reporter& hooks, const rootmovelist* only) {
    freshlimits();
    limits = l;
    reporting = hooks;
    transhits = transadds = 0;
    searchmoves.count = only ? only->count : 0;
    for (int i = 0; i < searchmoves.count; i++) searchmoves.moves[i] = only->moves[i];
}

int engine::go(int side, const searchlimits& l, const reporter& hooks, const rootmovelist* only) {
    // A search inside another's hook (none today) gets the outer one's
    // hooks back when it ends.
    const reporter outer = reporting;
    reset(l, hooks, only);
    const int value = chosen == playstyle::strong
                          ? strongbestmove(side, strongplay{set.multipv, set.level})
                          : findbestmove(side);
    searchmoves.count = 0;
    reporting = outer;
    return value;
}

int64_t engine::tablehits() const {
    return transhits;
}

int64_t engine::tableadds() const {
    return transadds;
}

void engine::clearcounts() {
    nodes = transhits = transadds = 0;
}

void engine::stop() {
    stopsearch = 1;
}

void engine::ponderhit(int64_t softms, int64_t hardms) {
    if (softms > 0) limits.softms = softms;
    if (hardms > 0) limits.hardms = hardms;
}

searchlimits& engine::running() {
    return limits;
}

int engine::position(const char* fen, const char** error) {
    const int side = loadfen(fen, error);
    if (side == 0) return 0;
    // The loader starts the phase afresh, so Classic's base tables must be
    // the opening's again: a later phase's doubled queen values would be
    // doubled once more when the phase comes round again.
    initsquaretable();
    return side;
}

void engine::newgame() {
    inittranstablelater();
    strongnewgame();
}

void engine::clearhash() {
    strongnewgame();
    cleartranstablelater();
}

void engine::seed(int64_t n) {
    if (n == 0)
        clockseed();
    else
        fixseed(static_cast<unsigned>(n));
    seedbook(static_cast<uint64_t>(n));
    seedlevel(static_cast<unsigned>(n));
}

// The table as last asked, if the strong style plays. Until the first
// search or sizing none is held, and the default needs no sizing yet.
sizing engine::applyhash() {
    if (chosen != playstyle::strong) return sizing::done;
    const int held = strong::hashsizemb();
    if (held == askedmb || (held == 0 && askedmb == strong::defaulthashmb)) return sizing::done;
    return strong::sethashsize(askedmb) ? sizing::done : sizing::nomemory;
}

sizing engine::choosestyle(playstyle s) {
    chosen = s;
    return applyhash();
}

void engine::modestyle(playstyle s) {
    if (!fromcommandline) chosen = s;
}

void engine::commandlinestyle(playstyle s) {
    chosen = s;
    fromcommandline = true;
}

sizing engine::askhashsize(int64_t mb) {
    if (mb < 1 || mb > strong::maxhashmb) return sizing::outofrange;
    const int kept = askedmb;
    askedmb = static_cast<int>(mb);
    const sizing result = applyhash();
    // What is held is what counts from now on.
    if (result == sizing::nomemory) askedmb = kept;
    return result;
}

int engine::keptmb() const {
    const int held = strong::hashsizemb();
    if (held > 0) return held;
    return chosen == playstyle::strong ? strong::defaulthashmb : askedmb;
}

int engine::maxhashmb() const {
    return strong::maxhashmb;
}

int engine::hashfull() const {
    return strong::hashfull();
}

int engine::threads() const {
    return strong::threadcount();
}

int engine::maxthreads() const {
    return strong::maxthreads();
}

bool engine::setthreads(int n) {
    return strong::setthreads(n);
}

} // namespace tchess
