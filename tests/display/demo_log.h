// The demo's event log: one line per event on standard output, flushed at
// once, so a test script can wait for a line to appear.
#pragma once

#include <cstdarg>
#include <cstdio>

namespace demo {

[[gnu::format(printf, 1, 2)]] inline void say(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace demo
