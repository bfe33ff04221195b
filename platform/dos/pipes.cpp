// Anonymous pipes. Both ends are close-on-exec: a child inherits a pipe end
// only where it has been duplicated onto one of its standard handles.
#include "api_error.h"
#include "doscalls.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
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
