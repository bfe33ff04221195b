// Working the program's menu with the mouse.
#include "frame_fixture.h"

#include "menu/menu_window.h"

using namespace frametest;
namespace t = pm::testing;

namespace {

// Starts each test with the program's frame shown and active.
class MenuMouseTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_NE(createProgramFrame(), NULLHANDLE);
        showAndActivate(frame_);
        // Creating and activating the frame sends messages of its own, so the record is emptied
        // here and the tests see only what the mouse caused.
        subclass().seen.clear();
    }

    // Aims at the centre of the item's rectangle in the bar's own coordinates, then pumps so that
    // the menu has reacted before the caller looks. A position past the last item makes at()
    // throw.
    void clickBarItem(int position) {
        auto rects = pm::menu::MenuWindow::from(bar())->itemRects();
        const gfx::Rect& r = rects.at(static_cast<size_t>(position));
        t::click(bar(), (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2);
        t::pump();
    }
    // Finds the item by id, so it cannot aim at separators, which share one id. A failing ASSERT
    // leaves only this helper, not the calling test.
    void clickItem(HWND menu, USHORT id) {
        RECTL r{};
        ASSERT_TRUE(WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r)));
        t::click(menu, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2);
        t::pump();
    }
};

} // namespace

TEST_F(MenuMouseTest, ClickingBarItemOpensItsPullDownBelowIt) {
    clickBarItem(1);
    HWND edit = pulldown(1);
    ASSERT_TRUE(WinIsWindowVisible(edit));
    EXPECT_FALSE(WinIsWindowVisible(pulldown(0)));
    // Right below the bar, at the item's left edge.
    auto rects = pm::menu::MenuWindow::from(bar())->itemRects();
    // Window coordinates start at the bottom left, so y 0 is the bar's lower edge.
    POINTL corner{rects[1].xLeft, 0};
    WinMapWindowPoints(bar(), HWND_DESKTOP, &corner, 1);
    SWP pos{};
    WinQueryWindowPos(edit, &pos);
    EXPECT_EQ(pos.x, corner.x);
    // The sum is the pull-down's top edge, which has to touch the bar.
    EXPECT_EQ(pos.y + pos.cy, corner.y);
    auto inits = subclass().of(WM_INITMENU);
    // One message for the bar as menu mode begins, then one for the pull-down that opens.
    ASSERT_EQ(inits.size(), 2u);
    EXPECT_EQ(HWNDFROMMP(inits[0].mp2), bar());
    EXPECT_EQ(HWNDFROMMP(inits[1].mp2), edit);
    EXPECT_TRUE(subclass().commands().empty());
}

TEST_F(MenuMouseTest, ClickingAnItemChoosesIt) {
    struct Case {
        int pulldown;
        USHORT id;
    } cases[] = {{0, 21}, {0, 22}, {0, 6}, {1, 10}, {1, 11}, {1, 12}, {1, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Without this the commands of earlier rounds would spoil the exact comparison below.
        subclass().seen.clear();
        clickBarItem(c.pulldown);
        clickItem(pulldown(c.pulldown), c.id);
        EXPECT_EQ(subclass().commands(), std::vector<USHORT>{c.id});
        EXPECT_FALSE(WinIsWindowVisible(pulldown(c.pulldown)));
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), frame_);
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    }
}

TEST_F(MenuMouseTest, DisabledItemsAndSeparatorsCannotBeClicked) {
    // Has to be set before the click, because the greying happens while the pull-down is being
    // initialised.
    subclass().greyOnInit = {12};
    clickBarItem(1);
    clickItem(pulldown(1), 12);
    EXPECT_TRUE(subclass().commands().empty());
    EXPECT_TRUE(WinIsWindowVisible(pulldown(1)));
    // The refused click left the pull-down open, so the menu is left by keyboard before the other
    // pull-down is tried.
    key(host::Key::Escape);
    key(host::Key::Escape);

    clickBarItem(0);
    auto rects = pm::menu::MenuWindow::from(pulldown(0))->itemRects();
    // Position 1 lies between items 21 and 22.
    const gfx::Rect& separator = rects.at(1);
    t::click(pulldown(0), (separator.xLeft + separator.xRight) / 2,
             (separator.yBottom + separator.yTop) / 2);
    t::pump();
    EXPECT_TRUE(subclass().commands().empty());
    EXPECT_TRUE(WinIsWindowVisible(pulldown(0)));
}

TEST_F(MenuMouseTest, ClickingOutsideOrTheOpenItemAgainCloses) {
    struct Case {
        const char* where;
        bool onItem;
    } cases[] = {{"outside", false}, {"same bar item", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        clickBarItem(0);
        ASSERT_TRUE(WinIsWindowVisible(pulldown(0)));
        if (c.onItem)
            clickBarItem(0);
        else
            t::click(frame_, 5, 5);
        t::pump();
        EXPECT_FALSE(WinIsWindowVisible(pulldown(0)));
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), frame_);
        // A capture left behind would keep sending mouse input to the closed menu.
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    }
    EXPECT_TRUE(subclass().commands().empty());
}

TEST_F(MenuMouseTest, MovingAlongTheBarSwitchesPullDowns) {
    clickBarItem(0);
    auto rects = pm::menu::MenuWindow::from(bar())->itemRects();
    // Only a move, with no click: in menu mode pointing at another bar item is enough.
    t::mouse(bar(), (rects[1].xLeft + rects[1].xRight) / 2, 5, host::MouseAction::Move);
    t::pump();
    EXPECT_FALSE(WinIsWindowVisible(pulldown(0)));
    EXPECT_TRUE(WinIsWindowVisible(pulldown(1)));
}

TEST_F(MenuMouseTest, DestroyingTheFrameInMenuModeTakesThePullDownsAlong) {
    clickBarItem(1);
    HWND edit = pulldown(1);
    ASSERT_TRUE(WinIsWindowVisible(edit));
    WinDestroyWindow(frame_);
    frame_ = NULLHANDLE;
    t::pump();
    // Pull-downs are children of the desktop, so they do not vanish merely as children of the
    // frame.
    EXPECT_FALSE(WinIsWindow(hab, edit));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), NULLHANDLE);
}
