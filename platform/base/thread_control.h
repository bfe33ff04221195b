// Cooperative thread kill. A thread of ours can be asked to end; it ends at
// the next blocking wait of the platform (a read, a semaphore wait, a wait for
// a message or a reply), by unwinding its stack with ThreadKilled, so that
// every lock it holds is released on the way out.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace base {

// Thrown in a killed thread to unwind it; caught where the thread started.
struct ThreadKilled {};

class ThreadControl {
public:
    ThreadControl();
    ~ThreadControl();
    ThreadControl(const ThreadControl&) = delete;
    ThreadControl& operator=(const ThreadControl&) = delete;

    // The calling thread's control, created on first use.
    static ThreadControl& current();
    static std::shared_ptr<ThreadControl> currentShared();

    // Makes control the calling thread's own. A thread starter creates the
    // control before the thread runs, so that the new thread can be found and
    // killed from the moment it exists; the new thread adopts it first thing.
    static void adopt(std::shared_ptr<ThreadControl> control);

    // Asks the thread to end and wakes the wait it is blocked in, if any.
    void kill();
    bool killed() const { return killed_.load(std::memory_order_acquire); }
    void throwIfKilled() const {
        if (killed())
            throw ThreadKilled{};
    }

    // A descriptor that becomes readable once the thread is killed; include it
    // in poll() so that blocking descriptor waits end on a kill.
    int killFd() const { return killFd_; }

    // While a waker is set, kill() calls it (with no lock of the waiter held)
    // so that a condition-variable wait notices the kill.
    void setWaker(std::function<void()> waker);
    void clearWaker();

private:
    std::atomic<bool> killed_{false};
    int killFd_ = -1;
    std::mutex wakerLock_;
    std::function<void()> waker_;
};

// Waits on cv until pred() holds; throws ThreadKilled if the calling thread
// is killed first.
template <class Pred>
void waitKillable(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, Pred pred) {
    ThreadControl& self = ThreadControl::current();
    std::mutex* m = lock.mutex();
    lock.unlock();
    self.setWaker([m, &cv] {
        std::lock_guard<std::mutex> g(*m);
        cv.notify_all();
    });
    lock.lock();
    cv.wait(lock, [&] { return self.killed() || pred(); });
    lock.unlock();
    self.clearWaker();
    lock.lock();
    if (!pred())
        self.throwIfKilled();
}

// As waitKillable, with a deadline; returns pred() at the end.
template <class Pred, class Clock, class Duration>
bool waitKillableUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                       const std::chrono::time_point<Clock, Duration>& deadline, Pred pred) {
    ThreadControl& self = ThreadControl::current();
    std::mutex* m = lock.mutex();
    lock.unlock();
    self.setWaker([m, &cv] {
        std::lock_guard<std::mutex> g(*m);
        cv.notify_all();
    });
    lock.lock();
    bool ok = cv.wait_until(lock, deadline, [&] { return self.killed() || pred(); });
    lock.unlock();
    self.clearWaker();
    lock.lock();
    if (pred())
        return true;
    if (ok)
        self.throwIfKilled();
    return false;
}

// Runs body on the calling thread and absorbs ThreadKilled; for the entry
// function of every killable thread.
void runKillable(const std::function<void()>& body);

} // namespace base
