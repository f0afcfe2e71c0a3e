#include "terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>

#ifndef TCHESS_BINARY
#error "TCHESS_BINARY must name the tchess executable"
#endif

namespace tchess::testing {

namespace {

using clock = std::chrono::steady_clock;

} // namespace

runresult runatterminal(const std::vector<std::string>& args, const std::string& typed,
                        double timeout, double pause) {
    runresult r;
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) || unlockpt(master)) return r;
    const char* slavename = ptsname(master);
    int out[2], err[2];
    if (!slavename || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) return r;
    const std::string slavepath = slavename;

    // No book: the installed one would answer the tests' searches.
    std::vector<std::string> argstore = {TCHESS_BINARY, "--book=none"};
    argstore.insert(argstore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argstore) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        setsid(); // the terminal becomes this session's own
        const int slave = open(slavepath.c_str(), O_RDWR);
        if (slave < 0) _exit(126);
        termios t;
        if (tcgetattr(slave, &t) == 0) {
            t.c_lflag &= ~static_cast<tcflag_t>(ECHO); // what is typed stays off the output
            tcsetattr(slave, TCSANOW, &t);
        }
        dup2(slave, 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        if (slave > 2) close(slave);
        std::signal(SIGINT, SIG_DFL);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    fcntl(out[0], F_SETFL, fcntl(out[0], F_GETFL) | O_NONBLOCK);
    fcntl(err[0], F_SETFL, fcntl(err[0], F_GETFL) | O_NONBLOCK);

    const auto deadline =
        clock::now() + std::chrono::milliseconds(static_cast<long>(timeout * 1000));
    size_t written = 0;
    auto nextline = clock::now();
    const auto before = [&]() -> pollfd {
        if (written < typed.size() && clock::now() >= nextline) {
            // Up to the end of the next line when pausing, else all of it.
            size_t end = typed.size();
            if (pause > 0) {
                const size_t nl = typed.find('\n', written);
                if (nl != std::string::npos) end = nl + 1;
            }
            const ssize_t w = write(master, typed.data() + written, end - written);
            if (w > 0) written += static_cast<size_t>(w);
            if (pause > 0 && written == end)
                nextline =
                    clock::now() + std::chrono::milliseconds(static_cast<long>(pause * 1000));
        }
        return {master, POLLIN, 0};
    };
    // What the program writes to its terminal is read and dropped, so that
    // the terminal never fills.
    pumpchild(pid, out[0], err[0], deadline, r, before, [&] { drain(master, nullptr); });
    reapchild(pid, deadline, r);
    close(master);
    return r;
}

} // namespace tchess::testing
