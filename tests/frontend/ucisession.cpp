/*
 * Runs the program as a child process with a pipe to its input and another from its output, and
 * lets a test talk to it line by line. Output is collected only while a wait is running: bytes
 * gather in `pending`, whole lines move to `lines`, and `next` marks how far the waits have
 * looked. Lines are never removed, so a test can still go through the full transcript after a wait
 * has passed them.
 */
#include "ucisession.h"

#include "runtchess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

#ifndef TCHESS_BINARY
#error "TCHESS_BINARY must name the tchess executable"
#endif

namespace tchess::testing {

namespace {
using clock = std::chrono::steady_clock;
double secondssince(clock::time_point t) {
    return std::chrono::duration<double>(clock::now() - t).count();
}
} // namespace

ucisession::ucisession(bool choosestyle, const std::string& book) {
    std::vector<std::string> args;
    if (choosestyle) args.push_back("--style=" + teststyle());
    if (!book.empty()) args.push_back("--book=" + book);
    start(args);
    send("uci");
    started = !waitfor([](const std::string& l) { return l == "uciok"; }, 30).empty();
}

ucisession::ucisession(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--book=none"};
    all.insert(all.end(), args.begin(), args.end());
    start(all);
    // This says only that the fork worked. A binary that could not be run shows up later, as exit
    // status 127.
    started = pid > 0;
}

void ucisession::start(const std::vector<std::string>& options) {
    std::vector<std::string> args = {TCHESS_BINARY};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, which must not change before execv.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Writing to a program that has ended then fails with an error, which send handles, instead of
    // killing the test process.
    std::signal(SIGPIPE, SIG_IGN);
    int tochild[2], fromchild[2];
    // The child keeps only the copies made by dup2, as the originals close on exec. If it held the
    // write end of its own input, closing `in` would never give it the end of input.
    if (pipe2(tochild, O_CLOEXEC) || pipe2(fromchild, O_CLOEXEC)) return;
    pid = fork();
    if (pid == 0) {
        dup2(tochild[0], 0);
        dup2(fromchild[1], 1);
        // An ignored signal stays ignored across exec, so the default is restored for the program.
        std::signal(SIGPIPE, SIG_DFL);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(tochild[0]);
    // While the parent held this end open, read would never report the end of the output.
    close(fromchild[1]);
    in = tochild[1];
    out = fromchild[0];
    fcntl(out, F_SETFL, fcntl(out, F_GETFL) | O_NONBLOCK);
}

ucisession::~ucisession() {
    // Once the exit has been collected, the pid may belong to another process and must not be
    // signalled.
    if (pid > 0 && !ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (in >= 0) close(in);
    if (out >= 0) close(out);
}

void ucisession::send(const std::string& line) {
    if (in < 0) return;
    const std::string text = line + "\n";
    size_t done = 0;
    // A write may take only part of the text, so the loop goes on from where it stopped.
    while (done < text.size()) {
        const ssize_t n = write(in, text.data() + done, text.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR)
            return;
    }
}

// False means that no more output can come; true covers a wait in which nothing arrived. An
// unfinished line stays in `pending` until its newline is read.
bool ucisession::readmore(double seconds) {
    pollfd p = {out, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return true;
    char buffer[4096];
    const ssize_t n = read(out, buffer, sizeof buffer);
    if (n == 0) return false;
    if (n < 0) return errno == EAGAIN || errno == EINTR;
    pending.append(buffer, static_cast<size_t>(n));
    size_t nl;
    while ((nl = pending.find('\n')) != std::string::npos) {
        lines.push_back(pending.substr(0, nl));
        pending.erase(0, nl + 1);
    }
    return true;
}

std::string ucisession::waitfor(const std::function<bool(const std::string&)>& wanted,
                                double timeout) {
    const clock::time_point start = clock::now();
    for (;;) {
        // Lines already read are looked at before the clock, so one that has arrived is found even
        // at the timeout. The match is stepped over too, and the next wait starts behind it.
        for (; next < lines.size(); next++)
            if (wanted(lines[next])) return lines[next++];
        if (secondssince(start) > timeout) return "";
        if (!readmore(0.05) && next == lines.size()) return "";
    }
}

std::string ucisession::waitforprefix(const std::string& prefix, double timeout) {
    return waitfor([&](const std::string& l) { return l.rfind(prefix, 0) == 0; }, timeout);
}

bool ucisession::ready(double timeout) {
    send("isready");
    return waitfor([](const std::string& l) { return l == "readyok"; }, timeout) == "readyok";
}

std::vector<std::string> ucisession::since(size_t from) const {
    return std::vector<std::string>(lines.begin() + static_cast<long>(from), lines.end());
}

int ucisession::waitexit(double timeout) {
    if (ended) return status;
    const clock::time_point start = clock::now();
    int st = 0;
    while (waitpid(pid, &st, WNOHANG) != pid) {
        if (secondssince(start) > timeout) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            ended = true;
            return status = -1;
        }
        // Reading on while waiting keeps the pipe from filling up, which would block the program
        // in a write and keep it from exiting.
        readmore(0.01);
    }
    // What it wrote last is still in the pipe, closed at its exit.
    for (int i = 0; i < 1000 && readmore(0.01);) i++;
    ended = true;
    // An end by a signal has no exit status and counts as -1.
    return status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

int ucisession::finish(double timeout) {
    if (in >= 0) {
        close(in);
        in = -1;
    }
    return waitexit(timeout);
}

} // namespace tchess::testing
