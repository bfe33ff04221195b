/*
 * Collects the X server's damage reports for the root window in changes_, in the order they are
 * read, and answers queries by searching that list. Only drain() appends to it; the constructor
 * and settle() both go through it. The filled window is looked up afresh by each query, so clear()
 * forgets the window along with its drawing. A pointer from drawnInWindowAfter() points into
 * changes_ and may dangle after the next drain(), settle() or clear().
 */
#include "screen_watch.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <poll.h>
#include <stdexcept>

namespace bench {

namespace {

// Smaller changes are a window manager's decorations or text, not a window
// being filled as it is mapped.
constexpr int kWindowWidth = 300;
constexpr int kWindowHeight = 200;

// The whole screen reported (as when watching starts) is no window.
bool isWindow(const ScreenWatch::Change& c, int screenWidth, int screenHeight) {
    // Both sides must reach the minimum: 300x200 counts, 600x150 does not. On a 1024x768 screen a
    // 1024x700 change still counts, since it spans only one full dimension.
    return c.width >= kWindowWidth && c.height >= kWindowHeight &&
           !(c.width >= screenWidth && c.height >= screenHeight);
}

bool inside(const ScreenWatch::Change& c, const ScreenWatch::Change& w) {
    return c.x >= w.x && c.y >= w.y && c.x + c.width <= w.x + w.width &&
           c.y + c.height <= w.y + w.height;
}

} // namespace

ScreenWatch::ScreenWatch() {
    display_ = XOpenDisplay(nullptr);
    if (!display_)
        throw std::runtime_error("no X display to watch");
    int errorBase = 0;
    if (!XDamageQueryExtension(display_, &eventBase_, &errorBase)) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        XCloseDisplay(display_);
        throw std::runtime_error("the X display has no damage extension");
    }
    screenWidth_ = DisplayWidth(display_, DefaultScreen(display_));
    screenHeight_ = DisplayHeight(display_, DefaultScreen(display_));
    damage_ = XDamageCreate(display_, DefaultRootWindow(display_), XDamageReportRawRectangles);
    // Watching starts with the whole screen reported once.
    XSync(display_, False);
    // The round trip of XSync() has brought that first report into the queue, so it can be read
    // and discarded before callers look.
    drain();
    clear();
}

ScreenWatch::~ScreenWatch() {
    XDamageDestroy(display_, damage_);
    XCloseDisplay(display_);
}

void ScreenWatch::settle(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
    auto start = Clock::now();
    auto last = start;
    for (;;) {
        size_t before = changes_.size();
        drain();
        auto now = Clock::now();
        if (changes_.size() != before)
            last = now;
        else if (now - last >= quiet)
            return;
        // Tested after the quiet check, so a pass that meets both conditions returns normally.
        if (now - start > limit)
            throw std::runtime_error("the screen kept changing for " +
                                     std::to_string(limit.count()) + " ms (" +
                                     std::to_string(changes_.size()) + " changes)");
        pollfd pfd{ConnectionNumber(display_), POLLIN, 0};
        // Sleeps until the server sends something, but at most 5 ms, so that quiet is noticed
        // without traffic. The result can be ignored because drain() checks the queue itself.
        poll(&pfd, 1, 5);
    }
}

void ScreenWatch::drain() {
    while (XPending(display_) > 0) {
        XEvent e;
        XNextEvent(display_, &e);
        if (e.type != eventBase_ + XDamageNotify)
            continue;
        const auto& n = reinterpret_cast<const XDamageNotifyEvent&>(e);
        changes_.push_back({Clock::now(), n.area.x, n.area.y, n.area.width, n.area.height});
    }
}

std::vector<ScreenWatch::Change>::const_iterator ScreenWatch::windowFilled() const {
    return std::find_if(changes_.begin(), changes_.end(), [this](const Change& c) {
        return isWindow(c, screenWidth_, screenHeight_);
    });
}

const ScreenWatch::Change* ScreenWatch::drawnInWindowAfter(Clock::time_point after) const {
    auto window = windowFilled();
    if (window == changes_.end())
        return nullptr;
    // The search starts past the window's own entry, which would otherwise count as lying inside
    // itself.
    auto drawn = std::find_if(window + 1, changes_.end(),
                              [&](const Change& c) { return c.at > after && inside(c, *window); });
    return drawn == changes_.end() ? nullptr : &*drawn;
}

std::string ScreenWatch::summary() const {
    std::string s = std::to_string(changes_.size()) + " changes on the screen";
    auto w = windowFilled();
    if (w == changes_.end())
        return s + ", no window filled";
    return s + ", a window filled at " + std::to_string(w->x) + "," + std::to_string(w->y) + " " +
           std::to_string(w->width) + "x" + std::to_string(w->height) +
           ", nothing drawn in it after the mark";
}

} // namespace bench
