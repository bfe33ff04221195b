// Descriptor waits that end when the calling thread is killed.
#pragma once

#include <poll.h>
#include <span>

namespace dos {

// poll() on fds together with the calling thread's kill descriptor. Returns
// the number of ready entries of fds (0 on timeout), or -1 with errno set;
// never fails with EINTR. Throws base::ThreadKilled once the thread is
// killed, also when it was killed before the call. timeoutMs < 0 waits
// without limit.
int pollKillable(std::span<pollfd> fds, int timeoutMs);

// The same for one descriptor: its revents, 0 on timeout, or -1 with errno.
int pollOneKillable(int fd, short events, int timeoutMs);

} // namespace dos
