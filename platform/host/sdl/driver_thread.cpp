#include "host/sdl/driver_thread.h"

#include "host/sdl/display.h"
#include "host/sdl/driver_log.h"
#include "host/sdl/sdl_video.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace host::sdl {

bool CommandQueue::push(Command c) {
    {
        std::lock_guard<std::mutex> g(lock_);
        if (!closed_) {
            commands_.push_back(std::move(c));
            return true;
        }
    }
    return false; // c is destroyed outside the lock
}

std::deque<CommandQueue::Command> CommandQueue::takeAll() {
    std::lock_guard<std::mutex> g(lock_);
    return std::exchange(commands_, {});
}

void CommandQueue::close() {
    std::deque<Command> dropped;
    std::lock_guard<std::mutex> g(lock_);
    closed_ = true;
    dropped.swap(commands_);
}

namespace {

// Driver threads still running when the process exits. A window system
// usually keeps its driver to the end, and its thread must not be inside
// Xlib while the exiting process unloads it.
struct LiveThreads {
    std::mutex lock;
    std::vector<DriverThread*> threads;
};

LiveThreads& live() {
    static auto* l = new LiveThreads; // never destroyed: used during exit
    return *l;
}

void stopAllAtExit() {
    LiveThreads& l = live();
    std::lock_guard<std::mutex> g(l.lock);
    for (DriverThread* t : l.threads)
        t->stopForExit();
    l.threads.clear();
}

} // namespace

void stopDriversBeforeLibrariesAtExit() {
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(stopAllAtExit); });
}

namespace {

void enlist(DriverThread* t) {
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(stopAllAtExit); });
    LiveThreads& l = live();
    std::lock_guard<std::mutex> g(l.lock);
    l.threads.push_back(t);
}

void discharge(DriverThread* t) {
    LiveThreads& l = live();
    std::lock_guard<std::mutex> g(l.lock);
    std::erase(l.threads, t);
}

} // namespace

DriverThread::DriverThread(const std::atomic<EventSink*>& sink) : sink_(sink) {
    std::promise<std::optional<Screens>> ready;
    auto result = ready.get_future();
    // The thread owns the promise: it may still be inside set_value when the
    // answer is already here.
    thread_ = std::thread([this, ready = std::move(ready)]() mutable { run(ready); });
    screens_ = result.get();
    enlist(this);
}

DriverThread::~DriverThread() {
    discharge(this);
    post([](Display& d) { d.stop(); });
    if (thread_.joinable())
        thread_.join();
}

void DriverThread::stopForExit() {
    if (!thread_.joinable())
        return;
    post([](Display& d) { d.stop(); });
    if (whenFinished_.wait_for(std::chrono::seconds(3)) == std::future_status::ready)
        thread_.join();
    else
        thread_.detach();
}

void DriverThread::post(CommandQueue::Command c) {
    if (queue_.push(std::move(c)))
        wake();
}

void DriverThread::wake() {
    if (!wakePending_.exchange(true))
        wait_.wake();
}

// The display answered the driver's first look but not SDL, after the program
// went on to make its windows: it cannot go on without them, as when the
// display goes away later.
void DriverThread::endWithoutDisplay() {
    discharge(this);
    logLine(std::string("cannot open the display: ") + SDL_GetError());
    flushLog();
    std::exit(1);
}

void DriverThread::run(std::promise<std::optional<Screens>>& ready) {
    struct Finished {
        std::promise<void>& done;
        ~Finished() { done.set_value(); }
    } finished{finished_}; // told last, once SDL is gone
    // Under X11 the program lays out its first window while SDL starts.
    DesktopAhead ahead = readDesktopAhead();
    presenter_ = std::move(ahead.presenter);
    if (ahead.screens)
        ready.set_value(*ahead.screens);
    SdlVideo video;
    std::optional<Screens> found = video.ok() && wait_.ok() ? sdlScreens() : std::nullopt;
    if (!found) {
        queue_.close();
        if (ahead.screens)
            endWithoutDisplay();
        ready.set_value(std::nullopt);
        return;
    }
    Screens screens = ahead.screens.value_or(*found);
    // Never shown: it leads to the window system SDL opened, and to the
    // connection to wait on.
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> anchor(
        SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN), SDL_DestroyWindow);
    std::unique_ptr<DesktopLayer> layer = chooseDesktopLayer(anchor.get());
    wait_.watchDisplay(layer->connection(anchor.get()));
    if (!ahead.screens) {
        screens.scale = layer->scale(anchor.get());
        layer->prepareWindows(screens.scale);
        // Told before the rest is set up: the first window can be laid out
        // and painted meanwhile, and its commands wait in the queue.
        ready.set_value(screens);
    }
    SDL_StartTextInput();
    {
        Display display(sink_, screens.extent, screens.scale, *layer);
        if (int fd = display.selectionConnection(); fd >= 0)
            wait_.watchAlso(fd);
        int timeout = -1;
        while (display.running()) {
            wait_.wait(timeout);
            // Cleared before taking the commands: a push after this wakes us again.
            wakePending_ = false;
            SDL_Event e;
            while (SDL_PollEvent(&e))
                display.handle(e);
            display.endOfEvents();
            for (auto& command : queue_.takeAll())
                command(display);
            timeout = display.finishRound();
        }
        queue_.close();
    }
}

} // namespace host::sdl
