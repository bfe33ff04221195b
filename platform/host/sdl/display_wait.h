// How the driver thread sleeps: until the desktop sends something, another
// thread wakes it, or its time is up. Waking needs no SDL call: SDL's own
// cross-thread wake-up sends an X event to one of the windows, and fails
// fatally when that window is being destroyed at the same moment.
#pragma once

#include <SDL.h>

namespace host::sdl {

class DisplayWait {
public:
    DisplayWait();
    ~DisplayWait();
    DisplayWait(const DisplayWait&) = delete;
    DisplayWait& operator=(const DisplayWait&) = delete;

    bool ok() const { return wakeFd_ >= 0; }

    // Any thread.
    void wake();

    // Driver thread. The connection SDL's events arrive on, as the desktop
    // layer tells it (without one, -1, waits are short naps).
    void watchDisplay(int fd) { displayFd_ = fd; }
    // Another connection of ours whose events the caller reads itself, having
    // left none queued unread in Xlib before each wait.
    void watchAlso(int fd) { otherFd_ = fd; }
    // Returns once SDL has events queued, a wake arrived or timeoutMs (-1:
    // no limit) passed.
    void wait(int timeoutMs);

private:
    int wakeFd_ = -1;
    int displayFd_ = -1;
    int otherFd_ = -1;
};

} // namespace host::sdl
