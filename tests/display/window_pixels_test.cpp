// The driver's copy of a window's pixels: what was presented, and which
// parts changed since they were last shown.
#include "host/sdl/window_pixels.h"

#include "filled_surface.h"

#include <gtest/gtest.h>

using host::sdl::PixelView;
using host::sdl::WindowPixels;

using hosttest::filled;

namespace {

// With nothing stored yet, the 5 by 5 area passed here cannot limit the copy: the whole 40 by 30
// surface is taken and reported as one rectangle.
TEST(WindowPixels, TheFirstPresentTakesTheWholeSurface) {
    WindowPixels px;
    EXPECT_FALSE(px.hasContent());
    auto s = filled(40, 30, 0x102030);
    px.store(*s, {gfx::Rect{0, 0, 5, 5}});
    std::vector<SDL_Rect> rects;
    std::uint32_t corner = 0;
    bool resized = false;
    ASSERT_TRUE(px.takeChanges([&](const PixelView& v, const std::vector<SDL_Rect>& r) {
        rects = r;
        // The stride is in bytes and a pixel takes four, so dividing by 4 gives pixels per row.
        // Column 39 of row 29 is the last pixel, far outside the area passed.
        corner = v.pixels[39 + 29 * (v.stride / 4)];
        resized = v.resized;
    }));
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].w, 40);
    EXPECT_EQ(rects[0].h, 30);
    EXPECT_EQ(corner & 0xFFFFFF, 0x102030u);
    EXPECT_TRUE(resized);
    EXPECT_FALSE(px.hasChanges());
}

TEST(WindowPixels, LaterPresentsCopyOnlyTheirAreasClippedToTheSurface) {
    WindowPixels px;
    px.store(*filled(40, 30, 0x000000), {});
    // Uses up the first present's changes, so that the next take sees the second present alone.
    px.takeChanges([](const PixelView&, const std::vector<SDL_Rect>&) {});
    // Top-left rectangles: yBottom is the upper edge.
    px.store(*filled(40, 30, 0xFFFFFF), {gfx::Rect{30, 20, 60, 50}});
    // The area spans 30 to 60 across and 20 to 50 down; cut to 40 by 30 it leaves 10 by 10 at (30,
    // 20). The new surface is white everywhere, so black at (5, 5) shows that nothing outside the
    // area was copied.
    std::vector<SDL_Rect> rects;
    std::uint32_t inside = 0, outside = 0;
    ASSERT_TRUE(px.takeChanges([&](const PixelView& v, const std::vector<SDL_Rect>& r) {
        rects = r;
        inside = v.pixels[35 + 25 * (v.stride / 4)];
        outside = v.pixels[5 + 5 * (v.stride / 4)];
        EXPECT_FALSE(v.resized);
    }));
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].x, 30);
    EXPECT_EQ(rects[0].y, 20);
    EXPECT_EQ(rects[0].w, 10);
    EXPECT_EQ(rects[0].h, 10);
    EXPECT_EQ(inside & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(outside & 0xFFFFFF, 0x000000u);
}

// Taking the changes empties only the list of changes: the second take returns false without them,
// yet withAll still hands out the stored pixels.
TEST(WindowPixels, EverythingStaysAvailableForRedrawing) {
    WindowPixels px;
    px.store(*filled(8, 8, 0x00FF00), {});
    px.takeChanges([](const PixelView&, const std::vector<SDL_Rect>&) {});
    EXPECT_FALSE(px.takeChanges([](const PixelView&, const std::vector<SDL_Rect>&) {}));
    int width = 0;
    EXPECT_TRUE(px.withAll([&](const PixelView& v) { width = v.width; }));
    EXPECT_EQ(width, 8);
}

} // namespace
