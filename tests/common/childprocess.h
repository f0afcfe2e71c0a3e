// A program the tests start with fork and drive over its pipes: what it
// writes on its standard output and error, and how it ends, with a
// deadline that turns a hang into a failure rather than a stalled suite.
#pragma once

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

namespace tchess::testing {

struct childrun {
    std::string out;
    std::string err;
    bool exited = false; // ended by exit or return from main
    int status = -1;     // its exit status, when it exited
    int signal = 0;      // the signal that killed it, otherwise
    bool timedout = false;
};

// Everything waiting on the non-blocking `fd` is appended (when `into` is
// given); false once it is closed.
inline bool drain(int fd, std::string* into) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            if (into) into->append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            return false;
        } else {
            // A terminal whose other side has gone reads as EIO.
            return errno == EAGAIN || errno == EINTR;
        }
    }
}

// Killed once the deadline has passed, and marked so.
inline void killlate(pid_t pid, std::chrono::steady_clock::time_point deadline, childrun& r) {
    if (!r.timedout && std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        r.timedout = true;
    }
}

// Reads the child's standard output and error (non-blocking descriptors,
// closed here at the end) into `r` until it has closed both. Each turn
// `before()` gives one more descriptor to wait on with its events (to
// write to the program, to empty its terminal), or one with fd -1; then
// the turn waits a few milliseconds, reads, and calls `after()`.
template <class Before, class After>
void pumpchild(pid_t pid, int out, int err, std::chrono::steady_clock::time_point deadline,
               childrun& r, Before before, After after) {
    bool outopen = true, erropen = true;
    while (outopen || erropen) {
        killlate(pid, deadline, r);
        pollfd fds[3];
        nfds_t n = 0;
        if (outopen) fds[n++] = {out, POLLIN, 0};
        if (erropen) fds[n++] = {err, POLLIN, 0};
        const pollfd extra = before();
        if (extra.fd >= 0) fds[n++] = extra;
        poll(fds, n, 5);
        if (outopen) outopen = drain(out, &r.out);
        if (erropen) erropen = drain(err, &r.err);
        after();
    }
    close(out);
    close(err);
}

// Waits for the child's end, killing it past the deadline, and records how
// it ended.
inline void reapchild(pid_t pid, std::chrono::steady_clock::time_point deadline, childrun& r) {
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        killlate(pid, deadline, r);
        usleep(1000);
    }
    r.exited = WIFEXITED(status);
    if (r.exited) r.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
}

// Everything a shell command writes on its standard output; its status as
// pclose gives it in `status` (-1 when it could not be started).
inline std::string commandoutput(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        if (status) *status = -1;
        return out;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    const int ended = pclose(p);
    if (status) *status = ended;
    return out;
}

} // namespace tchess::testing
