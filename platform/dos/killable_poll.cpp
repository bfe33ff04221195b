/*
 * Waits on descriptors with one extra slot, the kill descriptor, at the end of the polled set.
 * Both public calls build that longer set and hand it to one shared loop, which fills the slot,
 * restarts after signals and throws on a kill. They then give back only the caller's part of the
 * results.
 */
#include "killable_poll.h"

#include "base/thread_control.h"

#include <cerrno>
#include <chrono>
#include <vector>

namespace dos {

namespace {

using Clock = std::chrono::steady_clock;

// Time left of timeoutMs since start, for restarting an interrupted poll.
int remainingMs(int timeoutMs, Clock::time_point start) {
    if (timeoutMs < 0)
        return -1;
    auto spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    // With a timeout of 500 and 120 ms spent, 380 are left. From 500 on it stays 0, since poll
    // would take a negative number as no limit.
    return spent >= timeoutMs ? 0 : static_cast<int>(timeoutMs - spent);
}

// Polls all of set, whose last entry is the kill descriptor.
int pollWithKill(std::span<pollfd> set, int timeoutMs) {
    base::ThreadControl& self = base::ThreadControl::current();
    set.back() = pollfd{self.killFd(), POLLIN, 0};
    const auto start = Clock::now();
    for (;;) {
        self.throwIfKilled();
        int n = ::poll(set.data(), set.size(), remainingMs(timeoutMs, start));
        if (n < 0 && errno == EINTR)
            continue;
        // Checked before n is looked at, so a kill wins over ready descriptors and over an error.
        self.throwIfKilled();
        if (n < 0)
            return -1;
        // The kill slot is not the caller's: 2 ready entries including it count as 1.
        return set.back().revents != 0 ? n - 1 : n;
    }
}

} // namespace

int pollKillable(std::span<pollfd> fds, int timeoutMs) {
    std::vector<pollfd> set(fds.begin(), fds.end());
    set.emplace_back();
    int n = pollWithKill(set, timeoutMs);
    for (std::size_t i = 0; i < fds.size(); ++i)
        fds[i].revents = set[i].revents;
    return n;
}

int pollOneKillable(int fd, short events, int timeoutMs) {
    pollfd set[2] = {{fd, events, 0}, {}};
    int n = pollWithKill(set, timeoutMs);
    return n < 0 ? -1 : set[0].revents;
}

} // namespace dos
