// A pop-up menu on a child of the program's frame, worked with the mouse and
// the keyboard: where it opens, what it chooses and tells its owner, and
// that it gives the focus back.
#include "frame_fixture.h"

#include "menu/menu_window.h"

using namespace frametest;
namespace t = pm::testing;

namespace {

// The fixture puts an owner window inside the frame and gives it a three-item menu, and OwnerProc
// logs the menu messages that reach the owner. Each test opens the menu with popUpAt, feeds it
// mouse or key input, and reads the outcome from the log through commands() and seen(). The log
// outlives a single test, so SetUp empties it as its last step and the counts start from zero.
constexpr USHORT kCopy = 0x7D01, kFind = 0x7D02, kClear = 0x7D03;

// The window procedure is a plain function with no pointer to the fixture, so the log it shares
// with the tests is a function-local static.
std::vector<Seen>& ownerSeen() {
    static std::vector<Seen> v;
    return v;
}

MRESULT EXPENTRY OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_COMMAND || msg == WM_INITMENU || msg == WM_MENUEND)
        ownerSeen().push_back({msg, mp1, mp2});
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class PopupMenuTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_NE(createProgramFrame(), NULLHANDLE);
        WinSetWindowPos(frame_, NULLHANDLE, 100, 100, 500, 400, SWP_MOVE | SWP_SIZE);
        showAndActivate(frame_);
        ASSERT_TRUE(WinRegisterClass(hab, "PopupOwner", OwnerProc, 0, 0));
        owner = WinCreateWindow(frame_, "PopupOwner", "", WS_VISIBLE, 20, 20, 300, 200, frame_,
                                HWND_TOP, 7, nullptr, nullptr);
        ASSERT_NE(owner, NULLHANDLE);
        // The parent is the desktop, so the menu's position is in desktop coordinates and the
        // frame does not clip it; the owner is the window its messages go to.
        menu = WinCreateWindow(HWND_DESKTOP, WC_MENU, nullptr, 0, 0, 0, 0, 0, owner, HWND_TOP,
                               0x7D00, nullptr, nullptr);
        ASSERT_NE(menu, NULLHANDLE);
        for (auto [id, text] : {std::pair{kCopy, "~Copy\tCtrl+C"}, std::pair{kFind, "~Find..."},
                                std::pair{kClear, "C~lear"}}) {
            // MIT_END appends, so Copy, Find and Clear take positions 0, 1 and 2, the numbers
            // hilite() is compared with later.
            MENUITEM mi{MIT_END, MIS_TEXT, 0, id, NULLHANDLE, 0};
            WinSendMsg(menu, MM_INSERTITEM, &mi, const_cast<char*>(text));
        }
        WinSetFocus(HWND_DESKTOP, owner);
        // Pumping comes before the clearing, so that messages left over from the setup are not
        // counted in a test.
        t::pump();
        ownerSeen().clear();
    }
    void TearDown() override {
        // The menu is a child of the desktop, not of the frame, so it is destroyed here, before
        // the base fixture tears down.
        WinDestroyWindow(menu);
        FrameTest::TearDown();
    }

    std::vector<USHORT> commands() const {
        std::vector<USHORT> ids;
        for (const Seen& s : ownerSeen())
            if (s.msg == WM_COMMAND)
                ids.push_back(SHORT1FROMMP(s.mp1));
        return ids;
    }
    int seen(ULONG msg) const {
        int n = 0;
        for (const Seen& s : ownerSeen())
            n += s.msg == msg;
        return n;
    }
    RECTL itemRect(USHORT id) {
        RECTL r{};
        WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
        return r;
    }
    void button(HWND hwnd, int x, int y, host::MouseAction action,
                host::MouseButton b = host::MouseButton::Right) {
        t::mouse(hwnd, x, y, action, b);
        t::pump();
    }
    // x and y are in the owner's coordinates. The item counts only together with PU_SELECTITEM,
    // hence -1 as the default.
    void popUpAt(int x, int y, ULONG fs = PU_MOUSEBUTTON2DOWN, LONG item = -1) {
        ASSERT_TRUE(WinPopupMenu(owner, owner, menu, x, y, item, fs));
        t::pump();
    }

    HWND owner = NULLHANDLE;
    HWND menu = NULLHANDLE;
};

