/*
 * Maps errno values through a single stateless switch; several share one result, so the original
 * errno cannot be recovered from it.
 */
#include "api_error.h"

#include "doscalls.h"

#include <cerrno>

namespace dos {

APIRET apiErrorFromErrno(int err) {
    switch (err) {
    case 0:
        return NO_ERROR;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case ETXTBSY:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
    case EAGAIN:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENOEXEC:
    case ELIBBAD:
    case ELIBACC:
        return ERROR_BAD_FORMAT;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EINTR:
        return ERROR_INTERRUPT;
    case EINVAL:
    case E2BIG:
    case EFAULT:
        return ERROR_INVALID_PARAMETER;
    // An unlisted errno still comes back as an error, so NO_ERROR results from 0 alone and callers
    // can rely on it to mean success.
    default:
        return ERROR_INVALID_FUNCTION;
    }
}

} // namespace dos
