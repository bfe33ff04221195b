// What the X server draws, as its damage extension reports it, each report
// with the moment it was read: how long a program takes to show something
// can then be measured on the screen itself rather than inside the program.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct _XDisplay;

namespace bench {

class ScreenWatch {
public:
    using Clock = std::chrono::steady_clock;
    struct Change {
        Clock::time_point at;
        int x, y, width, height;
    };

    // On $DISPLAY; throws std::runtime_error when there is no display or it
    // has no damage extension.
    ScreenWatch();
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    // Reads the reports that have come since the last call.
    void drain();
    // Reads reports until none has come for `quiet` (a program just stopped
    // has its windows taken off the screen); throws after `limit`.
    void settle(std::chrono::milliseconds quiet, std::chrono::milliseconds limit);
    void clear() { changes_.clear(); }
    const std::vector<Change>& changes() const { return changes_; }

    // A window mapped since clear() is seen as the first change at least
    // this large (the server filling it); later changes inside it are its
    // drawing. The first such change after `after`, if any.
    const Change* drawnInWindowAfter(Clock::time_point after) const;
    // What was seen, for a wait that gave up.
    std::string summary() const;

private:
    // The first change that is a window being filled, or end().
    std::vector<Change>::const_iterator windowFilled() const;

    _XDisplay* display_ = nullptr;
    int eventBase_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
    unsigned long damage_ = 0;
    std::vector<Change> changes_;
};

} // namespace bench
