#include "host/sdl/driver_log.h"

#include <climits>
#include <deque>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace host::sdl {

namespace {

// Kept lines beyond this many push out the oldest.
constexpr std::size_t kMostKept = 100;
constexpr int kRetryMs = 50;

std::mutex lock;
std::deque<std::string>& kept() {
    static auto* lines = new std::deque<std::string>; // used until exit
    return *lines;
}

// A write of at most PIPE_BUF bytes into a pipe with that much room neither
// waits nor mixes with other writers.
bool roomForALine() {
    pollfd p{STDERR_FILENO, POLLOUT, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & POLLOUT);
}

void writeKept() {
    auto& lines = kept();
    while (!lines.empty() && roomForALine()) {
        const std::string& l = lines.front();
        // A line the error output refuses is dropped: nothing better to do.
        ssize_t written = write(STDERR_FILENO, l.data(), l.size());
        (void)written;
        lines.pop_front();
    }
}

} // namespace

void logLine(std::string line) {
    if (line.size() >= PIPE_BUF)
        line.resize(PIPE_BUF - 1);
    line += '\n';
    std::lock_guard<std::mutex> g(lock);
    auto& lines = kept();
    lines.push_back(std::move(line));
    if (lines.size() > kMostKept)
        lines.pop_front();
    writeKept();
}

int flushLog() {
    std::lock_guard<std::mutex> g(lock);
    writeKept();
    return kept().empty() ? -1 : kRetryMs;
}

} // namespace host::sdl
