// Work other threads hand to the driver thread. Pushing never waits for the
// driver thread, only for the short lock around the queue itself.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <utility>

namespace host::sdl {

class Display;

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

} // namespace host::sdl
