// A large window shown at once, whose pixels are made as it is first shown
// and painted: what it paints must be what is shown, whatever came first.
#include "pm_fixture.h"

#include "core/window_system.h"
#include "testing.h"

#include <memory>

using namespace pmtest;

namespace {

constexpr std::uint32_t kFill = 0x3060C0;

MRESULT EXPENTRY FilledProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
        if (gfx::Painter* p = pm::painterFor(hps))
            p->fillRect(gfx::Rect{r.xLeft, r.yBottom, r.xRight, r.yTop}, kFill);
        WinEndPaint(hps);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

std::uint32_t rgbAt(HWND hwnd, int x, int yFromTop) {
    std::shared_ptr<gfx::Surface> surface;
    std::shared_ptr<std::mutex> lock;
    {
        auto& ws = pm::WindowSystem::get();
        std::lock_guard<std::mutex> g(ws.lock);
        pm::Window* w = ws.find(hwnd);
        surface = w->surface;
        lock = w->surfaceLock;
    }
    std::lock_guard<std::mutex> g(*lock);
    return surface->pixel(x, yFromTop) & 0xFFFFFF;
}

TEST_F(PmTest, ALargeWindowShownAtOnceShowsWhatItPaints) {
    ASSERT_TRUE(WinRegisterClass(hab, "Filled", FilledProc, 0, 0));
    // Shown as it is made or once made: the pixels may be made ahead or by
    // the first paint, whichever comes first.
    struct Case {
        const char* name;
        ULONG style;
        bool showLater;
    } cases[] = {
        {"shown at once", WS_VISIBLE, false},
        {"shown later", 0, true},
    };
    for (const Case& c : cases) {
        HWND w = WinCreateWindow(HWND_DESKTOP, "Filled", c.name, c.style, 0, 0, 700, 500,
                                 NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
        ASSERT_NE(w, NULLHANDLE) << c.name;
        if (c.showLater)
            WinShowWindow(w, TRUE);
        pm::testing::pump();
        EXPECT_EQ(rgbAt(w, 0, 0), kFill) << c.name;
        EXPECT_EQ(rgbAt(w, 699, 499), kFill) << c.name;
        // Larger: new pixels, white until painted, painted at once.
        WinSetWindowPos(w, NULLHANDLE, 0, 0, 900, 700, SWP_SIZE);
        pm::testing::pump();
        EXPECT_EQ(rgbAt(w, 899, 699), kFill) << c.name;
        WinDestroyWindow(w);
    }
}

} // namespace
