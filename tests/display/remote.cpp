// Sends one command to a program's remote-control socket and prints the
// answer, so that display test scripts can read what a window shows:
//   qv_remote SOCKET COMMAND...
// Exits 1 on an error reply, 2 when the socket cannot be reached.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool readByte(int fd, char& c) {
    return ::read(fd, &c, 1) == 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: qv_remote SOCKET COMMAND...\n");
        return 2;
    }
    std::string line;
    for (int i = 2; i < argc; ++i) {
        if (i > 2)
            line += ' ';
        line += argv[i];
    }
    line += '\n';

    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, argv[1], sizeof addr.sun_path - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        std::fprintf(stderr, "qv_remote: cannot connect to %s\n", argv[1]);
        return 2;
    }
    size_t off = 0;
    while (off < line.size()) {
        ssize_t w = ::write(fd, line.data() + off, line.size() - off);
        if (w <= 0)
            return 2;
        off += static_cast<size_t>(w);
    }

    std::string head;
    char c;
    while (readByte(fd, c) && c != '\n')
        head += c;
    if (head.rfind("ok ", 0) != 0) {
        std::fprintf(stderr, "qv_remote: %s\n", head.c_str());
        return head.rfind("err", 0) == 0 ? 1 : 2;
    }
    size_t want = std::strtoul(head.c_str() + 3, nullptr, 10);
    std::string answer;
    char buf[4096];
    while (answer.size() < want) {
        ssize_t n = ::read(fd, buf, std::min(sizeof buf, want - answer.size()));
        if (n <= 0)
            return 2;
        answer.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    return 0;
}
