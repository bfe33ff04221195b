// Process descriptors. Called through syscall(): the C library's declarations
// lack C linkage in some versions, so C++ code cannot link against them.
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace dos {

// A descriptor that keeps naming process pid, even after the id is reused;
// it becomes readable when the process ends. -1 with errno on failure.
inline int pidfdOpen(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// Sends sig (0: only checks) to the process of pidfd. -1 with errno (ESRCH
// once it has been reaped).
inline int pidfdSignal(int pidfd, int sig) {
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0));
}

} // namespace dos
