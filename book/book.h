// An opening book in the Polyglot format: 16-byte entries (key, move,
// weight, learn; every number highest byte first) in ascending key order.
// openbook reads the whole file into memory once; nothing reads the file
// after that, and a lookup allocates nothing. A file that is missing, not
// a regular file, empty, not a whole number of entries, larger than
// maxbookbytes or not in key order is refused as a whole: the call returns
// false with a sentence for the user in `error`, and no book is open
// afterwards (a book opened before is closed), so play goes on without
// one. Nothing here can crash on the contents of a file. The book is one
// global, like the board: open, read and close it from one thread.
//
// The moves of a position, decoded against its legal moves, and the choice
// among them: book/choose.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tchess {

struct bookentry {
    uint64_t key;
    uint16_t move; // the format's bit fields, decoded in book/choose.h
    uint16_t weight;
    uint32_t learn;
};

constexpr size_t bookentrybytes = 16;
// A gigabyte: far beyond any real book, well short of what a mistaken
// path to a disk image would ask of the memory.
constexpr size_t maxbookbytes = size_t{1} << 30;

// Opens the book at `path`, closing any book open before.
bool openbook(const char* path, std::string& error);
// The same from the bytes of a book already in memory (copied).
bool loadbook(const unsigned char* data, size_t size, std::string& error);
void closebook();

bool bookisopen();
// Entries of the open book, 0 when none is open.
size_t booksize();
// The path given to the last successful openbook, "" for a book loaded
// from memory or none.
const std::string& bookpath();

// Every entry with this key, in the order of the file; empty when the
// book has none or no book is open. Valid until the book is closed.
std::span<const bookentry> bookfind(uint64_t key);

} // namespace tchess
