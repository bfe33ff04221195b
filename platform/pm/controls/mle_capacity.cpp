/*
 * Keeps one atomic text capacity, created at the default on first use and shared by its callers.
 */
#include "controls/mle_capacity.h"

#include <atomic>

namespace pm::controls {

std::atomic<std::size_t>& mleCapacitySetting() {
    static std::atomic<std::size_t> capacity{kDefaultMleCapacity};
    return capacity;
}

std::size_t mleCapacity() {
    return mleCapacitySetting().load(std::memory_order_relaxed);
}

} // namespace pm::controls
