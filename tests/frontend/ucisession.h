// A conversation with the real tchess binary over its pipes, one line at a
// time, for what a script sent all at once cannot show: what the program
// says while it searches, and what it holds back until asked.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace tchess::testing {

class ucisession {
  public:
    // Starts the program and switches it to UCI; `ok()` tells whether it
    // answered "uciok". The program is given the tests' style (teststyle)
    // on its command line, unless `choosestyle` is false, and the book
    // `book` (--book=; none by default, "" for the program's default).
    explicit ucisession(bool choosestyle = true, const std::string& book = "none");
    // The program with these arguments alone (and --book=none), spoken to
    // in whatever its first line says: for a session over xboard.
    explicit ucisession(const std::vector<std::string>& args);
    ~ucisession();
    ucisession(const ucisession&) = delete;
    ucisession& operator=(const ucisession&) = delete;

    bool ok() const { return started; }
    void send(const std::string& line);
    // The first line not yet looked at that satisfies `wanted`, reading as
    // needed; the lines before it count as looked at. "" when the program
    // ends or `timeout` seconds pass first (a hang, never slowness: the
    // timeouts are generous).
    std::string waitfor(const std::function<bool(const std::string&)>& wanted, double timeout = 60);
    std::string waitforprefix(const std::string& prefix, double timeout = 60);
    // Sends isready; whether "readyok" came within `timeout` seconds.
    bool ready(double timeout = 60);
    // Every line read so far, in order.
    const std::vector<std::string>& seen() const { return lines; }
    // Lines read since the mark.
    size_t mark() const { return lines.size(); }
    std::vector<std::string> since(size_t mark) const;
    // Closes its input and waits for the exit; its status, or -1 when it
    // did not exit by itself within `timeout` seconds (it is then killed).
    int finish(double timeout = 30);
    // Waits for the exit without closing the input.
    int waitexit(double timeout = 30);

  private:
    void start(const std::vector<std::string>& args);
    bool readmore(double seconds);
    pid_t pid = -1;
    int in = -1, out = -1;
    std::string pending;
    std::vector<std::string> lines;
    size_t next = 0; // the first line waitfor has not looked at
    bool started = false, ended = false;
    int status = -1;
};

} // namespace tchess::testing