TEST_F(PopupMenuTest, ARightClickOpensItBelowThePointAndAClickChoosesAnItem) {
    button(owner, 50, 150, host::MouseAction::Down);
    popUpAt(50, 150);
    ASSERT_TRUE(WinIsWindowVisible(menu));
    POINTL point{50, 150};
    // With the frame at (100, 100) and the owner at (20, 20) inside it, (50, 150) becomes (170,
    // 270) on the desktop, where the menu's position is measured.
    WinMapWindowPoints(owner, HWND_DESKTOP, &point, 1);
    SWP pos{};
    WinQueryWindowPos(menu, &pos);
    EXPECT_EQ(pos.x, point.x);
    EXPECT_EQ(pos.y + pos.cy, point.y); // its upper-left corner at the point
    EXPECT_EQ(seen(WM_INITMENU), 1);
    // The release of the press that opened it chooses nothing.
    button(owner, 50, 150, host::MouseAction::Up);
    EXPECT_TRUE(WinIsWindowVisible(menu));
    EXPECT_TRUE(commands().empty());

    RECTL r = itemRect(kFind);
    t::click(menu, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2);
    t::pump();
    EXPECT_EQ(commands(), std::vector<USHORT>{kFind});
    EXPECT_FALSE(WinIsWindowVisible(menu));
    EXPECT_EQ(seen(WM_MENUEND), 1);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), owner);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
}

TEST_F(PopupMenuTest, PressMoveAndReleaseOnAnItemChoosesIt) {
    button(owner, 60, 160, host::MouseAction::Down);
    popUpAt(60, 160);
    RECTL r = itemRect(kClear);
    // The press that opened the menu is still held, and its release now comes over an item instead
    // of at the opening point. The coordinates are the menu's own from here on, as itemRect gives
    // them.
    t::mouse(menu, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2, host::MouseAction::Move);
    button(menu, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2, host::MouseAction::Up);
    EXPECT_EQ(commands(), std::vector<USHORT>{kClear});
    EXPECT_FALSE(WinIsWindowVisible(menu));
}

TEST_F(PopupMenuTest, AClickOutsideOrEscapeLeavesItWithoutACommand) {
    popUpAt(40, 100);
    button(owner, 250, 20, host::MouseAction::Down, host::MouseButton::Left);
    button(owner, 250, 20, host::MouseAction::Up, host::MouseButton::Left);
    EXPECT_FALSE(WinIsWindowVisible(menu));
    popUpAt(40, 100, PU_KEYBOARD | PU_SELECTITEM, kCopy);
    key(host::Key::Escape);
    EXPECT_FALSE(WinIsWindowVisible(menu));
    EXPECT_TRUE(commands().empty());
    // Two openings, one dismissed by the mouse and one by the keyboard, must each report their end
    // exactly once.
    EXPECT_EQ(seen(WM_MENUEND), 2);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), owner);
}

TEST_F(PopupMenuTest, TheKeyboardMovesAndChoosesAndSkipsWhatIsDisabled) {
    // In the second parameter the first short is the mask of attributes to change and the second
    // their new values, so this sets MIA_DISABLED and leaves the others alone.
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(kFind, TRUE),
               MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    popUpAt(40, 100, PU_KEYBOARD | PU_SELECTITEM, kCopy);
    EXPECT_EQ(pm::menu::MenuWindow::from(menu)->hilite(), 0);
    key(host::Key::Down); // over the disabled Find
    EXPECT_EQ(pm::menu::MenuWindow::from(menu)->hilite(), 2);
    key(host::Key::Left); // no bar to go to: stays
    key(host::Key::Enter);
    EXPECT_EQ(commands(), std::vector<USHORT>{kClear});
    // A mnemonic chooses at once.
    popUpAt(40, 100, PU_KEYBOARD | PU_SELECTITEM, kCopy);
    letter(U'c');
    // The log is not cleared between openings, so the second choice follows the first. The letter
    // is unambiguous because the mnemonic of Clear is its l.
    EXPECT_EQ(commands(), (std::vector<USHORT>{kClear, kCopy}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), owner);
    // An item asked for that cannot be chosen now: the highlight goes on to
    // the next that can.
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(kCopy, TRUE),
               MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    popUpAt(40, 100, PU_KEYBOARD | PU_SELECTITEM, kCopy);
    // Copy at 0 and Find at 1 are both disabled by now, so the search ends at Clear, position 2.
    EXPECT_EQ(pm::menu::MenuWindow::from(menu)->hilite(), 2);
    key(host::Key::Escape);
}

TEST_F(PopupMenuTest, NearTheFootOfTheScreenItOpensAboveThePoint) {
    POINTL low{0, 10};
    // Only y is used: 10 above the screen's foot is -110 for an owner whose lower edge is at 120.
    WinMapWindowPoints(HWND_DESKTOP, owner, &low, 1);
    popUpAt(40, low.y);
    SWP pos{};
    WinQueryWindowPos(menu, &pos);
    // y is the menu's lower edge, so the menu stands on the point; hung below it, a menu taller
    // than 10 would run off the screen.
    EXPECT_EQ(pos.y, 10);
    key(host::Key::Escape);
}

} // namespace
