// The demo's event log: one line per event on standard output, flushed at
// once, so a test script can wait for a line to appear.
#pragma once

#include <cstdarg>
#include <cstdio>

namespace demo {

[[gnu::format(printf, 1, 2)]] inline void say(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // One line at a time, even when several threads report.
    flockfile(stdout);
    std::vprintf(format, args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    funlockfile(stdout);
    va_end(args);
}

} // namespace demo
