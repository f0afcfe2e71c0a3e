// What the console and the xboard protocol print of a search: the thinking
// line after every iteration, the exit line, and the resignation messages.
#pragma once

#include "search/limits.h"

namespace tchess {

void consoleiteration(const iterationinfo& info);
void consoleend(const searchend& end);

// Installs the two above as the search's reports.
void consolereports();

} // namespace tchess
