#include "controls/mle_capacity.h"

#include <atomic>

namespace pm::controls {

namespace {

std::atomic<std::size_t> capacity{kDefaultMleCapacity};

} // namespace

std::size_t mleCapacity() {
    return capacity.load(std::memory_order_relaxed);
}

void setMleCapacityForTesting(std::size_t bytes) {
    capacity.store(bytes ? bytes : kDefaultMleCapacity, std::memory_order_relaxed);
}

} // namespace pm::controls
