// What the window system and the driver agree a host window looks like, so
// that the desktop's changes are reported once and the driver's own requests
// are not echoed back as if the user had made them.
#pragma once

#include "host/driver.h"

#include <chrono>
#include <optional>

namespace host::sdl {

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Geometry&) const = default;
};

class StateSync {
public:
    using Clock = std::chrono::steady_clock;

    explicit StateSync(const Geometry& g) : geometry_(g) {}

    ShowState state() const { return state_; }
    const Geometry& geometry() const { return geometry_; }

    // The window system asked for this.
    void requestState(ShowState s);
    void requestGeometry(const Geometry& g) { geometry_ = g; }

    // The host shows this now: the state to report, if any. A request still
    // on its way through the desktop holds back reports for a while, since the
    // host passes through other states before it gets there.
    std::optional<ShowState> observeState(ShowState actual, Clock::time_point now);
    std::optional<Geometry> observeGeometry(const Geometry& actual);

    // When a request that never came true stops holding reports back.
    std::optional<Clock::time_point> pendingUntil() const;

private:
    static constexpr auto kSettleTime = std::chrono::milliseconds(1500);

    ShowState state_ = ShowState::Hidden;
    std::optional<ShowState> pending_;
    Clock::time_point pendingDeadline_{};
    Geometry geometry_;
};

} // namespace host::sdl
