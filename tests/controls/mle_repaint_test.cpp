// What an append makes the pane repaint: the lines that changed, and the
// whole text area only when the view has to scroll to follow the output.
#include "controls_fixture.h"
#include "core/window_system.h"

using namespace ctltest;
namespace t = pm::testing;

namespace {

constexpr int kLine = 17;           // the monospace font's line height
constexpr int kTextTop = 239;       // the pane is 240 high with a 1-pixel border
constexpr int kTextBottom = 1 + 16; // above the horizontal scroll bar

class MleRepaintTest : public ControlsTest {
protected:
    gfx::Rect invalid(HWND hwnd) {
        pm::WindowSystem& ws = pm::WindowSystem::get();
        std::lock_guard<std::mutex> g(ws.lock);
        return ws.find(hwnd)->invalid;
    }
};

TEST_F(MleRepaintTest, AnAppendRepaintsOnlyWhatItChanged) {
    HWND pane = mle();
    for (int i = 0; i < 3; ++i)
        append(pane, "line " + std::to_string(i) + "\n");
    append(pane, "partial");
    t::pump();
    ASSERT_TRUE(invalid(pane).empty());

    append(pane, " more"); // the last line grows: that row only
    gfx::Rect r = invalid(pane);
    EXPECT_EQ(r.yTop, kTextTop - 3 * kLine);
    EXPECT_EQ(r.yBottom, kTextTop - 4 * kLine);
    EXPECT_LT(r.xRight, 400 - 16); // the vertical scroll bar is untouched
    t::pump();

    append(pane, "\nnext\n"); // new lines: from the changed row to the bottom
    r = invalid(pane);
    EXPECT_EQ(r.yTop, kTextTop - 3 * kLine);
    EXPECT_EQ(r.yBottom, kTextBottom);
    EXPECT_LT(r.xRight, 400 - 16); // still nothing to scroll: the bar stays as it is
    t::pump();

    for (int i = 0; i < 30; ++i) // past the bottom: the view scrolls with the output
        append(pane, "more output\n");
    r = invalid(pane);
    EXPECT_EQ(r, (gfx::Rect{1, kTextBottom, 400 - 1, kTextTop}));
    t::pump();
    EXPECT_TRUE(invalid(pane).empty());
}

} // namespace
