// The option tables people read say what the engine's table declares:
// every option the table has, and no other, with its kind, its default and
// its range, in docs/protocols.md's UCI table and in the manual.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "engine/options.h"

namespace tchess::testing {
namespace {

std::string readfile(const char* path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const char* kindname(optionkind k) {
    switch (k) {
    case optionkind::check: return "check";
    case optionkind::spin: return "spin";
    case optionkind::combo: return "combo";
    case optionkind::button: return "button";
    case optionkind::string: return "string";
    }
    return "";
}

struct documented {
    std::string type, initial;
};

// The rows of docs/protocols.md's table: | `Name` | type | default | meaning |.
std::map<std::string, documented> protocolstable() {
    std::map<std::string, documented> rows;
    std::istringstream in(readfile(TCHESS_PROTOCOLS));
    const std::regex row(R"(^\| `([^`]+)` \|\s*([^|]*?)\s*\|\s*([^|]*?)\s*\|)");
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| Option | Type | Default |", 0) == 0) inside = true;
        else if (inside && line.empty()) break;
        std::smatch m;
        if (inside && std::regex_search(line, m, row)) {
            rows[m[1]] = {m[2], m[3]};
        }
    }
    return rows;
}

// The manual's entries between "Its options, set with" and the next
// section: each ".TP" followed by ".B Name", with its text.
std::map<std::string, std::string> manualentries() {
    const std::string man = readfile(TCHESS_MANUAL);
    const size_t from = man.find("Its options, set with");
    EXPECT_NE(from, std::string::npos);
    const size_t to = man.find("\n.SS", from);
    std::istringstream in(man.substr(from, to - from));
    std::map<std::string, std::string> entries;
    std::string line, name;
    bool named = false;
    while (std::getline(in, line)) {
        if (line == ".TP") {
            named = true;
            continue;
        }
        if (named && line.rfind(".B ", 0) == 0) {
            name = line.substr(3);
            entries[name];
        } else if (!name.empty()) {
            entries[name] += line + "\n";
        }
        named = false;
    }
    return entries;
}

// The defaults as a UCI front end is told them: Strong plays there.
engine& ucidefaults() {
    engine& e = theengine();
    e.modestyle(playstyle::strong);
    return e;
}

TEST(OptionTables, DocsProtocolsListsEveryOptionAsDeclared) {
    const std::map<std::string, documented> rows = protocolstable();
    ASSERT_FALSE(rows.empty()) << "no option table found in " << TCHESS_PROTOCOLS;
    engine& e = ucidefaults();
    const playstyle kept = e.style();
    size_t declared = 0;
    for (const option* o = optionsbegin(); o != optionsend(); o++, declared++) {
        SCOPED_TRACE(o->name);
        const auto row = rows.find(o->name);
        ASSERT_NE(row, rows.end()) << "not in the table of " << TCHESS_PROTOCOLS;
        const documented& d = row->second;
        EXPECT_EQ(d.type.substr(0, d.type.find(' ')), kindname(o->kind));
        if (o->kind == optionkind::combo) {
            for (const char* const* c = o->choices; *c; c++)
                EXPECT_NE(d.type.find(std::string("`") + *c + "`"), std::string::npos) << *c;
        }
        // A range of numbers is stated as declared; one that depends on the
        // machine is said in words.
        const std::regex range(R"(spin (\d+) to (\d+))");
        std::smatch m;
        if (std::regex_search(d.type, m, range)) {
            EXPECT_EQ(std::stoll(m[1]), o->lowest(e));
            EXPECT_EQ(std::stoll(m[2]), o->highest(e));
        }
        // A default written as one word is the declared one; BookFile's
        // depends on the machine and is said in words.
        const std::string initial = o->initial(e);
        if (d.initial.find(' ') == std::string::npos) {
            EXPECT_EQ(d.initial, initial);
        }
    }
    EXPECT_EQ(rows.size(), declared) << "the table documents an option the engine does not have";
    e.choosestyle(kept);
}

TEST(OptionTables, TheManualListsEveryOptionWithItsRange) {
    const std::map<std::string, std::string> entries = manualentries();
    ASSERT_FALSE(entries.empty()) << "no options found in " << TCHESS_MANUAL;
    const engine& e = ucidefaults();
    const std::map<std::string, documented> rows = protocolstable();
    size_t declared = 0;
    for (const option* o = optionsbegin(); o != optionsend(); o++, declared++) {
        SCOPED_TRACE(o->name);
        const auto entry = entries.find(o->name);
        ASSERT_NE(entry, entries.end()) << "not in the manual's options";
        // The manual states the range wherever docs/protocols.md gives it
        // in numbers.
        const auto row = rows.find(o->name);
        if (row != rows.end() && std::regex_search(row->second.type, std::regex(R"(spin \d+ to \d+)"))) {
            const std::string range =
                std::to_string(o->lowest(e)) + " to " + std::to_string(o->highest(e));
            EXPECT_NE(entry->second.find(range), std::string::npos) << range;
        }
    }
    EXPECT_EQ(entries.size(), declared) << "the manual lists an option the engine does not have";
}

} // namespace
} // namespace tchess::testing
