/*
 * Stores a new capacity in the shared setting; zero restores the default.
 */
#include "controls/mle_capacity.h"

namespace pm::controls {

void setMleCapacityForTesting(std::size_t bytes) {
    mleCapacitySetting().store(bytes ? bytes : kDefaultMleCapacity, std::memory_order_relaxed);
}

} // namespace pm::controls
