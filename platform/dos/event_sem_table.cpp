/*
 * Keeps the process's event semaphores in a table of slots. Each operation on a handle takes the
 * one table lock and then resolves the handle through find, so no close can come between the
 * lookup and the change that follows. Waiters sleep on their semaphore's own condition variable
 * with that same lock, and the count of waiters keeps close from freeing a semaphore still in use.
 */
#include "event_sem_table.h"

#include "base/thread_control.h"
#include "doscalls.h"

#include <chrono>

namespace dos {

namespace {

constexpr std::size_t kMaxSlots = 0x10000;
constexpr ULONG kMaxPosts = 0xFFFF;

// Index 5 with generation 2 gives 0x00020005.
HEV makeHandle(std::size_t index, std::uint16_t generation) {
    return (static_cast<HEV>(generation) << 16) | static_cast<HEV>(index);
}

} // namespace

EventSemTable& EventSemTable::instance() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto* table = new EventSemTable;
    return *table;
}

EventSemTable::Sem* EventSemTable::find(HEV hev) {
    const std::size_t index = hev & 0xFFFF;
    const auto generation = static_cast<std::uint16_t>(hev >> 16);
    if (generation == 0 || index >= slots_.size())
        return nullptr;
    Slot& slot = slots_[index];
    // After a close the generation still matches until create reuses the slot, but sem is null by
    // then, so the closed handle is refused.
    return slot.generation == generation ? slot.sem.get() : nullptr;
}

APIRET EventSemTable::create(bool posted, HEV* out) {
    std::lock_guard<std::mutex> g(lock_);
    std::size_t index;
    if (!free_.empty()) {
        index = free_.front();
        free_.pop_front();
    } else if (slots_.size() < kMaxSlots) {
        index = slots_.size();
        slots_.emplace_back();
    } else {
        return ERROR_TOO_MANY_HANDLES;
    }
    Slot& slot = slots_[index];
    // A slot's first use gets generation 1. After 0xFFFF the counter wraps to 0, which find
    // rejects, so it moves on to 1.
    if (++slot.generation == 0)
        slot.generation = 1;
    slot.sem = std::make_unique<Sem>();
    slot.sem->posts = posted ? 1 : 0;
    *out = makeHandle(index, slot.generation);
    return NO_ERROR;
}

APIRET EventSemTable::wait(HEV hev, ULONG timeoutMs) {
    std::unique_lock<std::mutex> lock(lock_);
    Sem* sem = find(hev);
    if (sem == nullptr)
        return ERROR_INVALID_HANDLE;
    if (sem->posts > 0)
        return NO_ERROR;
    if (timeoutMs == SEM_IMMEDIATE_RETURN)
        return ERROR_TIMEOUT;

    // Must be declared after lock: locals are destroyed in reverse order, so the count drops
    // before the mutex is released.
    struct Waiting {
        Sem* sem;
        ~Waiting() { --sem->waiters; } // runs with lock_ held, also on a kill
    } waiting{sem};
    ++sem->waiters;
    auto posted = [sem] { return sem->posts > 0; };
    if (timeoutMs == SEM_INDEFINITE_WAIT) {
        base::waitKillable(lock, sem->cv, posted);
        return NO_ERROR;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    return base::waitKillableUntil(lock, sem->cv, deadline, posted) ? NO_ERROR : ERROR_TIMEOUT;
}

APIRET EventSemTable::post(HEV hev) {
    std::lock_guard<std::mutex> g(lock_);
    Sem* sem = find(hev);
    if (sem == nullptr)
        return ERROR_INVALID_HANDLE;
    if (sem->posts >= kMaxPosts)
        return ERROR_TOO_MANY_POSTS;
    // A second post raises the count from 1 to 2 and returns ERROR_ALREADY_POSTED; the step from 0
    // to 1 has already notified the waiters.
    if (sem->posts++ > 0)
        return ERROR_ALREADY_POSTED;
    sem->cv.notify_all();
    return NO_ERROR;
}

APIRET EventSemTable::reset(HEV hev, ULONG* postCount) {
    std::lock_guard<std::mutex> g(lock_);
    Sem* sem = find(hev);
    if (sem == nullptr)
        return ERROR_INVALID_HANDLE;
    // Copied before the count is cleared, and also when the semaphore was already reset, which
    // reports 0.
    if (postCount != nullptr)
        *postCount = sem->posts;
    if (sem->posts == 0)
        return ERROR_ALREADY_RESET;
    sem->posts = 0;
    return NO_ERROR;
}

APIRET EventSemTable::query(HEV hev, ULONG* postCount) {
    if (postCount == nullptr)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> g(lock_);
    Sem* sem = find(hev);
    if (sem == nullptr)
        return ERROR_INVALID_HANDLE;
    *postCount = sem->posts;
    return NO_ERROR;
}

APIRET EventSemTable::close(HEV hev) {
    std::lock_guard<std::mutex> g(lock_);
    Sem* sem = find(hev);
    if (sem == nullptr)
        return ERROR_INVALID_HANDLE;
    // A woken waiter counts until it has left wait, so this can still refuse just after a post.
    if (sem->waiters > 0)
        return ERROR_SEM_BUSY;
    const std::size_t index = hev & 0xFFFF;
    slots_[index].sem.reset();
    free_.push_back(static_cast<std::uint16_t>(index));
    return NO_ERROR;
}

} // namespace dos
