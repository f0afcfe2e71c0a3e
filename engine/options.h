// The engine's options, declared once: each row names the option, its
// kind, its default, its range or choices, and the handler that sets it.
// UCI's `option` lines and `setoption`, xboard's `feature option=` list and
// `option NAME=VALUE`, and the console's commands that set an option
// (style, memory, cores, level) all read this table; each protocol keeps
// only its own wording of a refusal.
//
// Adding an option is one row in options.cpp (and the value's field in
// engine::settings when the searches read it), plus its line in the
// manual's and docs/protocols.md's option tables, which a test compares
// with this table. For example, a check option read by the strong search:
//
//     {"UCI_ShowWDL", optionkind::check, nullptr, true, 0,
//      [](const engine& e) { return shown(e.options().showwdl); }, nullptr, 0, nullptr,
//      [](engine& e, const optionvalue& v) { e.options().showwdl = v.on; return fine(); }},
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tchess {

class engine;

enum class optionkind { check, spin, combo, button, string };

// A value as the protocol read it: `on` for a check, `number` for a spin,
// `text` for a combo (one of its choices, as the table spells it) or a
// string, and in every case the value as it was written.
struct optionvalue {
    bool on = false;
    int64_t number = 0;
    std::string text;
};

// What a handler's setting came to: done (perhaps with a note for the
// front end to show), memory the table could not have, or refused for the
// reason given.
struct optionoutcome {
    enum { done, nomemory, refused } code = done;
    std::string why; // a sentence, no full stop; empty: nothing to say
};

struct option {
    const char* name;
    optionkind kind;
    const char* unit;   // a spin's unit, named in its refusal ("MB"), or nullptr
    bool namesvalue;    // the refusal quotes the value refused
    int xboard;         // place in xboard's feature list from 1; 0: not offered there
    // The default as declared (for some, the engine's state: the style in
    // use, the table asked for, the threads running, the book chosen).
    std::string (*initial)(const engine&);
    // A spin's range.
    int64_t (*lowest)(const engine&);
    int64_t (*highest)(const engine&);
    // A combo's choices, in UCI's order.
    const char* const* choices;
    optionoutcome (*set)(engine&, const optionvalue&);
};

// Every option, in the order UCI declares them.
const option* optionsbegin();
const option* optionsend();

// Whether the n letters at a spell b, in any letter case.
bool sameletters(const char* a, size_t n, const char* b);

// The option of this exact name, or nullptr.
const option* findoption(const char* name, size_t length);

// The combo choice `text` names, in any letter case, as the table spells it;
// nullptr when it names none.
const char* choicenamed(const option& o, const char* text, size_t length);

} // namespace tchess
