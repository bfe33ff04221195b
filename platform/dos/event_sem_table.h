// Event semaphores of this process, reached through 32-bit handles.
//
// A handle is a slot index (low 16 bits) and the slot's generation (high 16
// bits, never 0). Closing a semaphore advances its slot's generation and
// freed slots are reused oldest first, so a stale or made-up handle is
// refused with ERROR_INVALID_HANDLE instead of reaching another semaphore.
#pragma once

#include "os2def.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace dos {

class EventSemTable {
public:
    static EventSemTable& instance();

    APIRET create(bool posted, HEV* out);
    // Killable; ERROR_TIMEOUT when timeoutMs ran out first.
    APIRET wait(HEV hev, ULONG timeoutMs);
    APIRET post(HEV hev);
    APIRET reset(HEV hev, ULONG* postCount);
    APIRET query(HEV hev, ULONG* postCount);
    // ERROR_SEM_BUSY while a thread waits on it: the waiter would otherwise
    // wait on something nobody can post any more.
    APIRET close(HEV hev);

private:
    struct Sem {
        ULONG posts = 0; // posted while nonzero
        unsigned waiters = 0;
        std::condition_variable cv;
    };
    struct Slot {
        std::uint16_t generation = 0;
        std::unique_ptr<Sem> sem; // null while the slot is free
    };

    Sem* find(HEV hev); // with lock_ held

    std::mutex lock_; // guards the table and every semaphore in it
    std::deque<Slot> slots_;
    std::deque<std::uint16_t> free_;
};

} // namespace dos
