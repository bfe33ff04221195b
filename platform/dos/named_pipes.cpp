// Named pipes: FIFOs in the file system, for another process of this user
// that opens them by name.
#include "api_error.h"
#include "doscalls.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

APIRET DosCreateNPipe(PCSZ pszName, PHPIPE phpipe, ULONG fsOpenMode) {
    if (pszName == nullptr || *pszName == '\0' ||
        (fsOpenMode != NP_ACCESS_INBOUND && fsOpenMode != NP_ACCESS_OUTBOUND) ||
        (fsOpenMode == NP_ACCESS_INBOUND && phpipe == nullptr))
        return ERROR_INVALID_PARAMETER;
    if (::mkfifo(pszName, 0600) != 0)
        return errno == EEXIST ? ERROR_ACCESS_DENIED : dos::apiErrorFromErrno(errno);
    if (phpipe != nullptr)
        *phpipe = NULLHANDLE;
    if (fsOpenMode == NP_ACCESS_OUTBOUND)
        return NO_ERROR;
    // Read and write: a writer can come and go at any time without the
    // reader ever seeing the end.
    int fd = ::open(pszName, O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        APIRET rc = dos::apiErrorFromErrno(errno);
        ::unlink(pszName);
        return rc;
    }
    *phpipe = static_cast<HPIPE>(fd);
    return NO_ERROR;
}

APIRET DosWriteNPipe(PCSZ pszName, const void* pBuffer, ULONG cbBuffer) {
    if (pszName == nullptr || (pBuffer == nullptr && cbBuffer > 0) || cbBuffer > NP_MESSAGE_MAX)
        return ERROR_INVALID_PARAMETER;
    // Without a reader the open fails at once (ENXIO) instead of waiting.
    int fd = ::open(pszName, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENXIO ? ERROR_PIPE_NOT_CONNECTED : ERROR_BROKEN_PIPE;
    struct stat st;
    ssize_t n = -1;
    // Up to the pipe's buffer a write to a FIFO is whole or nothing. A reader
    // that leaves between the open and the write must not end this process:
    // its SIGPIPE is held back and taken here.
    if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) {
        sigset_t pipeOnly, old;
        sigemptyset(&pipeOnly);
        sigaddset(&pipeOnly, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);
        n = ::write(fd, pBuffer, cbBuffer);
        if (n < 0 && errno == EPIPE) {
            const timespec none{};
            ::sigtimedwait(&pipeOnly, nullptr, &none);
        }
        ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }
    ::close(fd);
    return n == static_cast<ssize_t>(cbBuffer) ? NO_ERROR : ERROR_BROKEN_PIPE;
}
