// The tests' one wait for a state another thread or process brings about:
// the condition is looked at again and again until it holds or the patience
// runs out, never a fixed sleep.
#pragma once

#include <chrono>
#include <thread>

namespace qvtest {

// Generous: the machine may be loaded; only a hang should reach it.
constexpr auto kPatience = std::chrono::seconds(60);

// True once condition() holds; false when it still does not after patience.
// Between looks the thread sleeps for interval (zero: it only yields).
template <class Condition>
bool waitUntil(Condition&& condition, std::chrono::milliseconds patience = kPatience,
               std::chrono::microseconds interval = std::chrono::milliseconds(1)) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (interval.count() > 0)
            std::this_thread::sleep_for(interval);
        else
            std::this_thread::yield();
    }
}

} // namespace qvtest
