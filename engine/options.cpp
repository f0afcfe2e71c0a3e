#include "engine/options.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/bookplay.h"
#include "engine/engine.h"
#include "strong/level.h"
#include "strong/nnue.h"
#include "strong/tt.h"

namespace tchess {

namespace {

constexpr int maxmultipv = 256;

std::string shown(bool on) {
    return on ? "true" : "false";
}

std::string shown(int64_t n) {
    return std::to_string(n);
}

optionoutcome fine(std::string note = {}) {
    return {optionoutcome::done, std::move(note)};
}

optionoutcome refused(std::string why) {
    return {optionoutcome::refused, std::move(why)};
}

std::string format(const char* pattern, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// A book the Classic style will not play from is told when it is set.
optionoutcome booknote() {
    if (ownbook && !bookfile().empty() && theengine().style() != playstyle::strong)
        return fine("the Classic style plays without a book: the Strong style uses it");
    return fine();
}

const char* const styles[] = {"Strong", "Classic", nullptr};

constexpr auto nolimit = [](const engine&) -> int64_t { return 0; };
constexpr auto noinitial = [](const engine&) { return std::string(); };

const option table[] = {
    {"Style", optionkind::combo, nullptr, true, 1,
     [](const engine& e) { return std::string(stylename(e.style())); }, nolimit, nolimit, styles,
     [](engine& e, const optionvalue& v) {
         playstyle s = playstyle::classic;
         readstyle(v.text.c_str(), v.text.size(), s);
         if (e.choosestyle(s) == sizing::nomemory)
             return optionoutcome{optionoutcome::nomemory,
                                  format("no memory for a %d MB table: it keeps %d MB",
                                         e.askedhashmb(), e.keptmb())};
         return fine();
     }},
    // Classic's table is fixed at 2,000,000 entries; Hash sizes Strong's.
    {"Hash", optionkind::spin, "MB", true, 0,
     [](const engine& e) { return shown(int64_t{e.askedhashmb()}); },
     [](const engine&) -> int64_t { return 1; },
     [](const engine& e) -> int64_t { return e.maxhashmb(); }, nullptr,
     [](engine& e, const optionvalue& v) {
         if (e.askhashsize(v.number) == sizing::nomemory)
             return optionoutcome{optionoutcome::nomemory,
                                  format("no memory for a %s MB table: it keeps %d MB",
                                         v.text.c_str(), e.keptmb())};
         return fine();
     }},
    // Only the strong style searches on more than one.
    {"Threads", optionkind::spin, nullptr, true, 0,
     [](const engine& e) { return shown(int64_t{e.threads()}); },
     [](const engine&) -> int64_t { return 1; },
     [](const engine& e) -> int64_t { return e.maxthreads(); }, nullptr,
     [](engine& e, const optionvalue& v) {
         if (!e.setthreads(static_cast<int>(v.number)))
             return refused(format("cannot start %d threads: searching on %d",
                                   static_cast<int>(v.number), e.threads()));
         return fine();
     }},
    {"Move Overhead", optionkind::spin, "ms", true, 0,
     [](const engine&) { return shown(engine::settings{}.moveoverhead); },
     [](const engine&) -> int64_t { return 0; }, [](const engine&) -> int64_t { return 5000; },
     nullptr,
     [](engine& e, const optionvalue& v) {
         e.options().moveoverhead = v.number;
         return fine();
     }},
    // The front end decides when to ponder; nothing to set here.
    {"Ponder", optionkind::check, nullptr, true, 0, [](const engine&) { return shown(false); },
     nolimit, nolimit, nullptr, [](engine&, const optionvalue&) { return fine(); }},
    {"MultiPV", optionkind::spin, nullptr, true, 0,
     [](const engine&) { return shown(int64_t{engine::settings{}.multipv}); },
     [](const engine&) -> int64_t { return 1; },
     [](const engine&) -> int64_t { return maxmultipv; }, nullptr,
     [](engine& e, const optionvalue& v) {
         e.options().multipv = static_cast<int>(v.number);
         return fine();
     }},
    {"UCI_LimitStrength", optionkind::check, nullptr, true, 4,
     [](const engine&) { return shown(playlevel{}.limited); }, nolimit, nolimit, nullptr,
     [](engine& e, const optionvalue& v) {
         e.level().limited = v.on;
         return fine();
     }},
    {"UCI_AnalyseMode", optionkind::check, nullptr, true, 0,
     [](const engine&) { return shown(engine::settings{}.analysing); }, nolimit, nolimit, nullptr,
     [](engine& e, const optionvalue& v) {
         e.options().analysing = v.on;
         return fine();
     }},
    {"UCI_Chess960", optionkind::check, nullptr, true, 0,
     [](const engine& e) { return shown(e.options().chess960); }, nolimit, nolimit, nullptr,
     [](engine& e, const optionvalue& v) {
         e.options().chess960 = v.on;
         if (v.on && e.style() != playstyle::strong)
             return fine("the Classic style plays standard chess: the Strong style plays Chess960");
         return fine();
     }},
    {"UCI_Elo", optionkind::spin, nullptr, true, 5,
     [](const engine&) { return shown(int64_t{playlevel{}.elo}); },
     [](const engine&) -> int64_t { return minelo; },
     [](const engine&) -> int64_t { return maxelo; }, nullptr,
     [](engine& e, const optionvalue& v) {
         e.level().elo = static_cast<int>(v.number);
         return fine();
     }},
    {"Clear Hash", optionkind::button, nullptr, true, 0, noinitial, nolimit, nolimit, nullptr,
     [](engine& e, const optionvalue&) {
         e.clearhash();
         return fine();
     }},
    {"Seed", optionkind::spin, nullptr, false, 0, [](const engine&) { return shown(int64_t{0}); },
     [](const engine&) -> int64_t { return 0; },
     [](const engine&) -> int64_t { return 2147483647; }, nullptr,
     [](engine& e, const optionvalue& v) {
         e.seed(v.number);
         return fine();
     }},
    {"OwnBook", optionkind::check, nullptr, true, 2,
     [](const engine&) { return shown(ownbook); }, nolimit, nolimit, nullptr,
     [](engine&, const optionvalue& v) {
         ownbook = v.on;
         return booknote();
     }},
    // A file that cannot be used is told at once, and so is a book the
    // Classic style will not play from.
    {"BookFile", optionkind::string, nullptr, true, 3, [](const engine&) { return bookfile(); },
     nolimit, nolimit, nullptr,
     [](engine&, const optionvalue& v) {
         std::string error;
         if (!choosebook(v.text.c_str(), error)) return refused(error + "; playing without a book");
         return booknote();
     }},
    // The Strong table's static values are the other evaluation's.
    {"UseNNUE", optionkind::check, nullptr, true, 0,
     [](const engine&) { return shown(strong::usenetwork); }, nolimit, nolimit, nullptr,
     [](engine&, const optionvalue& v) {
         if (v.on != strong::usenetwork) {
             strong::usenetwork = v.on;
             strong::clearhash();
         }
         return fine();
     }},
    // A file that cannot be read leaves the network in use.
    {"EvalFile", optionkind::string, nullptr, true, 0,
     [](const engine&) { return std::string("<builtin>"); }, nolimit, nolimit, nullptr,
     [](engine&, const optionvalue& v) {
         const char* error = nullptr;
         if (v.text.empty() || v.text == "<builtin>") {
             strong::nnue::usebuiltin();
         } else if (!strong::nnue::loadnetwork(v.text.c_str(), &error)) {
             return refused(format("EvalFile %s: %s; the network in use is kept", v.text.c_str(),
                                   error));
         }
         strong::clearhash();
         return fine();
     }},
};

} // namespace

bool sameletters(const char* a, size_t n, const char* b) {
    if (std::strlen(b) != n) return false;
    for (size_t i = 0; i < n; i++)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}


const option* optionsbegin() {
    return std::begin(table);
}

const option* optionsend() {
    return std::end(table);
}

const option* findoption(const char* name, size_t length) {
    for (const option& o : table)
        if (sameletters(name, length, o.name)) return &o;
    return nullptr;
}

const char* choicenamed(const option& o, const char* text, size_t length) {
    if (!o.choices) return nullptr;
    for (const char* const* c = o.choices; *c; c++)
        if (sameletters(text, length, *c)) return *c;
    return nullptr;
}

} // namespace tchess
