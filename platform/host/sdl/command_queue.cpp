/*
 * Hands commands between threads under one lock: push appends in order, takeAll empties the queue
 * in one step, and close makes every later push fail.
 */
#include "host/sdl/command_queue.h"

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
    // Declared before the guard, so it is destroyed after the unlock: the dropped commands'
    // destructors may then use the queue without deadlock.
    std::deque<Command> dropped;
    std::lock_guard<std::mutex> g(lock_);
    closed_ = true;
    dropped.swap(commands_);
}

} // namespace host::sdl
