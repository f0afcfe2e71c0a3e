#include "frontend/input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tchess {

namespace {

// Room for many lines typed or sent during one search; when it is full the
// reader stops taking bytes until lines are read, and the sender waits.
constexpr size_t bufsize = 1 << 16;
char buf[bufsize];
size_t head = 0, tail = 0; // waiting bytes are buf[head, tail)
bool ended = false;

const char* memtext = nullptr;
size_t memsize = 0, memat = 0;
bool frommemory = false;

void compact() {
    if (head == 0) return;
    std::memmove(buf, buf + head, tail - head);
    tail -= head;
    head = 0;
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
            return;
        }
        if (n < 0 && errno == EINTR) continue;
        ended = true; // end of input, or an input that cannot be read
        return;
    }
}

// Length of the index-th waiting line from `from`, 0 when it is not all
// there yet; a piece of 255 characters counts as a line.
size_t linelength(size_t from) {
    const size_t room = tail - from;
    const size_t limit = room < linesize - 1 ? room : linesize - 1;
    const void* nl = std::memchr(buf + from, '\n', limit);
    if (nl) return static_cast<size_t>(static_cast<const char*>(nl) - (buf + from)) + 1;
    if (limit == linesize - 1) return limit;
    return ended ? room : 0; // the last line may lack its newline
}

bool locate(int index, size_t& at, size_t& length) {
    at = head;
    for (int i = 0;; i++) {
        if (at == tail) return false;
        length = linelength(at);
        if (length == 0) return false;
        if (i == index) return true;
        at += length;
    }
}

void copyout(size_t at, size_t length, char* line) {
    std::memcpy(line, buf + at, length);
    line[length] = '\0';
}

} // namespace

bool readline(char* line) {
    for (;;) {
        if (takeline(line)) return true;
        if (ended) return false;
        fill(true);
    }
}

bool inputwaiting() {
    size_t at, length;
    if (locate(0, at, length)) return true;
    fill(false);
    return ended || locate(0, at, length);
}

bool peekline(int index, char* line) {
    size_t at, length;
    if (!locate(index, at, length)) {
        fill(false);
        if (!locate(index, at, length)) return false;
    }
    copyout(at, length, line);
    return true;
}

bool takeline(char* line) {
    size_t at, length;
    if (!locate(0, at, length)) {
        fill(false);
        if (!locate(0, at, length)) return false;
    }
    copyout(at, length, line);
    head = at + length;
    return true;
}

bool inputended() {
    if (!ended) fill(false);
    return ended;
}

void inputfrom(const char* text, size_t size) {
    memtext = text;
    memsize = size;
    memat = 0;
    frommemory = true;
    head = tail = 0;
    ended = size == 0;
}

} // namespace tchess
