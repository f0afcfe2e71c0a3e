// Reading what the program says in UCI: its lines, the parts of info and
// bestmove lines, and whether a whole session's output keeps the protocol.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "runtchess.h"

namespace tchess::testing {

using lines = std::vector<std::string>;

extern const std::regex infopattern; // "info depth ... pv ..."
extern const std::regex bestpattern; // "bestmove M [ponder P]"

bool starts(const std::string& s, const std::string& prefix);
std::vector<std::string> words(const std::string& line);

// What the program wrote after "uciok", for a script sent after "uci"; the
// run must end cleanly.
lines afteruci(const std::string& script, runresult* result = nullptr);
lines afteruciok(const lines& all);

// An info line without its clock readings (time, nps) and the table's
// fill, which vary.
std::string searchpart(const std::string& line);
// The search's own output: info lines of a line of play without the
// clock, and bestmoves.
lines searchoutput(const lines& out);
// The moves of the bestmove lines, in order.
lines bestmoves(const lines& out);
// The number after `name` in the line, -1 when there is none.
long long field(const std::string& line, const std::string& name);
// "cp V" or "mate N".
std::string scoreof(const std::string& line);
std::string lastinfo(const lines& out);

// Every go ends in one bestmove, and at least one well-formed info line
// with a line of play comes before it since the go or the last bestmove.
::testing::AssertionResult wellformed(const lines& out);

// `move` is legal after `moves` from the initial position.
bool legalfrom(const std::vector<std::string>& moves, const std::string& move);

} // namespace tchess::testing
