/*
 * Creates missing parent folders and replaces a file through a temporary one beside it.
 * replaceFile makes no folders, so when they may be missing makeFoldersAbove has to run first. The
 * new bytes must be written, synced and closed without error before the rename puts them under the
 * final name.
 */
#include "base/file_replace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

bool makeFoldersAbove(const std::string& file) {
    // The search starts at 1 to pass over a root slash: "/a/b/c" makes "/a", then "/a/b", and
    // leaves "c" alone.
    for (std::size_t slash = file.find('/', 1); slash != std::string::npos;
         slash = file.find('/', slash + 1)) {
        std::string folder = file.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool replaceFile(const std::string& path, std::string_view bytes, mode_t mode) {
    std::string temp = path + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC); // mode 0600
    if (fd < 0)
        return false;
    bool done =
        (mode == 0600 || ::fchmod(fd, mode) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close() stands before && done so that the descriptor is closed even after a failed step.
    done = ::close(fd) == 0 && done;
    if (done && std::rename(temp.c_str(), path.c_str()) == 0)
        return true;
    // Kept because unlink may overwrite errno.
    int why = errno;
    ::unlink(temp.c_str());
    errno = why;
    return false;
}

} // namespace base
