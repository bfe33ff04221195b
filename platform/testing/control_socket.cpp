#include "control_socket.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace pm {

namespace {

// The program runs on without remote control; one line says why.
void refuse(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "PM_CONTROL_SOCKET=%s: %s; no remote control\n", path.c_str(),
                 why.c_str());
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Removes the socket file as the process exits normally, if the path still
// names it: by then another process may have put its own file there.
class SocketFile {
public:
    SocketFile(std::string path, const struct stat& st)
        : path_(std::move(path)), dev_(st.st_dev), ino_(st.st_ino), owner_(::getpid()) {}
    ~SocketFile() {
        struct stat now {};
        // A forked child that exits leaves its parent's socket alone.
        if (::getpid() == owner_ && ::lstat(path_.c_str(), &now) == 0 && S_ISSOCK(now.st_mode) &&
            now.st_dev == dev_ && now.st_ino == ino_)
            ::unlink(path_.c_str());
    }
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;

private:
    std::string path_;
    dev_t dev_;
    ino_t ino_;
    pid_t owner_;
};

} // namespace

int listenForControl(const std::string& path) {
    sockaddr_un addr{};
    // Cut short, the path would name another file.
    if (path.size() >= sizeof addr.sun_path) {
        refuse(path, "longer than the " + std::to_string(sizeof addr.sun_path - 1) +
                         " bytes a socket's path may have");
        return -1;
    }
    addr.sun_family = AF_UNIX;
    path.copy(addr.sun_path, path.size());
    Descriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    auto bind = [&] {
        return ::bind(listener.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    };
    bool bound = listener.get() >= 0 && bind();
    if (!bound && errno == EADDRINUSE) {
        // A socket left by an earlier run may be replaced; anything else is
        // someone's file.
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && !S_ISSOCK(st.st_mode)) {
            refuse(path, "not a socket, so left as it is");
            return -1;
        }
        bound = ::unlink(path.c_str()) == 0 && bind();
    }
    if (!bound || ::listen(listener.get(), 4) != 0) {
        refuse(path, std::strerror(errno));
        return -1;
    }
    // Only the user who started the program may drive it.
    ::chmod(path.c_str(), 0600);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        // Destroyed, and so removed, at exit (or return from main).
        static std::optional<SocketFile> file;
        file.emplace(path, st);
    }
    return listener.release();
}

} // namespace pm
