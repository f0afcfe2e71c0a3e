// The words of a UCI command line. A token is a run of non-blank
// characters pointing into the line, which must outlive it; nothing here
// copies or allocates. Numbers are decimal with an optional sign and are
// clamped to the 64-bit range; a word that is not all digits is no number.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tchess {

struct token {
    const char* at = nullptr;
    size_t len = 0;
};

bool space(char c);

// Skips blanks from p and takes the next word; false at the end of the line.
bool nexttoken(const char*& p, token& t);

// The word is exactly `word`, case and all.
bool is(const token& t, const char* word);

// The n characters at a are `b`, letter case aside (option names).
bool sameword(const char* a, size_t n, const char* b);

bool number(const token& t, int64_t& out);

// The first known command word of the line, with p left after it; unknown
// words before it are skipped, as the protocol asks.
bool findcommand(const char*& p, token& command);

// "info string TEXT".
void infostring(const char* text);

// "info string unknown command W" for the line's first word, if it has one.
void unknowncommand(const char* line);

} // namespace tchess
