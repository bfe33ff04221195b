#include "thread_control.h"

#include <sys/eventfd.h>
#include <unistd.h>

namespace base {

ThreadControl::ThreadControl() { killFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

ThreadControl::~ThreadControl() {
    if (killFd_ >= 0)
        ::close(killFd_);
}

std::shared_ptr<ThreadControl> ThreadControl::currentShared() {
    thread_local std::shared_ptr<ThreadControl> self = std::make_shared<ThreadControl>();
    return self;
}

ThreadControl& ThreadControl::current() {
    thread_local ThreadControl* self = currentShared().get();
    return *self;
}

void ThreadControl::kill() {
    killed_.store(true, std::memory_order_release);
    if (killFd_ >= 0) {
        std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(killFd_, &one, sizeof one);
    }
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
