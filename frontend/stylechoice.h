// The command line's choices for the engine: --style= decides the style
// for the whole run (without it each mode has its default: Classic at the
// console and in xboard mode, Strong in UCI mode, until its own option or
// command changes it), --threads= the strong search's threads.
#pragma once

namespace tchess {

// --style=strong|classic among the options (read as the other options
// are, up to the first argument that does not begin with "-"). false, with
// a message on standard error, for any other value: the program is to end
// with status 2.
bool commandlinestyle(int argc, char** argv);

// --threads=N among the options, read as --style is: the strong search's
// threads (1 to the engine's maxthreads()) until Threads or "cores" changes
// them. false, with a message on standard error, for any other value or
// when the threads cannot be started: the program is to end with status 2.
bool commandlinethreads(int argc, char** argv);

} // namespace tchess
