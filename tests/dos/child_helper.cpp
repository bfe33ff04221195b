// A small child program for the process tests.
//   write N      N bytes of the test pattern to standard output
//   say TEXT     TEXT and a newline
//   args ...     each argument in brackets, one per line (argv[0] first)
//   env NAME     the value of NAME, or "(unset)"
//   fds          the descriptors above 2 that are open, or "none"
//   exit CODE    ends with CODE
//   sleep        waits until killed
#include "pattern.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

bool writeAll(const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(1, p, n);
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

int writePattern(std::size_t total) {
    // Odd-sized pieces, so that the reader sees writes that do not line up
    // with the pipe's pages.
    std::string all = qvtest::pattern(total);
    std::size_t piece = 777;
    for (std::size_t done = 0; done < total; done += piece) {
        piece = std::min<std::size_t>(piece + 313, total - done);
        if (!writeAll(all.data() + done, piece))
            return 1;
    }
    return 0;
}

void say(const std::string& text) {
    writeAll(text.data(), text.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 100;
    const std::string mode = argv[1];
    if (mode == "write" && argc == 3)
        return writePattern(std::strtoul(argv[2], nullptr, 10));
    if (mode == "say" && argc == 3) {
        say(std::string(argv[2]) + "\n");
        return 0;
    }
    if (mode == "args") {
        for (int i = 0; i < argc; ++i)
            if (i != 1)
                say("[" + std::string(argv[i]) + "]\n");
        return 0;
    }
    if (mode == "env" && argc == 3) {
        const char* v = std::getenv(argv[2]);
        say(std::string(v != nullptr ? v : "(unset)") + "\n");
        return 0;
    }
    if (mode == "fds") {
        std::string open;
        for (int fd = 3; fd < 1024; ++fd)
            if (::fcntl(fd, F_GETFD) >= 0)
                open += std::to_string(fd) + " ";
        say(open.empty() ? "none\n" : open + "\n");
        return 0;
    }
    if (mode == "exit" && argc == 3)
        return std::atoi(argv[2]);
    if (mode == "sleep") {
        for (;;)
            ::pause();
    }
    return 100;
}
