// What the console and the xboard protocol print of a search: the thinking
// line after every iteration, the exit line, and the resignation messages.
// Each line is built whole and written with one call.
#pragma once

#include "search/limits.h"

namespace tchess {

// The console's own lines: time in whole seconds, printed while disppv.
void consoleiteration(const iterationinfo& info);
void consoleend(const searchend& end);

// The protocol's thinking line: time in centiseconds.
void xboarditeration(const iterationinfo& info);

// The strong style in xboard mode writes only what the protocol defines:
// no exit line, statistics, blank lines or words about resigning, which a
// front end shows as errors. The Classic style keeps its own texts.
bool protocolonly();

// The two console reports, as a search's hooks.
reporter consolereports();

// The game's searches are heard from now on through reports that follow
// the mode: in xboard mode the protocol's line only after "post" (always in
// analysis), at the console its own line; in analysis, and after a search
// stopped without a move, no exit line and no resignation.
void protocolreports();

// The game's reports (none until protocolreports), with `poll` as the
// search's poll.
reporter gamereports(void (*poll)());

} // namespace tchess
