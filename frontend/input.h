// The one reader of standard input. Lines come whole and in order, each
// one line however long: a reader's buffer takes what fits of a longer
// one, which then has no newline (wholeline tells), and never its rest;
// what arrives while the engine thinks waits in a fixed buffer, so that the
// search can look at it cheaply and the next reader takes it in turn.
// Looking ahead goes through the waiting lines once each, so a poll costs
// the same however many lines wait.
#pragma once

#include <cstddef>

namespace tchess {

constexpr int linesize = 256;
// The most a reader takes whole, the newline and the terminator counted
// (a UCI game of thousands of moves); of a longer line only the beginning
// is kept.
constexpr size_t longestline = 1 << 17;

// The next line, newline kept (and added to a last line that came without
// one); blocks until one is there. false at the end of input once every
// waiting line has been taken. Interrupts are retried. `size` is the room
// at `line`: a line that does not fit is cut there.
bool readline(char* line, size_t size = linesize);

// The line a reader was given is all of it, not the beginning of a longer
// one.
bool wholeline(const char* line);

// Never blocks: true when a line, or the end of input, is waiting.
bool inputwaiting();

// Never blocks: the next waiting line (the next readline's), not taken;
// false when none is waiting.
bool peekline(char* line, size_t size = linesize);

// Never blocks: takes the next waiting line, as readline would.
bool takeline(char* line, size_t size = linesize);

// Never blocks: the first waiting line not yet looked at since the last
// lookfromstart, not taken, and its place among the waiting lines (0 is
// the next readline's). false once every waiting line has been looked at;
// lines that arrive later are looked at by the next call. Taking lines
// from the front keeps the place of those looked at behind them.
bool lookahead(char* line, int& index, size_t size = linesize);

// The next lookahead begins again at the next line to be read.
void lookfromstart();

// The line the last lookahead gave has been carried out out of turn: no
// reader will get it, and the lines around it keep their order. Call it
// before anything else takes a line. (A dropped line is marked by a NUL
// in its first byte, so a line that comes with one, which holds no text
// for any reader, is passed over too.)
void droplooked();

// The input has ended (no more bytes will come), lines may still wait.
bool inputended();

// A person types the input at a terminal (never so for a text given to
// inputfrom).
bool inputterminal();

// Read from this text instead of standard input: its end is the end of
// input. The text must outlive the reading. For tests, fuzzing and builds
// without a standard input.
void inputfrom(const char* text, size_t size);

// The first word of a line; false when it has none.
bool firstword(const char* line, char* word);

// The number a "%d" conversion would read at the start of `text`; false
// when there is none. Values beyond the int range are clamped.
bool scanint(const char* text, int& out);

} // namespace tchess
