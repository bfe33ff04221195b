#include "host/sdl/display_wait.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace host::sdl {

namespace {

// Without a connection to watch, events are looked for this often.
constexpr int kNapMs = 10;

} // namespace

DisplayWait::DisplayWait() : wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

DisplayWait::~DisplayWait() {
    if (wakeFd_ >= 0)
        close(wakeFd_);
}

void DisplayWait::wake() {
    std::uint64_t one = 1;
    while (write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void DisplayWait::wait(int timeoutMs) {
    // Reads whatever the connection already holds; after this nothing
    // arrives unseen until the next SDL call.
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        return;
    pollfd fds[3] = {{wakeFd_, POLLIN, 0}};
    nfds_t count = 1;
    for (int fd : {displayFd_, otherFd_})
        if (fd >= 0)
            fds[count++] = {fd, POLLIN, 0};
    int timeout = displayFd_ >= 0 ? timeoutMs
                  : timeoutMs < 0 ? kNapMs
                                  : std::min(timeoutMs, kNapMs);
    if (poll(fds, count, timeout) > 0 && (fds[0].revents & POLLIN)) {
        std::uint64_t n;
        while (read(wakeFd_, &n, sizeof n) < 0 && errno == EINTR) {
        }
    }
}

} // namespace host::sdl
