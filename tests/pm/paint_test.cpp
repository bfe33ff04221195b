// Painting: order, clipping to parents, and a snapshot of a small tree.
#include "pm_fixture.h"

#include "core/window_system.h"
#include "testing.h"
#include "thread_wait.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <future>
#include <mutex>
#include <thread>

using namespace pmtest;
namespace t = pm::testing;

namespace {

MRESULT EXPENTRY LabelProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
        if (gfx::Painter* p = pm::painterFor(hps)) {
            RECTL all;
            WinQueryWindowRect(hwnd, &all);
            gfx::Rect box{all.xLeft, all.yBottom, all.xRight, all.yTop};
            p->fillRect(box, pm::windowColor(hwnd, PP_BACKGROUNDCOLOR, 0xFFFFFF));
            p->frameRect(box, 0x000000);
            char text[64];
            WinQueryWindowText(hwnd, sizeof text, text);
            p->drawTextInRect(text, box, DT_CENTER | DT_VCENTER, gfx::Font::defaultUi(), 0x000000);
        }
        WinEndPaint(hps);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

struct ColorParam {
    ULONG cb = 12;
    ULONG id = PP_BACKGROUNDCOLOR;
    ULONG len = 4;
    ULONG rgb;
};

class PaintTest : public PmTest {
protected:
    HWND label(HWND parent, const char* text, LONG x, LONG y, LONG cx, LONG cy, ULONG rgb) {
        ColorParam pp;
        pp.rgb = rgb;
        return WinCreateWindow(parent, "Label", text, WS_VISIBLE, x, y, cx, cy, NULLHANDLE,
                               HWND_TOP, 1, nullptr, &pp);
    }
    static std::uint32_t rgbAt(const gfx::Surface& s, int x, int yFromBottom) {
        return s.pixel(x, s.height() - 1 - yFromBottom) & 0xFFFFFF;
    }
};

TEST_F(PaintTest, ChildrenPaintOverParentsAndStayInsideThem) {
    ASSERT_TRUE(WinRegisterClass(hab, "Label", LabelProc, 0, 0));
    HWND top = label(HWND_DESKTOP, "", 0, 0, 320, 200, 0xE0E0E0);
    HWND back = label(top, "Back", 20, 20, 150, 100, 0xFFD0D0);
    HWND front = label(top, "Front", 100, 60, 150, 100, 0xD0D0FF);   // overlaps back
    HWND inner = label(front, "Inner", 100, 50, 150, 100, 0xD0FFD0); // sticks out of front
    ASSERT_NE(inner, NULLHANDLE);
    t::pump();

    std::shared_ptr<gfx::Surface> s;
    {
        auto& ws = pm::WindowSystem::get();
        std::lock_guard<std::mutex> g(ws.lock);
        s = ws.find(top)->surface;
    }
    EXPECT_EQ(rgbAt(*s, 5, 5), 0xE0E0E0u);     // the top itself
    EXPECT_EQ(rgbAt(*s, 30, 25), 0xFFD0D0u);   // back only
    EXPECT_EQ(rgbAt(*s, 110, 70), 0xD0D0FFu);  // front covers back
    EXPECT_EQ(rgbAt(*s, 210, 120), 0xD0FFD0u); // inner inside front
    EXPECT_EQ(rgbAt(*s, 260, 120), 0xE0E0E0u); // inner clipped by front's edge
    ASSERT_TRUE(t::snapshot(top, "pm-window-tree.png"));

    // Repainting the back window alone must not cover the front one.
    WinInvalidateRect(back, nullptr, FALSE);
    t::pump();
    EXPECT_EQ(rgbAt(*s, 110, 70), 0xD0D0FFu);

    // Moving a child repaints where it was.
    WinSetWindowPos(front, HWND_TOP, 170, 60, 150, 100, SWP_MOVE);
    t::pump();
    EXPECT_EQ(rgbAt(*s, 110, 70), 0xFFD0D0u);
    (void)back;
}

TEST_F(PmTest, AMovedTopLevelWindowKeepsItsPixelsAndASizedOneRepaints) {
    HWND top = topWindow();
    HWND inner = child(top, 10, 10, 50, 30);
    ASSERT_NE(inner, NULLHANDLE);
    pm::testing::pump();
    auto paints = [] { return received(WM_PAINT).size(); };
    ASSERT_GT(paints(), 0u);
    struct Step {
        const char* what;
        LONG x, y, cx, cy;
        ULONG fl;
        bool repaints;
    } steps[] = {
        {"moved", 300, 200, 0, 0, SWP_MOVE, false},
        {"moved back and sized", 50, 50, 240, 120, SWP_MOVE | SWP_SIZE, true},
        {"sized", 0, 0, 200, 100, SWP_SIZE, true},
        {"hidden and shown", 0, 0, 0, 0, SWP_HIDE, true},
    };
    for (const Step& s : steps) {
        size_t before = paints();
        WinSetWindowPos(top, NULLHANDLE, s.x, s.y, s.cx, s.cy, s.fl);
        if (s.fl & SWP_HIDE)
            WinSetWindowPos(top, NULLHANDLE, 0, 0, 0, 0, SWP_SHOW);
        pm::testing::pump();
        EXPECT_EQ(paints() > before, s.repaints) << s.what;
    }
}

TEST_F(PaintTest, ScreenSnapshotShowsVisibleWindows) {
    ASSERT_TRUE(WinRegisterClass(hab, "Label", LabelProc, 0, 0));
    HWND a = label(HWND_DESKTOP, "One", 10, 10, 200, 100, 0xFFFFFF);
    HWND b = label(HWND_DESKTOP, "Two", 150, 50, 200, 100, 0xFFFFC0);
    ASSERT_NE(a, NULLHANDLE);
    ASSERT_NE(b, NULLHANDLE);
    t::pump();
    EXPECT_TRUE(t::screenSnapshot("pm-screen.png"));
}

} // namespace

