// The Universal Chess Interface, the second protocol of the program. Once
// "uci" has been read nothing but UCI goes to standard output: "id",
// "option", "uciok", "readyok", "info ..." and "bestmove ..." lines, and
// "info string ..." for anything else worth saying. Every "go" searches
// the position of the last "position" command and ends in exactly one
// "bestmove" (held back in "go infinite" and "go ponder" until "stop" or
// "ponderhit"), after at least one "info ... pv" line when there is a move
// to play. "isready", "stop", "ponderhit" and "quit" are heard during a
// search, however many lines wait before them; the other commands wait
// for its end, in order.
// initgame() must have run before the first line, as main does.
#pragma once

namespace tchess {

// Carries out one UCI command line (any length, with or without its
// newline) and returns false once "quit" has been read. A "go" searches
// before it returns; meanwhile the input reader is polled for "isready",
// "stop", "ponderhit" and "quit", and with no input waiting only the
// search's limits end it.
bool ucicommand(const char* line);

// Reads standard input line by line and carries each out, until "quit" or
// the end of input (at which a search under way moves at once, and the
// lines still waiting are carried out). The "uci" that
// switched to the protocol is answered by the caller's ucicommand.
void uciloop();

} // namespace tchess
