// Anonymous pipes. Both ends are close-on-exec: a child inherits a pipe end
// only where it has been duplicated onto one of its standard handles.
#include "api_error.h"
#include "doscalls.h"
#include "killable_poll.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Sets the capacity as close to cb as the kernel allows. The kernel rounds
// up to a power of two pages and refuses sizes above its limit for ordinary
// users; the pipe then keeps the largest size it accepts.
void setCapacity(int fd, ULONG cb) {
    if (cb == 0)
        return;
    int size = cb > static_cast<ULONG>(INT_MAX) ? INT_MAX : static_cast<int>(cb);
    while (::fcntl(fd, F_SETPIPE_SZ, size) < 0 && (errno == EPERM || errno == EINVAL) &&
           size > PIPE_BUF)
        size /= 2;
}

// The events of fd after looking once, without waiting; -1 with errno set
// when poll() fails.
int lookOnce(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) < 0 ? -1 : p.revents;
}

} // namespace

APIRET DosCreatePipe(PHFILE phfRead, PHFILE phfWrite, ULONG cb) {
    if (phfRead == nullptr || phfWrite == nullptr)
        return ERROR_INVALID_PARAMETER;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) < 0)
        return dos::apiErrorFromErrno(errno);
    setCapacity(fds[1], cb);
    *phfRead = static_cast<HFILE>(fds[0]);
    *phfWrite = static_cast<HFILE>(fds[1]);
    return NO_ERROR;
}

// Whether the read end of a pipe has bytes or has reached its end, waiting a
// while for either.
APIRET DosPeekPipe(HFILE hfRead, ULONG ulTimeout, PULONG pulState) {
    if (pulState == nullptr)
        return ERROR_INVALID_PARAMETER;
    const int fd = static_cast<int>(hfRead);
    if (fd < 0)
        return ERROR_INVALID_HANDLE;
    int revents;
    if (ulTimeout == SEM_IMMEDIATE_RETURN) {
        // Only a look, so nothing for a kill of the thread to end.
        revents = lookOnce(fd);
    } else {
        int timeout = ulTimeout == SEM_INDEFINITE_WAIT          ? -1
                      : ulTimeout > static_cast<ULONG>(INT_MAX) ? INT_MAX
                                                                : static_cast<int>(ulTimeout);
        revents = dos::pollOneKillable(fd, POLLIN, timeout);
    }
    if (revents < 0)
        return dos::apiErrorFromErrno(errno);
    if (revents & POLLNVAL)
        return ERROR_INVALID_HANDLE;
    // Bytes still there count before the end that follows them.
    if (revents & POLLIN)
        *pulState = PIPE_DATA;
    else if (revents & (POLLHUP | POLLERR))
        *pulState = PIPE_CLOSED;
    else
        *pulState = PIPE_EMPTY;
    return NO_ERROR;
}
