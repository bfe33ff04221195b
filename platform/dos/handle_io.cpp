// The C runtime's handle I/O: raw bytes, and every blocking wait killable.
//
// A blocking read or write could sit in the kernel where a kill cannot reach
// it, so each transfer first waits in poll() together with the thread's kill
// descriptor and then moves only what is possible without blocking: pipes
// and sockets take RWF_NOWAIT, so even another thread draining or filling the
// same pipe between the poll and the transfer cannot leave us stuck.
#include "crt.h"

#include "api_error.h"
#include "doscalls.h"

#include "killable_poll.h"

#include "base/fault_injection.h"
#include "base/thread_control.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

bool isStream(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

// One transfer that does not block on a stream; EAGAIN when nothing fits.
ssize_t transferNow(int fd, void* buffer, std::size_t count, bool writing, bool stream) {
    iovec io{buffer, count};
    if (stream) {
        ssize_t n = writing ? ::pwritev2(fd, &io, 1, -1, RWF_NOWAIT)
                            : ::preadv2(fd, &io, 1, -1, RWF_NOWAIT);
        if (n >= 0 || errno != EOPNOTSUPP)
            return n;
        // Without RWF_NOWAIT, a write of at most PIPE_BUF fits once poll()
        // has reported room.
        if (writing)
            io.iov_len = std::min<std::size_t>(count, PIPE_BUF);
    }
    return writing ? ::writev(fd, &io, 1) : ::readv(fd, &io, 1);
}

// Waits until fd is ready for events: false with errno set when it is not a
// usable descriptor.
bool awaitReady(int fd, short events) {
    int revents = dos::pollOneKillable(fd, events, -1);
    if (revents < 0)
        return false;
    if (revents & POLLNVAL) {
        errno = EBADF;
        return false;
    }
    return true;
}

bool validTarget(HFILE handle) {
    return static_cast<int>(handle) >= 0;
}

// For transfers that never reach poll(), which would otherwise report a bad
// descriptor.
bool usableOrEbadf(int fd) {
    if (fd >= 0 && ::fcntl(fd, F_GETFD) >= 0)
        return true;
    errno = EBADF;
    return false;
}

} // namespace

namespace {

int readHandle(HFILE handle, void* buffer, unsigned int count) {
    const int fd = static_cast<int>(handle);
    if (count == 0 || fd < 0)
        return usableOrEbadf(fd) ? 0 : -1;
    const std::size_t want = std::min<std::size_t>(count, INT_MAX);
    // What is there already is read at once: no wait, so nothing for a kill
    // to interrupt, and one system call where a flood of output makes many.
    base::ThreadControl::current().throwIfKilled();
    iovec io{buffer, want};
    ssize_t ready = ::preadv2(fd, &io, 1, -1, RWF_NOWAIT);
    if (ready >= 0)
        return static_cast<int>(ready);
    if (errno == EBADF)
        return -1;
    const bool stream = isStream(fd);
    for (;;) {
        if (!awaitReady(fd, POLLIN))
            return -1;
        ssize_t n = transferNow(fd, buffer, want, false, stream);
        if (n >= 0)
            return static_cast<int>(n);
        if (errno != EAGAIN && errno != EINTR)
            return -1;
    }
}

} // namespace

APIRET DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual) {
    if (pcbActual == nullptr || (pBuffer == nullptr && cbRead > 0))
        return ERROR_INVALID_PARAMETER;
    *pcbActual = 0;
    if (base::injectedFailure("DOS_FAIL", "DosRead"))
        return ERROR_INVALID_FUNCTION;
    int n = readHandle(hFile, pBuffer, cbRead > INT_MAX ? INT_MAX : cbRead);
    if (n < 0)
        return dos::apiErrorFromErrno(errno);
    *pcbActual = static_cast<ULONG>(n);
    return NO_ERROR;
}

namespace crt {

int read(HFILE handle, void* buffer, unsigned int count) {
    if (base::injectedFailure("DOS_FAIL", "read")) {
        errno = EIO;
        return -1;
    }
    return readHandle(handle, buffer, count);
}

// Writes everything; when a failure follows a partial write, reports the
// bytes that did go out, as the host's write() does.
int write(HFILE handle, const void* buffer, unsigned int count) {
    const int fd = static_cast<int>(handle);
    if (count == 0 || fd < 0)
        return usableOrEbadf(fd) ? 0 : -1;
    const std::size_t total = std::min<std::size_t>(count, INT_MAX);
    const bool stream = isStream(fd);
    auto* bytes = static_cast<char*>(const_cast<void*>(buffer));
    std::size_t done = 0;
    while (done < total) {
        if (!awaitReady(fd, POLLOUT))
            return done > 0 ? static_cast<int>(done) : -1;
        ssize_t n = transferNow(fd, bytes + done, total - done, true, stream);
        if (n >= 0) {
            done += static_cast<std::size_t>(n);
        } else if (errno != EAGAIN && errno != EINTR) {
            return done > 0 ? static_cast<int>(done) : -1;
        }
    }
    return static_cast<int>(done);
}

int dup2(HFILE source, HFILE target) {
    if (!validTarget(target) || !validTarget(source)) {
        errno = EBADF;
        return -1;
    }
    const int from = static_cast<int>(source);
    const int to = static_cast<int>(target);
    int r;
    do
        r = ::dup2(from, to);
    while (r < 0 && errno == EINTR);
    if (r < 0)
        return -1;
    // dup2 onto itself keeps the flags; the target must reach a child.
    int flags = ::fcntl(to, F_GETFD);
    if (flags >= 0 && (flags & FD_CLOEXEC) != 0)
        ::fcntl(to, F_SETFD, flags & ~FD_CLOEXEC);
    return 0;
}

} // namespace crt
