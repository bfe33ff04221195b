// Showing a window's pixels through SDL's frame buffer for it, on SDL's dummy
// video driver, which keeps one in memory in the window system's format.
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

TEST_F(FrameBuffer, OnceLentStoresGoStraightIntoTheFrameBuffer) {
    WindowPixels px;
    px.store(*filled(50, 40, 0x336699), {});
    ASSERT_TRUE(frame_.draw(window_, px, true));
    EXPECT_EQ(shown(49, 39), 0x336699u);
    EXPECT_FALSE(px.wantsWholePicture()) << "the driver's copy held all of it";
    paintShown(0xFF0000);
    // Top-left rectangles: yBottom is the upper edge.
    px.store(*filled(50, 40, 0x00FF00), {gfx::Rect{10, 10, 20, 20}});
    EXPECT_EQ(shown(15, 15), 0x00FF00u) << "in the frame buffer before any draw";
    EXPECT_EQ(shown(5, 5), 0xFF0000u) << "outside the change, left as it was";
    EXPECT_TRUE(px.hasChanges());
    ASSERT_TRUE(frame_.draw(window_, px, false));
    EXPECT_FALSE(px.hasChanges());
    EXPECT_TRUE(px.hasContent());
}

TEST_F(FrameBuffer, APictureOfAnotherSizeWaitsForTheFrameBufferAndIsAskedForOnce) {
    WindowPixels px;
    px.store(*filled(50, 40, 0x336699), {});
    ASSERT_TRUE(frame_.draw(window_, px, true));
    paintShown(0xFF0000);
    // The window system has grown its window before the desktop did.
    px.store(*filled(80, 60, 0x00FF00), {});
    EXPECT_EQ(shown(49, 39), 0xFF0000u) << "nothing written into a smaller frame buffer";
    EXPECT_FALSE(px.wantsWholePicture()) << "it would not fit yet";
    // SDL makes the frame buffer anew at the next draw, before any event
    // tells of the new size; the old one is gone.
    SDL_SetWindowSize(window_, 80, 60);
    ASSERT_TRUE(frame_.draw(window_, px, false));
    EXPECT_EQ(shown(79, 59), 0xFFFFFFu) << "white until the picture comes";
    EXPECT_FALSE(px.hasContent());
    EXPECT_TRUE(px.wantsWholePicture());
    EXPECT_FALSE(px.wantsWholePicture()) << "asked for once";
    px.store(*filled(80, 60, 0x00FF00), {gfx::Rect{0, 0, 80, 60}});
    EXPECT_EQ(shown(79, 59), 0x00FF00u);
    EXPECT_TRUE(px.hasContent());
}

TEST_F(FrameBuffer, APartOfThePictureAtTheNewSizeStillAsksForAllOfIt) {
    WindowPixels px;
    px.store(*filled(50, 40, 0x336699), {});
    ASSERT_TRUE(frame_.draw(window_, px, true));
    SDL_SetWindowSize(window_, 70, 55);
    ASSERT_TRUE(frame_.draw(window_, px, false));
    px.store(*filled(70, 55, 0x00FF00), {gfx::Rect{0, 0, 5, 5}});
    EXPECT_EQ(shown(2, 2), 0x00FF00u);
    EXPECT_TRUE(px.wantsWholePicture());
}

} // namespace
