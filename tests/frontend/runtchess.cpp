#include "runtchess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#ifndef TCHESS_BINARY
#error "TCHESS_BINARY must name the tchess executable"
#endif

namespace tchess::testing {

namespace {

using clock = std::chrono::steady_clock;

std::string readproc(pid_t pid, const char* name) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/" + name);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Asleep in a read of its standard input: the program sleeps nowhere else
// once its output is drained, but the system call is checked where known.
bool waitingforinput(pid_t pid) {
    const std::string stat = readproc(pid, "stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'S')
        return false;
#if defined(__x86_64__)
    const std::string call = readproc(pid, "syscall");
    if (!call.empty() && call != "running\n") return call.rfind("0 0x0 ", 0) == 0;
#endif
    return true;
}

// SIGINT still waiting to be handled (an ignored signal is never pending).
bool interruptpending(pid_t pid) {
    std::istringstream status(readproc(pid, "status"));
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) {
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            if (mask & (1ull << (SIGINT - 1))) return true;
        }
    }
    return false;
}

void nonblocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

std::vector<std::string> pieces(const std::string& script, bool bylines) {
    std::vector<std::string> out;
    if (!bylines) {
        if (!script.empty()) out.push_back(script);
        return out;
    }
    size_t start = 0;
    while (start < script.size()) {
        size_t end = script.find('\n', start);
        end = end == std::string::npos ? script.size() : end + 1;
        out.push_back(script.substr(start, end - start));
        start = end;
    }
    return out;
}

} // namespace

std::string teststyle() {
    const char* s = std::getenv("TCHESS_STYLE");
    return s && *s ? s : "classic";
}

bool strongrun() {
    return teststyle() == "strong";
}

::testing::AssertionResult endedcleanly(const runresult& r) {
    if (r.timedout) return ::testing::AssertionFailure() << "killed after the timeout";
    if (!r.exited) return ::testing::AssertionFailure() << "killed by signal " << r.signal;
    if (r.status != 0) return ::testing::AssertionFailure() << "exit status " << r.status;
    if (!r.err.empty()) return ::testing::AssertionFailure() << "standard error: " << r.err;
    return ::testing::AssertionSuccess();
}

runresult runtchess(const std::vector<std::string>& args, const std::string& script,
                    const runoptions& options) {
    // A program that ends before reading all its script must not take the
    // test down with it.
    std::signal(SIGPIPE, SIG_IGN);
    runresult r;
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) return r;

    std::vector<std::string> argstore = {TCHESS_BINARY};
    if (options.choosestyle) argstore.push_back("--style=" + teststyle());
    if (!options.book.empty()) argstore.push_back("--book=" + options.book);
    argstore.insert(argstore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argstore) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        std::signal(SIGPIPE, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        sigset_t all;
        sigemptyset(&all);
        sigprocmask(SIG_SETMASK, &all, nullptr);
        if (options.memorylimitmb > 0) {
            const rlim_t bytes = static_cast<rlim_t>(options.memorylimitmb) << 20;
            const rlimit limit = {bytes, bytes};
            setrlimit(RLIMIT_AS, &limit);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    int tochild = in[1];
    nonblocking(tochild);
    nonblocking(out[0]);
    nonblocking(err[0]);

    const auto script_pieces = pieces(script, options.interrupt || options.pause > 0);
    const auto pausetime = std::chrono::milliseconds(static_cast<long>(options.pause * 1000));
    auto nextwrite = clock::now() + pausetime;
    size_t piece = 0, offset = 0;
    enum { towrite, waiting, interrupted } stage = options.interrupt ? waiting : towrite;
    const auto deadline =
        clock::now() + std::chrono::milliseconds(static_cast<long>(options.timeout * 1000));

    int idlechecks = 0; // polls in a row that found it waiting for input
    bool writing = false;
    const auto before = [&]() -> pollfd {
        if (tochild >= 0 && piece == script_pieces.size() && !options.closeearly)
            idlechecks = waitingforinput(pid) ? idlechecks + 1 : 0;
        // Two looks apart, so that a read the last write is about to wake
        // does not pass for waiting.
        if (tochild >= 0 &&
            ((piece == script_pieces.size() && (options.closeearly || idlechecks >= 2)) ||
             r.timedout)) {
            close(tochild);
            tochild = -1;
        }
        if (tochild >= 0 && stage == waiting && waitingforinput(pid)) {
            kill(pid, SIGINT);
            r.interrupts++;
            stage = interrupted;
        } else if (tochild >= 0 && stage == interrupted && !interruptpending(pid) &&
                   waitingforinput(pid)) {
            stage = towrite;
        }
        writing = tochild >= 0 && stage == towrite && piece < script_pieces.size() &&
                  (options.pause <= 0 || clock::now() >= nextwrite);
        return {writing ? tochild : -1, POLLOUT, 0};
    };
    const auto after = [&]() {
        if (!writing) return;
        const std::string& p = script_pieces[piece];
        const ssize_t w = write(tochild, p.data() + offset, p.size() - offset);
        if (w > 0)
            offset += static_cast<size_t>(w);
        else if (w < 0 && errno == EPIPE)
            piece = script_pieces.size();
        if (piece < script_pieces.size() && offset == p.size()) {
            piece++;
            offset = 0;
            // No interrupt after the last line: the process may still
            // look blocked in the read that is about to return it.
            if (options.interrupt && piece < script_pieces.size()) stage = waiting;
            nextwrite = clock::now() + pausetime;
        }
    };
    pumpchild(pid, out[0], err[0], deadline, r, before, after);
    if (tochild >= 0) close(tochild);
    reapchild(pid, deadline, r);
    return r;
}

} // namespace tchess::testing
