// The driver reports what the desktop did, but not the echoes of what the
// window system asked for.
#include "host/sdl/state_sync.h"

#include <gtest/gtest.h>

using host::ShowState;
using host::sdl::Geometry;
using host::sdl::StateSync;

namespace {

// A request holds reports back until the desktop reaches the requested state, so Normal on the way
// to Minimized gives no report.
TEST(StateSync, ARequestIsNotEchoedWhileTheDesktopPassesThroughOtherStates) {
    StateSync sync(Geometry{10, 20, 300, 200});
    sync.requestState(ShowState::Minimized);
    auto now = StateSync::Clock::now();
    // Mapped first, iconified a moment later.
    EXPECT_FALSE(sync.observeState(ShowState::Normal, now));
    EXPECT_FALSE(sync.observeState(ShowState::Minimized, now));
    // Reaching the requested state ends the wait at once, without running to the deadline.
    EXPECT_FALSE(sync.pendingUntil());
    EXPECT_EQ(sync.state(), ShowState::Minimized);
}

// An empty result means there is nothing to report. Once the request is met, each differing state
// is returned once and becomes the new basis, so the second Minimized is silent.
TEST(StateSync, TheUsersChangesAreReportedOnce) {
    StateSync sync(Geometry{});
    sync.requestState(ShowState::Normal);
    auto now = StateSync::Clock::now();
    EXPECT_FALSE(sync.observeState(ShowState::Normal, now));
    EXPECT_EQ(sync.observeState(ShowState::Minimized, now), ShowState::Minimized);
    EXPECT_FALSE(sync.observeState(ShowState::Minimized, now));
    EXPECT_EQ(sync.observeState(ShowState::Maximized, now), ShowState::Maximized);
    EXPECT_EQ(sync.observeState(ShowState::Normal, now), ShowState::Normal);
}

// The deadline itself already counts as expired: one millisecond before it Normal is still held
// back, and exactly at it Normal is reported and the request dropped.
TEST(StateSync, ARequestTheDesktopNeverCarriesOutStopsHoldingReportsBack) {
    StateSync sync(Geometry{});
    sync.requestState(ShowState::Maximized);
    auto until = sync.pendingUntil();
    ASSERT_TRUE(until);
    EXPECT_FALSE(sync.observeState(ShowState::Normal, *until - std::chrono::milliseconds(1)));
    EXPECT_EQ(sync.observeState(ShowState::Normal, *until), ShowState::Normal);
    EXPECT_FALSE(sync.pendingUntil());
}

// A Hidden observation gives no report and does not replace the remembered state, which stays
// Normal.
TEST(StateSync, HiddenIsNeverReported) {
    StateSync sync(Geometry{});
    sync.requestState(ShowState::Normal);
    auto now = StateSync::Clock::now();
    EXPECT_FALSE(sync.observeState(ShowState::Normal, now));
    EXPECT_FALSE(sync.observeState(ShowState::Hidden, now));
    EXPECT_EQ(sync.state(), ShowState::Normal);
}

TEST(StateSync, GeometryIsReportedWhenItDiffersFromWhatWasLastAgreed) {
    StateSync sync(Geometry{10, 20, 300, 200});
    EXPECT_FALSE(sync.observeGeometry(Geometry{10, 20, 300, 200}));
    auto moved = sync.observeGeometry(Geometry{15, 40, 300, 200});
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, (Geometry{15, 40, 300, 200}));
    EXPECT_FALSE(sync.observeGeometry(Geometry{15, 40, 300, 200}));
    // A requested geometry becomes the agreed one immediately, so its echo from the desktop
    // compares equal and is not reported.
    sync.requestGeometry(Geometry{0, 0, 640, 480});
    EXPECT_FALSE(sync.observeGeometry(Geometry{0, 0, 640, 480}));
}

} // namespace
