// The remote-control socket answers only the user who started the program.
#include "program_harness.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* kSilent = "#!/bin/sh\nexec cat > /dev/null\n";

// In a child running as `uid`: connects, asks for the windows and returns
// what came back: 0 the connection was closed unanswered, 1 an answer, 2
// could not connect, 4 neither answered nor closed within 30 s, -1 the child
// died.
int askAs(uid_t uid, const std::string& path) {
    pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(3);
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        timeval patience{30, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            ::_exit(2);
        // The program may close the connection before the question is out.
        ::signal(SIGPIPE, SIG_IGN);
        const char line[] = "windows\n";
        if (::write(fd, line, sizeof line - 1) != static_cast<ssize_t>(sizeof line - 1))
            ::_exit(errno == EPIPE || errno == ECONNRESET ? 0 : 2);
        char c;
        ssize_t n = ::read(fd, &c, 1);
        bool closed = n == 0 || (n < 0 && errno == ECONNRESET);
        ::_exit(n == 1 ? 1 : closed ? 0 : 4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RemoteControl, AnotherUserWhoReachesTheSocketGetsNoAnswer) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to run as root to act as another user";
    qvtest::Program p(kSilent);
    ASSERT_NE(p.frame(), 0u);
    // Open the way to the socket as a careless umask or folder would.
    std::string path = p.dir() + "/control.sock";
    ASSERT_EQ(::chmod(p.dir().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    EXPECT_EQ(askAs(65534, path), 0);
    // The owner is still served.
    EXPECT_NE(p.frame(), 0u);
}

} // namespace
