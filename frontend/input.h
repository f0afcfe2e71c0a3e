// The one reader of standard input. Lines come whole and in order, at most
// 255 characters each (a longer line comes in pieces, as fgets gives it);
// what arrives while the engine thinks waits in a fixed buffer, so that the
// search can look at it cheaply and the next reader takes it in turn.
#pragma once

#include <cstddef>

namespace tchess {

constexpr int linesize = 256;

// The next line, newline kept; blocks until one is there. false at the end
// of input once every waiting line has been taken. Interrupts are retried.
bool readline(char* line);

// Never blocks: true when a line, or the end of input, is waiting.
bool inputwaiting();

// Never blocks: the index-th waiting line (0 is the next readline's), not
// taken; false when fewer are waiting.
bool peekline(int index, char* line);

// Never blocks: takes the next waiting line, as readline would.
bool takeline(char* line);

// The input has ended (no more bytes will come), lines may still wait.
bool inputended();

// Read from this text instead of standard input: its end is the end of
// input. The text must outlive the reading. For tests, fuzzing and builds
// without a standard input.
void inputfrom(const char* text, size_t size);

} // namespace tchess
