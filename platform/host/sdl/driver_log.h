// What the driver tells the user goes to the error output. In this program
// that may be a pipe the window system itself drains, so the driver thread
// never waits for room there: a line that does not fit now is kept for a
// later round.
#pragma once

#include <string>

namespace host::sdl {

// Any thread; the line gets its line end here.
void logLine(std::string line);

// Writes kept lines that fit now. Returns how long the caller may wait
// before trying again (milliseconds, -1 when nothing is kept).
int flushLog();

} // namespace host::sdl
