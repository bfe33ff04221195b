// The screens of an X display in SDL's order, from the outputs RandR lists.
#include "host/sdl/screens.h"
#include "host/x11/screens_ahead.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using host::sdl::DesktopScale;
using host::x11::x11Screens;

// SDL_Rect has no equality operator; as a tuple, gtest compares all four numbers at once and
// prints them on a mismatch.
auto rect(const SDL_Rect& r) {
    return std::make_tuple(r.x, r.y, r.w, r.h);
}

TEST(X11Screens, PrimaryFirstAndTheExtentOfAllInUse) {
    const SDL_Rect root{0, 0, 5760, 2160};
    // Side by side, these reach x = 1920 + 3840 = 5760 and y = max(1080, 2160) = 2160, the same as
    // the root. Only the row with left alone, expecting 1920 by 1080, tells an extent taken from
    // the outputs from one taken from the root.
    const SDL_Rect left{0, 0, 1920, 1080}, right{1920, 0, 3840, 2160}, off{0, 0, 0, 0};
    struct Case {
        const char* what;
        std::vector<SDL_Rect> outputs;
        // Index into outputs; -1, an index past the end or a zero-sized entry falls back to the
        // first output in use.
        int primary;
        SDL_Rect first;
        SDL_Point extent;
    } cases[] = {
        {"one output", {right}, 0, right, {5760, 2160}},
        {"the primary one second", {left, right}, 1, right, {5760, 2160}},
        {"no primary: the server's first", {left, right}, -1, left, {5760, 2160}},
        {"a primary switched off", {off, right}, 0, right, {5760, 2160}},
        {"a primary past the list", {left}, 3, left, {1920, 1080}},
        {"no output in use: the root", {}, -1, root, {5760, 2160}},
        {"only outputs switched off", {off}, 0, root, {5760, 2160}},
    };
    for (const auto& c : cases) {
        auto s = x11Screens(c.outputs, c.primary, root, DesktopScale(1.5));
        EXPECT_EQ(rect(s.first), rect(c.first)) << c.what;
        EXPECT_EQ(s.extent.x, c.extent.x) << c.what;
        EXPECT_EQ(s.extent.y, c.extent.y) << c.what;
        // 1.5 is exact in binary, so plain equality holds.
        EXPECT_EQ(s.scale.factor(), 1.5) << c.what;
    }
}

} // namespace
