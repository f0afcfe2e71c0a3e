#include "frontend/uci/ucitext.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/options.h"
#include "frontend/input.h"

namespace tchess {

namespace {

constexpr const char* commands[] = {"uci",      "debug",      "isready",  "setoption",
                                    "register", "ucinewgame", "position", "go",
                                    "stop",     "ponderhit",  "quit"};

} // namespace

bool space(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool nexttoken(const char*& p, token& t) {
    while (*p && space(*p)) p++;
    if (!*p) return false;
    t.at = p;
    while (*p && !space(*p)) p++;
    t.len = static_cast<size_t>(p - t.at);
    return true;
}

bool is(const token& t, const char* word) {
    return std::strlen(word) == t.len && std::strncmp(t.at, word, t.len) == 0;
}

bool sameword(const char* a, size_t n, const char* b) {
    return sameletters(a, n, b);
}

bool number(const token& t, int64_t& out) {
    size_t i = 0;
    bool negative = false;
    if (i < t.len && (t.at[i] == '+' || t.at[i] == '-')) negative = t.at[i++] == '-';
    if (i == t.len) return false;
    int64_t n = 0;
    for (; i < t.len; i++) {
        if (t.at[i] < '0' || t.at[i] > '9') return false;
        if (n < INT64_MAX / 10 - 10) n = n * 10 + (t.at[i] - '0');
    }
    out = negative ? -n : n;
    return true;
}

bool findcommand(const char*& p, token& command) {
    token t;
    while (nexttoken(p, t))
        for (const char* c : commands)
            if (is(t, c)) {
                command = t;
                return true;
            }
    return false;
}

void infostring(const char* text) {
    std::printf("info string %s\n", text);
}

void unknowncommand(const char* line) {
    token t;
    if (!nexttoken(line, t)) return;
    // A line of the whole-line size names only its start.
    char text[linesize + 32];
    std::snprintf(text, sizeof text, "unknown command %.*s",
                  static_cast<int>(t.len < linesize ? t.len : linesize), t.at);
    infostring(text);
}

} // namespace tchess
