#include "frontend/input.h"

#include <cstdio>

#include <cstdint>

#include <climits>

#include <cctype>

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tchess {

namespace {

// Room for many lines typed or sent during one search (thousands of UCI
// "position" lines of a long game); when it is full the reader stops
// taking bytes until lines are read, and the sender waits, so a command
// behind a full buffer is heard only once the search has ended.
constexpr size_t bufsize = 1 << 20;
char buf[bufsize];
size_t head = 0, tail = 0; // waiting bytes are buf[head, tail)
bool ended = false;
// Where the line still coming begins (tail when the last byte was a newline).
size_t partial = 0;
// A line no reader takes whole keeps only its beginning and a NUL (so that
// no reader finds its newline), however long it is: the rest is passed over
// as it comes, and a search's backlog of such lines fills no buffer.
constexpr size_t keptofalong = 1024;
bool passingover = false;

// Looking ahead: the next line to look at, how many waiting lines are
// before it, and the line looked at last (for droplooked).
size_t look = 0;
int lookcount = 0;
size_t lookedat = 0;
bool looked = false;

const char* memtext = nullptr;
size_t memsize = 0, memat = 0;
bool frommemory = false;

void compact() {
    if (head == 0) return;
    std::memmove(buf, buf + head, tail - head);
    tail -= head;
    look -= head;
    partial -= head;
    if (looked) lookedat -= head;
    head = 0;
}

// The bytes from `from` on have just come: the rest of a long line passed
// over, and each line that has grown too long cut to its beginning.
void arrived(size_t from) {
    if (passingover) {
        const void* nl = std::memchr(buf + from, '\n', tail - from);
        if (!nl) {
            tail = from;
            return;
        }
        const size_t after = static_cast<size_t>(static_cast<const char*>(nl) - buf) + 1;
        std::memmove(buf + from, buf + after, tail - after);
        tail -= after - from;
        passingover = false;
    }
    for (size_t at = from;;) {
        const char* nl = static_cast<const char*>(std::memchr(buf + at, '\n', tail - at));
        const size_t end = nl ? static_cast<size_t>(nl - buf) : tail; // the text's end
        if (end - partial >= longestline) {
            const size_t cut = partial + keptofalong;
            buf[cut] = '\0';
            buf[cut + 1] = '\n';
            const size_t rest = nl ? tail - (end + 1) : 0;
            if (nl) std::memmove(buf + cut + 2, nl + 1, rest);
            tail = cut + 2 + rest;
            partial = at = cut + 2;
            passingover = nl == nullptr;
            if (!nl) return;
            continue;
        }
        if (!nl) return;
        partial = at = end + 1;
    }
}

// Moves what can be had into the buffer; waits for it only when `block`.
void fill(bool block) {
    if (ended) return;
    compact();
    if (tail == bufsize) return;
    if (frommemory) {
        size_t n = memsize - memat;
        if (n > bufsize - tail) n = bufsize - tail;
        std::memcpy(buf + tail, memtext + memat, n);
        memat += n;
        tail += n;
        arrived(tail - n);
        if (memat == memsize) ended = true;
        return;
    }
    if (!block) {
        pollfd p = {0, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return;
    }
    for (;;) {
        const ssize_t n = read(0, buf + tail, bufsize - tail);
        if (n > 0) {
            tail += static_cast<size_t>(n);
            arrived(tail - static_cast<size_t>(n));
            return;
        }
        if (n < 0 && errno == EINTR) continue;
        ended = true; // end of input, or an input that cannot be read
        return;
    }
}

// Length of the waiting line at `from`, 0 when it is not all there yet.
size_t linelength(size_t from) {
    if (from == tail) return 0;
    const size_t room = tail - from;
    const void* nl = std::memchr(buf + from, '\n', room);
    if (nl) return static_cast<size_t>(static_cast<const char*>(nl) - (buf + from)) + 1;
    return ended ? room : 0; // the last line may lack its newline
}

// The line at the front is gone: the look-ahead keeps its place.
void advancehead(size_t length) {
    const bool waslooked = look > head;
    head += length;
    if (waslooked) {
        lookcount--;
    } else {
        look = head;
        lookcount = 0;
    }
    looked = false;
}

// Length of the next line a reader gets, passing over dropped ones; 0 when
// none is all there.
size_t frontline() {
    for (;;) {
        const size_t length = linelength(head);
        if (length == 0 || buf[head] != '\0') return length;
        advancehead(length);
    }
}

// The whole line, its newline added when the input ended without one, or
// what fits of a longer one, with no newline.
void copyout(size_t at, size_t length, char* line, size_t size) {
    const bool newline = buf[at + length - 1] == '\n';
    const size_t whole = length + (newline ? 0 : 1);
    if (whole < size) {
        std::memcpy(line, buf + at, length);
        if (!newline) line[length] = '\n';
        line[whole] = '\0';
        return;
    }
    std::memcpy(line, buf + at, size - 1);
    line[size - 1] = '\0';
}

} // namespace

bool readline(char* line, size_t size) {
    for (;;) {
        if (takeline(line, size)) return true;
        if (ended) return false;
        fill(true);
    }
}

bool inputwaiting() {
    if (frontline() > 0) return true;
    fill(false);
    return ended || frontline() > 0;
}

bool peekline(char* line, size_t size) {
    size_t length = frontline();
    if (length == 0) {
        fill(false);
        length = frontline();
        if (length == 0) return false;
    }
    copyout(head, length, line, size);
    return true;
}

bool takeline(char* line, size_t size) {
    if (!peekline(line, size)) return false;
    advancehead(frontline());
    return true;
}

bool lookahead(char* line, int& index, size_t size) {
    bool filled = false;
    for (;;) {
        const size_t length = linelength(look);
        if (length == 0) {
            if (filled) return false;
            fill(false); // the bytes that came since, once a call
            filled = true;
            continue;
        }
        const size_t at = look;
        look += length;
        lookcount++;
        if (buf[at] == '\0') continue; // dropped: nobody's line
        copyout(at, length, line, size);
        index = lookcount - 1;
        lookedat = at;
        looked = true;
        return true;
    }
}

void lookfromstart() {
    look = head;
    lookcount = 0;
    looked = false;
}

void droplooked() {
    if (!looked) return;
    looked = false;
    // An empty line is nothing to any reader, and its one byte is the
    // newline that ends it: marking it would join it to the next line.
    if (buf[lookedat] != '\n') buf[lookedat] = '\0';
}

bool wholeline(const char* line) {
    const size_t n = std::strlen(line);
    return n > 0 && line[n - 1] == '\n';
}

bool inputended() {
    if (!ended) fill(false);
    return ended;
}

bool inputterminal() {
    static const bool terminal = isatty(0) == 1; // asked once: the polls are many
    return !frommemory && terminal;
}

void inputfrom(const char* text, size_t size) {
    memtext = text;
    memsize = size;
    memat = 0;
    frommemory = true;
    head = tail = 0;
    look = 0;
    lookcount = 0;
    looked = false;
    ended = size == 0;
    partial = 0;
    passingover = false;
}

bool firstword(const char* line, char* word) {
    return std::sscanf(line, "%255s", word) == 1;
}

bool scanint(const char* text, int& out) {
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) p++;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    int64_t n = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        if (n <= INT_MAX) n = n * 10 + (*p - '0');
        p++;
    }
    if (negative) n = -n;
    out = static_cast<int>(n > INT_MAX ? INT_MAX : (n < INT_MIN ? INT_MIN : n));
    return true;
}

} // namespace tchess
