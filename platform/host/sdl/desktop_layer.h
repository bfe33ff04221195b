// What one window system adds to what SDL does for every one of them, as
// Wine keeps a driver per window system: the X11 layer (host/x11) and the
// Wayland layer (host/wayland). The driver asks its layer, never SDL's name
// for its video driver. Driver thread only, unless said otherwise.
#pragma once

#include "host/driver.h"
#include "host/driver_module.h"
#include "host/sdl/desktop_scale.h"
#include "host/sdl/screens.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host::sdl {

// A desktop selection (the clipboard, or the text selected last) as a layer
// keeps it. Answers may come in a later round, when the text comes from
// another program.
class Selection {
public:
    using TextAnswer = std::function<void(std::optional<std::string>)>;
    using BoolAnswer = std::function<void(bool)>;

    virtual ~Selection() = default;
    virtual void setText(std::string utf8) = 0;
    virtual void readText(TextAnswer answer) = 0;
    virtual void hasText(BoolAnswer answer) = 0;
};

// The connection a layer's selections talk over, when it is one of its own.
class SelectionConnection {
public:
    virtual ~SelectionConnection() = default;
    // The file descriptor to wait on.
    virtual int connection() const = 0;
    // Handles what arrived and the transfers that stalled; returns how long
    // the thread may wait before the next call is due (milliseconds, -1 for
    // no limit).
    virtual int service() = 0;
};

// A window shown straight from the window system's surface, without a copy
// on the driver's side (see DirectPresenter).
class DirectTarget {
public:
    virtual ~DirectTarget() = default;
    // Driver thread, once the window is made: whether it is shown this way
    // after all. pictureMissed tells whether a picture came meanwhile, which
    // must then be presented again.
    virtual bool attach(SDL_Window* window, bool& pictureMissed) = 0;
    // The window system's threads: shows the areas (pixels, top-left
    // rectangles whose yBottom is the upper edge) once the display has them;
    // false (nothing done) when the picture must be copied instead.
    virtual bool present(const QvPixels& picture, const std::vector<gfx::Rect>& areas) = 0;
    // Before the window goes: nothing more is sent, and what was is done.
    virtual void forget() = 0;
};

class DirectPresenter {
public:
    virtual ~DirectPresenter() = default;
    // Any thread: the target of a window about to be made.
    virtual std::shared_ptr<DirectTarget> newTarget() = 0;
};

// What can be learnt of the desktop before SDL starts, which takes far
// longer: the screens, for laying out the first window meanwhile, and a
// presenter. Each is nothing where the layer cannot tell ahead.
struct DesktopAhead {
    std::optional<Screens> screens;
    std::unique_ptr<DirectPresenter> presenter;
};

// How a window that was never shown is shown minimised.
enum class MinimizedStart {
    ShowThenMinimize,        // shown, and minimised at once
    MinimizeAfterFirstFrame, // shown, and minimised with its first picture
    Done,                    // the layer showed it minimised itself
};

class DesktopLayer {
public:
    virtual ~DesktopLayer() = default;

    // The desktop's scale for the display of window (an SDL window of its).
    virtual DesktopScale scale(SDL_Window*) { return DesktopScale(); }
    // Before the first window, once the scale is known.
    virtual void prepareWindows(DesktopScale) {}
    // The connection SDL's events for window arrive on; -1 where it cannot
    // be waited on (the driver then naps).
    virtual int connection(SDL_Window*) { return -1; }
    // Whether windows are drawn into SDL's frame buffer for them rather than
    // through a renderer.
    virtual bool drawsIntoFrameBuffer() const { return false; }
    // A window just made, before it is first shown.
    virtual void windowMade(SDL_Window*, const WindowOptions&) {}
    // Shows a hidden window minimised, as far as the desktop lets a window
    // start so without being shown first.
    virtual MinimizedStart showMinimized(SDL_Window*) { return MinimizedStart::ShowThenMinimize; }
    // Before SDL shows a hidden window as it is (not minimised).
    virtual void showingNormally(SDL_Window*) {}
    // The layer's own selection (QV_CLIPBOARD, QV_PRIMARY); nullptr where
    // SDL's serves (the clipboard) or none is offered (the text selected
    // last).
    virtual Selection* selection(int /*which*/) { return nullptr; }
    // The connection its selections talk over; nullptr for none.
    virtual SelectionConnection* selectionConnection() { return nullptr; }
};

// Before SDL starts: what the layer SDL will open can tell ahead.
DesktopAhead readDesktopAhead();

// Once SDL's video is up, from the window system SDL reports for anchor (a
// window of its, never shown): the layer for it, or one that adds nothing.
std::unique_ptr<DesktopLayer> chooseDesktopLayer(SDL_Window* anchor);

} // namespace host::sdl
