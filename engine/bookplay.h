// The opening book as the engine plays it. Which file: --book=FILE or
// --book=none on the command line, UCI's BookFile, xboard's option; with
// none of them Debian's book (debianbook) when it is installed, none
// otherwise. Whether to use it: UCI's OwnBook, xboard's option (on by
// default). Only the strong style plays from it; the classic style never
// does. The file is read when first needed (a run that never asks for a
// book move never reads it), or at once when the user names it, so that a
// bad name is told at once. A file that cannot be used is told once, in
// a sentence, and play goes on without a book.
#pragma once

#include <cstdint>
#include <string>

#include "book/choose.h"

namespace tchess {

extern const char* const debianbook;

// --book=FILE or --book=none among the options (read up to the first
// argument that does not begin with "-"). A file that cannot be used is
// reported on standard error; the program goes on without a book.
void commandlinebook(int argc, char** argv);

// The book file from now on ("" or "none": no book), opened at once.
// false, with the reason in `error`, when it cannot be used: then no book.
bool choosebook(const char* path, std::string& error);
// The file chosen ("" for none), whether or not it could be opened.
const std::string& bookfile();

// Whether the strong style plays from the book (OwnBook).
extern bool ownbook;

// The book's moves for `side` in the position on the board, when the
// strong style plays with a book on; 0 otherwise. A file that fails now
// to open leaves its reason in `problem`, once.
int bookchoices(int side, booklist& list, std::string& problem);

// A move drawn by weight from those; false when there is none.
bool drawbookmove(const booklist& list, bookchoice& chosen);

// The draws follow this seed from now on (UCI's Seed); 0: the clock's.
void seedbook(uint64_t seed);

// Back to the start-up state: no file read, the default chosen, OwnBook on.
void resetbook();

} // namespace tchess
