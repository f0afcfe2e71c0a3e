#include "book/book.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace tchess {

namespace {

std::unique_ptr<bookentry[]> entries;
size_t count = 0;
std::string openpath;

uint64_t bigendian(const unsigned char* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; i++) v = v << 8 | p[i];
    return v;
}

// Decodes n entries from their file form. `from` may be the memory of
// `to` itself: each entry is copied out before it is written back.
void decode(const unsigned char* from, bookentry* to, size_t n) {
    for (size_t i = 0; i < n; i++) {
        unsigned char raw[bookentrybytes];
        std::memcpy(raw, from + i * bookentrybytes, bookentrybytes);
        to[i].key = bigendian(raw, 8);
        to[i].move = static_cast<uint16_t>(bigendian(raw + 8, 2));
        to[i].weight = static_cast<uint16_t>(bigendian(raw + 10, 2));
        to[i].learn = static_cast<uint32_t>(bigendian(raw + 12, 4));
    }
}

bool refuse(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

// The checks a size allows before anything is read.
bool sizeok(size_t size, const std::string& what, std::string& error) {
    if (size == 0) return refuse(error, what + " is empty");
    if (size % bookentrybytes != 0)
        return refuse(error, what + " is " + std::to_string(size) +
                                 " bytes long, not a whole number of 16-byte book entries");
    if (size > maxbookbytes)
        return refuse(error, what + " is " + std::to_string(size) +
                                 " bytes long, larger than any opening book");
    return true;
}

// Takes decoded entries as the open book when their keys ascend, as the
// binary search needs; equal keys may stand in any order.
bool adopt(std::unique_ptr<bookentry[]> decoded, size_t n, const std::string& what,
           std::string& error) {
    for (size_t i = 1; i < n; i++)
        if (decoded[i].key < decoded[i - 1].key)
            return refuse(error, what + " is not a Polyglot book: its entries are not in key " +
                                     "order (entry " + std::to_string(i + 1) +
                                     " has a lower key than the one before it)");
    entries = std::move(decoded);
    count = n;
    return true;
}

} // namespace

void closebook() {
    entries.reset();
    count = 0;
    openpath.clear();
}

bool loadbook(const unsigned char* data, size_t size, std::string& error) {
    closebook();
    const std::string what = "the book";
    if (!sizeok(size, what, error)) return false;
    const size_t n = size / bookentrybytes;
    std::unique_ptr<bookentry[]> decoded(new (std::nothrow) bookentry[n]);
    if (!decoded) return refuse(error, "not enough memory for the book");
    decode(data, decoded.get(), n);
    return adopt(std::move(decoded), n, what, error);
}

bool openbook(const char* path, std::string& error) {
    closebook();
    if (!path || !*path) return refuse(error, "no book file named");
    const std::string what = std::string("book file '") + path + "'";
    // Asked before opening: opening a pipe or a terminal would wait for a
    // writer that may never come.
    struct stat info;
    if (stat(path, &info) != 0)
        return refuse(error, "cannot open " + what + ": " + std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return refuse(error, what + " is not a regular file");
    const size_t size = static_cast<size_t>(info.st_size);
    if (!sizeok(size, what, error)) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file) return refuse(error, "cannot open " + what + ": " + std::strerror(errno));

    // Read straight into the entries and decoded in place: one copy of
    // the book in memory, even while it is read.
    const size_t n = size / bookentrybytes;
    std::unique_ptr<bookentry[]> decoded(new (std::nothrow) bookentry[n]);
    if (!decoded) return refuse(error, "not enough memory for " + what);
    unsigned char* bytes = reinterpret_cast<unsigned char*>(decoded.get());
    static_assert(sizeof(bookentry) == bookentrybytes);
    if (std::fread(bytes, 1, size, file.get()) != size || std::fgetc(file.get()) != EOF)
        return refuse(error, "cannot read " + what + ": it changed or failed while being read");
    decode(bytes, decoded.get(), n);
    if (!adopt(std::move(decoded), n, what, error)) return false;
    openpath = path;
    return true;
}

bool bookisopen() {
    return count > 0;
}

size_t booksize() {
    return count;
}

const std::string& bookpath() {
    return openpath;
}

std::span<const bookentry> bookfind(uint64_t key) {
    const bookentry* first = entries.get();
    const bookentry* last = first + count;
    auto below = [](const bookentry& e, uint64_t k) { return e.key < k; };
    auto above = [](uint64_t k, const bookentry& e) { return k < e.key; };
    const bookentry* lo = std::lower_bound(first, last, key, below);
    const bookentry* hi = std::upper_bound(lo, last, key, above);
    return {lo, static_cast<size_t>(hi - lo)};
}

} // namespace tchess
