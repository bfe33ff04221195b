// Waiting until another thread is asleep in a blocking wait: the state a test
// needs before it provokes the event that thread waits for.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include "wait_until.h"

namespace qvtest {

// Whether Linux thread tid is asleep in one of the system calls that the
// platform's blocking waits use (poll, ppoll, futex).
inline bool blockedInWait(pid_t tid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/syscall", static_cast<int>(tid));
    FILE* f = std::fopen(path, "r");
    if (f == nullptr)
        return false;
    long nr = -1;
    int got = std::fscanf(f, "%ld", &nr);
    std::fclose(f);
    return got == 1 && (nr == SYS_poll || nr == SYS_ppoll || nr == SYS_futex);
}

// Polls until the thread that published its Linux id in tid is asleep in a
// wait, or the patience runs out (false).
inline bool waitUntilBlocked(const std::atomic<pid_t>& tid, std::chrono::milliseconds patience) {
    return waitUntil(
        [&] {
            pid_t t = tid.load();
            return t != 0 && blockedInWait(t);
        },
        patience);
}

} // namespace qvtest
