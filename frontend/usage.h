// The two long words of the command line, --help and --version. They are
// read where the options are read (up to the first argument that does not
// begin with "-"); any other argument keeps its usual meaning.
#pragma once

namespace tchess {

// true when the options ask for help or the version: the text is on
// standard output and the program is to end with status 0, before the
// banner and before any table is built.
bool infooption(int argc, char** argv);

// "NAME (tchess) VERSION", the version line of every program of the package.
void printversion(const char* name);

} // namespace tchess