namespace {

constexpr ULONG WM_WATCHDOG = WM_USER + 90;

// Posts WM_WATCHDOG to hwnd after a long while, so that a loop waiting for
// a paint that never comes ends instead of hanging.
class Watchdog {
public:
    explicit Watchdog(HWND hwnd)
        : thread_([this, hwnd] {
              std::unique_lock<std::mutex> lk(m_);
              if (!cv_.wait_for(lk, std::chrono::seconds(10), [this] { return done_; })) {
                  fired_ = true;
                  WinPostMsg(hwnd, WM_WATCHDOG, nullptr, nullptr);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> g(m_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    bool fired() const { return fired_; }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

// Gets messages until a WM_PAINT is dispatched; false when it came only
// after the watchdog had given up on it.
bool paintArrives(HAB hab, const Watchdog& watchdog) {
    QMSG q;
    while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) {
        if (q.msg == WM_WATCHDOG)
            return false;
        WinDispatchMsg(hab, &q);
        if (q.msg == WM_PAINT)
            return !watchdog.fired();
    }
    return false;
}

} // namespace

// Frames follow one another at a bounded rate; a change right after a paint
// must still reach the screen when nothing else happens.
TEST_F(PmTest, AChangeRightAfterAPaintIsPaintedWithoutFurtherMessages) {
    HWND w = topWindow();
    ASSERT_NE(w, NULLHANDLE);
    Watchdog watchdog(w);
    ASSERT_TRUE(paintArrives(hab, watchdog));
    for (int i = 0; i < 3; ++i) {
        WinInvalidateRect(w, nullptr, FALSE);
        ASSERT_TRUE(paintArrives(hab, watchdog)) << "change " << i << " was never painted";
    }
}

TEST_F(PmTest, AChangeFromAnotherThreadWakesALoopWaitingForATimer) {
    HWND w = topWindow();
    ASSERT_NE(w, NULLHANDLE);
    Watchdog watchdog(w);
    ASSERT_TRUE(paintArrives(hab, watchdog));
    ASSERT_EQ(WinStartTimer(hab, w, 3, 60000), 3u);
    // A change right after that paint, so the next one waits for its turn;
    // the other thread's change comes once that is done and the loop waits.
    WinInvalidateRect(w, nullptr, FALSE);
    std::atomic<pid_t> loopThread{static_cast<pid_t>(::gettid())};
    std::promise<void> painted;
    std::thread other([w, &loopThread, done = painted.get_future()] {
        done.wait();
        // Only once the loop sleeps, waiting for the timer.
        EXPECT_TRUE(qvtest::waitUntilBlocked(loopThread, std::chrono::seconds(30)));
        WinInvalidateRect(w, nullptr, FALSE);
    });
    EXPECT_TRUE(paintArrives(hab, watchdog));
    painted.set_value();
    EXPECT_TRUE(paintArrives(hab, watchdog)) << "the other thread's change waited for the timer";
    other.join();
    WinStopTimer(hab, w, 3);
}
