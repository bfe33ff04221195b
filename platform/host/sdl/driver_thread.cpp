#include "host/sdl/driver_thread.h"

#include "host/sdl/display.h"
#include "host/sdl/sdl_video.h"

namespace host::sdl {

DriverThread::DriverThread(const std::atomic<EventSink*>& sink) : sink_(sink) {
    std::promise<std::optional<SDL_Rect>> ready;
    auto result = ready.get_future();
    // The thread owns the promise: it may still be inside set_value when the
    // answer is already here.
    thread_ = std::thread([this, ready = std::move(ready)]() mutable { run(ready); });
    screen_ = result.get();
}

DriverThread::~DriverThread() {
    post([](Display& d) { d.stop(); });
    if (thread_.joinable())
        thread_.join();
}

void DriverThread::post(CommandQueue::Command c) {
    if (queue_.push(std::move(c)))
        wake();
}

void DriverThread::wake() {
    Uint32 type = wakeEvent_.load();
    if (type == 0 || wakePending_.exchange(true))
        return;
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

void DriverThread::run(std::promise<std::optional<SDL_Rect>>& ready) {
    SdlVideo video;
    SDL_Rect bounds{};
    Uint32 wakeType = video.ok() ? SDL_RegisterEvents(1) : static_cast<Uint32>(-1);
    if (!video.ok() || wakeType == static_cast<Uint32>(-1) ||
        SDL_GetDisplayBounds(0, &bounds) != 0) {
        queue_.close();
        ready.set_value(std::nullopt);
        return;
    }
    wakeEvent_ = wakeType;
    SDL_StartTextInput();
    {
        Display display(sink_);
        ready.set_value(bounds);
        int wait = -1;
        while (display.running()) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, wait)) {
                do {
                    if (e.type != wakeType)
                        display.handle(e);
                } while (SDL_PollEvent(&e));
            }
            // Cleared before taking the commands: a push after this wakes us again.
            wakePending_ = false;
            for (auto& command : queue_.takeAll())
                command(display);
            wait = display.finishRound();
        }
        queue_.close();
    }
}

} // namespace host::sdl
