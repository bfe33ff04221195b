#include "core/control_socket.h"

#include <cstdio>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace pm {

namespace {

// The program runs on without remote control; one line says why.
void refuse(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "PM_CONTROL_SOCKET=%s: %s; no remote control\n", path.c_str(),
                 why.c_str());
}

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
    int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return -1;
    ::unlink(path.c_str());
    if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener, 4) != 0) {
        ::close(listener);
        return -1;
    }
    // Only the user who started the program may drive it.
    ::chmod(path.c_str(), 0600);
    return listener;
}

} // namespace pm
