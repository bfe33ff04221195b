// The one thread that makes every SDL call. Other threads queue commands for
// it and wake it; it waits for SDL's events and the commands together.
#pragma once

#include "host/driver.h"
#include "host/sdl/desktop_layer.h"
#include "host/sdl/desktop_scale.h"
#include "host/sdl/display_wait.h"
#include "host/sdl/screens.h"

#include <SDL.h>

#include <atomic>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace host::sdl {

class Display;

// Work other threads hand to the driver thread. Pushing never waits for the
// driver thread, only for the short lock around the queue itself.
class CommandQueue {
public:
    using Command = std::function<void(Display&)>;

    // False once closed: the command is dropped (and with it anything it
    // would have answered).
    bool push(Command c);
    std::deque<Command> takeAll();
    void close();

private:
    std::mutex lock_;
    std::deque<Command> commands_;
    bool closed_ = false;
};

// Exit handlers run newest first. Libraries a window loads (Mesa, behind
// SDL's Wayland windows, with threads of its own) register theirs after the
// driver's first one, and would tear down under a driver still drawing:
// called once a window has been drawn, this has the drivers stop first.
void stopDriversBeforeLibrariesAtExit();

class DriverThread {
public:
    // Starts the thread and waits until the screens are known or SDL failed;
    // where the desktop layer reads them ahead of SDL (X11), that is before
    // SDL starts.
    explicit DriverThread(const std::atomic<EventSink*>& sink);
    ~DriverThread();
    DriverThread(const DriverThread&) = delete;
    DriverThread& operator=(const DriverThread&) = delete;

    bool started() const { return screens_.has_value(); }
    // In units.
    int screenWidth() const { return units(screens_ ? screens_->first.w : 0); }
    int screenHeight() const { return units(screens_ ? screens_->first.h : 0); }
    int largestWindowWidth() const { return units(screens_ ? screens_->extent.x : 0); }
    int largestWindowHeight() const { return units(screens_ ? screens_->extent.y : 0); }
    DesktopScale scale() const { return screens_ ? screens_->scale : DesktopScale(); }
    // Where windows are shown straight from the window system's surfaces;
    // nullptr elsewhere.
    DirectPresenter* directPresenter() const { return presenter_.get(); }

    // Queues work for the driver thread without waiting for it.
    void post(CommandQueue::Command c);
    // Makes the driver thread look at what changed (e.g. new pixels).
    void wake();

    // Ends the thread before the process tears down the libraries it uses;
    // gives up waiting after a while rather than hang the exit.
    void stopForExit();

private:
    int units(int pixels) const { return scale().toUnits(pixels); }
    void run(std::promise<std::optional<Screens>>& ready);
    [[noreturn]] void endWithoutDisplay();

    const std::atomic<EventSink*>& sink_;
    CommandQueue queue_;
    DisplayWait wait_;
    std::atomic<bool> wakePending_{false};
    std::optional<Screens> screens_;
    // Set by the thread before it tells the screens.
    std::unique_ptr<DirectPresenter> presenter_;
    std::promise<void> finished_;
    std::future<void> whenFinished_ = finished_.get_future();
    std::thread thread_;
};

} // namespace host::sdl
