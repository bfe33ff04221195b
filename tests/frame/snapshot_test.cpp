// Pictures to look at: the frame with the Edit pull-down open and Paste
// greyed, and the program's icon enlarged. Written to the working directory.
#include "frame_fixture.h"

#include "core/window_system.h"

using namespace frametest;
namespace t = pm::testing;

TEST_F(FrameTest, SnapshotOfTheEditPullDownWithPasteGreyed) {
    ASSERT_NE(createProgramFrame(), NULLHANDLE);
    showAndActivate(frame_);
    // Item 12 is Paste. This must come before the pull-down opens, since the greying is done on
    // initialisation.
    subclass().greyOnInit = {12};
    altLetter('e');
    key(host::Key::Down); // Copy highlighted
    ASSERT_TRUE(WinIsWindowVisible(pulldown(1)));
    // The second parameter is the mask of attributes asked for, so a nonzero answer means the
    // disabled bit is set.
    EXPECT_TRUE(WinSendMsg(pulldown(1), MM_QUERYITEMATTR, MPFROM2SHORT(12, FALSE),
                           MPFROMSHORT(MIA_DISABLED)));
    t::pumpUntil([] { return true; });
    EXPECT_TRUE(t::screenSnapshot("frame_edit_pulldown.png"));
}

TEST_F(FrameTest, SnapshotOfTheIconEightTimesLarger) {
    ASSERT_NE(createProgramFrame(), NULLHANDLE);
    std::vector<std::uint32_t> icon;
    {
        pm::WindowSystem& ws = pm::WindowSystem::get();
        // The window table is shared, so the pixels are copied under the lock and used after it is
        // released.
        std::lock_guard<std::mutex> g(ws.lock);
        icon = ws.find(frame_)->iconArgb;
    }
    ASSERT_EQ(icon.size(), 32u * 32u);
    // The side is 32 * 8 + 2 * 16 = 288 pixels.
    constexpr int kScale = 8, kMargin = 16, kSide = 32 * kScale + 2 * kMargin;
    gfx::Surface surface(kSide, kSide);
    {
        gfx::Painter p(surface, 0, 0, gfx::Rect{0, 0, kSide, kSide});
        p.fillRect(gfx::Rect{0, 0, kSide, kSide}, gfx::colors::dialogBackground);
        p.drawImage(icon.data(), 32, 32,
                    gfx::Rect{kMargin, kMargin, kSide - kMargin, kSide - kMargin});
    }
    // Each icon pixel is an 8x8 block; transparent ones show the grey.
    for (int y = 0; y < 32; y += 5)
        for (int x = 0; x < 32; x += 3) {
            std::uint32_t want = icon[static_cast<size_t>(y * 32 + x)];
            // Adding 4 samples the middle of the 8x8 block, away from its neighbours: icon pixel
            // (3, 0) is read at (16 + 24 + 4, 16 + 4) = (44, 20).
            std::uint32_t got = surface.pixel(kMargin + x * kScale + 4, kMargin + y * kScale + 4);
            // The top byte is alpha. Partly transparent pixels are blended with the background and
            // match neither colour, so they are not compared.
            if ((want >> 24) == 0xFF) {
                EXPECT_EQ(got & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
            } else if ((want >> 24) == 0) {
                EXPECT_EQ(got & 0xFFFFFF, gfx::colors::dialogBackground) << x << "," << y;
            }
        }
    EXPECT_TRUE(surface.writePng("frame_icon_8x.png"));
}
