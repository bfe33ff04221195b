// The interrupt link's window side: a FIFO the console launcher reads in a
// helper thread. The folder is checked as a private one before it is used,
// so that no other user can plant or read a request.
#include "doscalls.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Link {
    std::mutex lock;
    std::string folder;
    std::string fifo;
    pid_t owner = 0; // the process that made it: a forked copy leaves it alone
};

Link& link() {
    static Link* l = new Link(); // outlives the exit handlers
    return *l;
}

// A folder that exists, is no symbolic link, belongs to this user and lets
// no one else in.
bool privateFolder(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 077) == 0;
}

// Where links live: the user's runtime folder when it is a private one,
// else a private folder of this user's in /tmp (made if need be).
bool baseFolder(std::string& base) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/' && privateFolder(runtime)) {
        base = runtime;
        return true;
    }
    base = "/tmp/quorvex-" + std::to_string(getuid());
    if (mkdir(base.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return privateFolder(base);
}

void removeLink() {
    Link& l = link();
    std::lock_guard<std::mutex> g(l.lock);
    if (l.owner != getpid() || l.folder.empty())
        return;
    unlink(l.fifo.c_str());
    rmdir(l.folder.c_str());
    l.folder.clear();
}

} // namespace

APIRET DosCreateInterruptLink(void) {
    Link& l = link();
    std::string base;
    if (!baseFolder(base))
        return ERROR_ACCESS_DENIED;
    std::string folder = base + "/quorvex-" + std::to_string(getpid());
    std::string fifo = folder + "/interrupt";
    {
        std::lock_guard<std::mutex> g(l.lock);
        if (!l.folder.empty())
            return NO_ERROR;
        // Left by an earlier process of the same number that did not end
        // cleanly.
        unlink(fifo.c_str());
        rmdir(folder.c_str());
        if (mkdir(folder.c_str(), 0700) != 0)
            return ERROR_ACCESS_DENIED;
        if (mkfifo(fifo.c_str(), 0600) != 0) {
            rmdir(folder.c_str());
            return ERROR_ACCESS_DENIED;
        }
        l.folder = folder;
        l.fifo = fifo;
        l.owner = getpid();
    }
    static std::once_flag atExit;
    std::call_once(atExit, [] { std::atexit(removeLink); });
    return NO_ERROR;
}

APIRET DosSendInterrupt(void) {
    std::string fifo;
    {
        Link& l = link();
        std::lock_guard<std::mutex> g(l.lock);
        fifo = l.fifo;
    }
    if (fifo.empty())
        return ERROR_PIPE_NOT_CONNECTED;
    // Without a reader the open fails at once (ENXIO) instead of waiting.
    int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENXIO ? ERROR_PIPE_NOT_CONNECTED : ERROR_BROKEN_PIPE;
    static const char request[] = "interrupt\n";
    ssize_t n = write(fd, request, sizeof request - 1);
    close(fd);
    return n == static_cast<ssize_t>(sizeof request - 1) ? NO_ERROR : ERROR_BROKEN_PIPE;
}
