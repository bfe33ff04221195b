/*
 * Separates the desktop's own changes from the echoes of our requests. A request is recorded as
 * the agreed state at once, so seeing it come true reports nothing; a differing observation is
 * reported once and becomes the new agreed state. For show states, a pending request also silences
 * differing observations until its deadline.
 */
#include "host/sdl/state_sync.h"

namespace host::sdl {

void StateSync::requestState(ShowState s) {
    state_ = s;
    pending_ = s;
    pendingDeadline_ = Clock::now() + kSettleTime;
}

std::optional<ShowState> StateSync::observeState(ShowState actual, Clock::time_point now) {
    if (pending_) {
        if (actual == *pending_) {
            pending_.reset();
            return std::nullopt;
        }
        // With the settle time of 1500 ms, another state seen after 400 ms is taken as a passing
        // one; seen after 1600 ms, the request is given up and that state is judged like any
        // other.
        if (now < pendingDeadline_)
            return std::nullopt;
        pending_.reset();
    }
    // Only the program hides windows; the desktop minimises them.
    if (actual == state_ || actual == ShowState::Hidden)
        return std::nullopt;
    state_ = actual;
    return actual;
}

std::optional<Geometry> StateSync::observeGeometry(const Geometry& actual) {
    if (actual == geometry_)
        return std::nullopt;
    geometry_ = actual;
    return actual;
}

std::optional<StateSync::Clock::time_point> StateSync::pendingUntil() const {
    if (!pending_)
        return std::nullopt;
    return pendingDeadline_;
}

} // namespace host::sdl
