// The interrupt link's window side: a FIFO the console launcher reads in a
// helper thread. The folder is checked as a private one before it is used,
// so that no other user can plant or read a request.
#include "doscalls.h"

#include "child_guard.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Link {
    std::mutex lock;
    std::string folder;
    std::string fifo;    // requests, read by the launcher
    std::string answers; // answers, read here
    int answersFd = -1;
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

// The system's folder for temporary files: $TMPDIR when it names one, else /tmp.
std::string tempRoot() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp == '/' ? std::string(tmp) : std::string("/tmp");
}

// Where links live: the user's runtime folder when it is a private one,
// else a private folder of this user's in the temporary folder (made if need
// be). Anyone can make quorvex-<uid> there first: when it is not ours and
// private, a folder of ours named quorvex-<uid>.XXXXXX is used instead,
// where the launcher looks too.
bool baseFolder(std::string& base) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/' && privateFolder(runtime)) {
        base = runtime;
        return true;
    }
    const std::string root = tempRoot();
    const std::string name = "quorvex-" + std::to_string(getuid());
    base = root + "/" + name;
    if (mkdir(base.c_str(), 0700) == 0 || (errno == EEXIST && privateFolder(base)))
        return privateFolder(base);
    if (DIR* dir = opendir(root.c_str())) {
        const std::string prefix = name + ".";
        while (dirent* e = readdir(dir)) {
            std::string found = e->d_name;
            if (found.size() == prefix.size() + 6 && found.starts_with(prefix) &&
                privateFolder(root + "/" + found)) {
                base = root + "/" + found;
                closedir(dir);
                return true;
            }
        }
        closedir(dir);
    }
    std::string templ = base + ".XXXXXX";
    if (mkdtemp(templ.data()) == nullptr)
        return false;
    base = templ;
    return privateFolder(base);
}

// Links of processes that are gone: a process killed outright cannot
// remove its own.
void sweepStale(const std::string& base) {
    DIR* dir = opendir(base.c_str());
    if (!dir)
        return;
    while (dirent* e = readdir(dir)) {
        unsigned long pid = 0;
        char rest = 0;
        if (std::sscanf(e->d_name, "quorvex-%lu%c", &pid, &rest) != 1 || pid == 0)
            continue;
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        std::string folder = base + "/" + e->d_name;
        unlink((folder + "/interrupt").c_str());
        unlink((folder + "/answers").c_str());
        rmdir(folder.c_str());
    }
    closedir(dir);
}

void removeLink() {
    Link& l = link();
    std::lock_guard<std::mutex> g(l.lock);
    if (l.owner != getpid() || l.folder.empty())
        return;
    unlink(l.fifo.c_str());
    unlink(l.answers.c_str());
    rmdir(l.folder.c_str());
    l.folder.clear();
}

APIRET sendLine(const std::string& line) {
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
    std::string request = line + "\n";
    // Up to the pipe's buffer a write is whole; a longer one is refused.
    ssize_t n = request.size() <= 4096 ? write(fd, request.data(), request.size()) : -1;
    close(fd);
    return n == static_cast<ssize_t>(request.size()) ? NO_ERROR : ERROR_BROKEN_PIPE;
}

} // namespace

APIRET DosCreateInterruptLink(void) {
    Link& l = link();
    std::string base;
    if (!baseFolder(base))
        return ERROR_ACCESS_DENIED;
    sweepStale(base);
    std::string folder = base + "/quorvex-" + std::to_string(getpid());
    std::string fifo = folder + "/interrupt";
    std::string answers = folder + "/answers";
    {
        std::lock_guard<std::mutex> g(l.lock);
        if (!l.folder.empty())
            return NO_ERROR;
        // Left by an earlier process of the same number that did not end
        // cleanly.
        unlink(fifo.c_str());
        unlink(answers.c_str());
        rmdir(folder.c_str());
        if (mkdir(folder.c_str(), 0700) != 0)
            return ERROR_ACCESS_DENIED;
        // Read and write: the launcher can open it for writing at any time,
        // and it never reaches its end.
        int fd = -1;
        if (mkfifo(fifo.c_str(), 0600) != 0 || mkfifo(answers.c_str(), 0600) != 0 ||
            (fd = open(answers.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) < 0) {
            unlink(fifo.c_str());
            unlink(answers.c_str());
            rmdir(folder.c_str());
            return ERROR_ACCESS_DENIED;
        }
        l.folder = folder;
        l.fifo = fifo;
        l.answers = answers;
        l.answersFd = fd;
        l.owner = getpid();
    }
    static std::once_flag atExit;
    std::call_once(atExit, [] {
        std::atexit(removeLink);
        dos::atSignalDeath(removeLink);
    });
    return NO_ERROR;
}

APIRET DosSendInterrupt(void) {
    return sendLine("interrupt");
}

APIRET DosSendLinkRequest(PCSZ pszLine) {
    if (!pszLine)
        return ERROR_INVALID_PARAMETER;
    std::string line = pszLine;
    if (line.find('\n') != std::string::npos)
        return ERROR_INVALID_PARAMETER;
    return sendLine(line);
}

APIRET DosReadLinkAnswers(PVOID pBuffer, ULONG cbBuffer, PULONG pcbActual) {
    if (!pBuffer || !pcbActual)
        return ERROR_INVALID_PARAMETER;
    *pcbActual = 0;
    int fd;
    {
        Link& l = link();
        std::lock_guard<std::mutex> g(l.lock);
        fd = l.answersFd;
    }
    if (fd < 0)
        return ERROR_PIPE_NOT_CONNECTED;
    ssize_t n = read(fd, pBuffer, cbBuffer);
    if (n < 0)
        return errno == EAGAIN ? ERROR_NO_DATA : ERROR_BROKEN_PIPE;
    *pcbActual = static_cast<ULONG>(n);
    return n == 0 ? ERROR_NO_DATA : NO_ERROR;
}
