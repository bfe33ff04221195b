/*
 * Keeps one control per thread in a thread_local shared_ptr, so another thread holding a copy can
 * still call kill() after the owner has ended. A kill reaches its target by three routes: the
 * flag, the descriptor and the waker.
 */
#include "thread_control.h"

#include <sys/eventfd.h>
#include <unistd.h>

namespace base {

ThreadControl::ThreadControl() {
    killFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

ThreadControl::~ThreadControl() {
    if (killFd_ >= 0)
        ::close(killFd_);
}

namespace {
thread_local std::shared_ptr<ThreadControl> ownControl;

ThreadControl& ensureOwn() {
    if (!ownControl)
        ownControl = std::make_shared<ThreadControl>();
    return *ownControl;
}
} // namespace

std::shared_ptr<ThreadControl> ThreadControl::currentShared() {
    ensureOwn();
    return ownControl;
}

ThreadControl& ThreadControl::current() {
    return ensureOwn();
}

void ThreadControl::adopt(std::shared_ptr<ThreadControl> control) {
    ownControl = std::move(control);
}

void ThreadControl::kill() {
    // Set before either wake-up, so that a woken waiter finds the flag already true.
    killed_.store(true, std::memory_order_release);
    if (killFd_ >= 0) {
        std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(killFd_, &one, sizeof one);
    }
    // The lock is held while the waker runs, so clearWaker() cannot return until the mutex and
    // condition variable it refers to are no longer in use.
    std::lock_guard<std::mutex> g(wakerLock_);
    if (waker_)
        waker_();
}

void ThreadControl::setWaker(std::function<void()> waker) {
    std::lock_guard<std::mutex> g(wakerLock_);
    waker_ = std::move(waker);
}

void ThreadControl::clearWaker() {
    std::lock_guard<std::mutex> g(wakerLock_);
    waker_ = nullptr;
}

void runKillable(const std::function<void()>& body) {
    try {
        body();
    } catch (const ThreadKilled&) {
        // The thread was asked to end; its stack has been unwound.
    }
}

} // namespace base
