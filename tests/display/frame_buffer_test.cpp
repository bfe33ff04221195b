// Drawing a window's pixels into SDL's frame buffer for it, on SDL's dummy
// video driver, which keeps one in memory.
#include "host/sdl/frame_buffer.h"

#include "filled_surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using host::sdl::WindowPixels;

using hosttest::filled;

namespace {

class FrameBuffer : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("", 0, 0, 50, 40, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (window_)
            SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The frame buffer's pixel at x, y as 0xRRGGBB.
    std::uint32_t shown(int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        std::uint32_t raw = 0;
        std::memcpy(&raw,
                    static_cast<std::uint8_t*>(s->pixels) + y * s->pitch +
                        x * s->format->BytesPerPixel,
                    s->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(raw, s->format, &r, &g, &b);
        return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
    }
    void paintShown(std::uint32_t rgb) {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
    }

    SDL_Window* window_ = nullptr;
    host::sdl::FrameBuffer frame_;
};

TEST_F(FrameBuffer, AWholeDrawShowsThePixelsAndWhiteBeyondThem) {
    WindowPixels px;
    // Smaller than the window: the window system has not caught up with a resize.
    px.store(*filled(30, 20, 0x336699), {});
    paintShown(0xFF0000);
    ASSERT_TRUE(frame_.draw(window_, px, true));
    EXPECT_EQ(shown(0, 0), 0x336699u);
    EXPECT_EQ(shown(29, 19), 0x336699u);
    EXPECT_EQ(shown(30, 5), 0xFFFFFFu);
    EXPECT_EQ(shown(5, 39), 0xFFFFFFu);
    EXPECT_FALSE(px.hasChanges());
}

TEST_F(FrameBuffer, APartialDrawWritesOnlyWhatChangedWithinBothSizes) {
    WindowPixels px;
    // Larger than the window: the part beyond it is never written.
    px.store(*filled(60, 50, 0x000000), {});
    ASSERT_TRUE(frame_.draw(window_, px, true));
    paintShown(0xFF0000);
    // Top-left rectangles: yBottom is the upper edge.
    px.store(*filled(60, 50, 0x00FF00), {gfx::Rect{40, 30, 60, 50}});
    ASSERT_TRUE(frame_.draw(window_, px, false));
    EXPECT_EQ(shown(45, 35), 0x00FF00u);
    EXPECT_EQ(shown(49, 39), 0x00FF00u);
    EXPECT_EQ(shown(39, 35), 0xFF0000u) << "outside the change, left as it was";
    EXPECT_EQ(shown(45, 29), 0xFF0000u);
    EXPECT_FALSE(px.hasChanges());
}

TEST_F(FrameBuffer, ANewFrameBufferIsDrawnWholeBeforeAnyEventTellsOfIt) {
    WindowPixels px;
    px.store(*filled(80, 60, 0x336699), {});
    ASSERT_TRUE(frame_.draw(window_, px, true));
    // SDL makes the frame buffer anew at the next draw.
    SDL_SetWindowSize(window_, 70, 55);
    px.store(*filled(80, 60, 0x336699), {gfx::Rect{0, 0, 5, 5}});
    ASSERT_TRUE(frame_.draw(window_, px, false));
    EXPECT_EQ(shown(69, 54), 0x336699u);
}

} // namespace
