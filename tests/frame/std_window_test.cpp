// The program's frame as WinCreateStdWindow makes it from the resources.
#include "frame_fixture.h"

#include "core/window_system.h"
#include "menu/menu_window.h"
#include "pm/resources/icon_image.h"

#include <cstring>

using namespace frametest;

namespace {

// One expected menu entry. The text is the stored form, with the tilde before the mnemonic and the
// tab before the key name.
struct ExpectedItem {
    const char* text;
    USHORT style;
    USHORT attribute;
    USHORT id;
};

// The buffer starts zeroed and its size goes along as the limit, so a query that writes nothing
// yields an empty string.
std::string itemText(HWND menu, USHORT id) {
    char buf[64] = {};
    WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof buf), MPFROMP(buf));
    return buf;
}

// Compares a menu entry by entry, in order, both through the messages a program would send and
// through the menu's own model. The count is asserted first, so a missing entry stops the check
// before positions are looked up.
void expectItems(HWND menu, const std::vector<ExpectedItem>& want) {
    ASSERT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, nullptr, nullptr)), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        USHORT id = SHORT1FROMMR(
            WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(static_cast<USHORT>(i)), nullptr));
        EXPECT_EQ(id, want[i].id);
        // Separators share one id, so they are checked by position.
        auto* model = pm::menu::MenuWindow::from(menu);
        ASSERT_NE(model, nullptr);
        const MENUITEM& item = model->items().at(static_cast<int>(i)).info;
        EXPECT_EQ(item.afStyle, want[i].style);
        EXPECT_EQ(item.afAttribute, want[i].attribute);
        EXPECT_EQ(model->items().at(static_cast<int>(i)).text, want[i].text);
        // Entries with the shared id cannot be told apart by an id query; their text was already
        // compared through the model.
        if (want[i].id != kSubmenuId) {
            EXPECT_EQ(itemText(menu, want[i].id), want[i].text);
        }
    }
}

} // namespace

TEST_F(FrameTest, ProgramFrameIsHiddenWithTitleAndMenuBar) {
    ASSERT_NE(createProgramFrame("Quorvex/2 1.0"), NULLHANDLE);
    EXPECT_FALSE(WinIsWindowVisible(frame_));
    char title[64];
    WinQueryWindowText(frame_, sizeof title, title);
    EXPECT_STREQ(title, "Quorvex/2 1.0");
    char cls[16];
    WinQueryClassName(frame_, sizeof cls, cls);
    // Predefined window classes report their number as their name: #1 is the frame class and #4,
    // below, the menu class.
    EXPECT_STREQ(cls, "#1");

    HWND menu = bar();
    ASSERT_NE(menu, NULLHANDLE);
    WinQueryClassName(menu, sizeof cls, cls);
    EXPECT_STREQ(cls, "#4");
    EXPECT_EQ(WinQueryWindow(menu, QW_OWNER), frame_);
    // Both bar entries carry the shared submenu id, so pull-downs are found by position.
    expectItems(menu, {{"~File", MIS_TEXT | MIS_SUBMENU, 0, kSubmenuId},
                       {"~Edit", MIS_TEXT | MIS_SUBMENU, 0, kSubmenuId}});
    expectItems(pulldown(0), {{"~Source...", MIS_TEXT, 0, 21},
                              {"", MIS_SEPARATOR, MIA_DISABLED, kSubmenuId},
                              {"~About Quorvex...", MIS_TEXT, 0, 22},
                              {"", MIS_SEPARATOR, MIA_DISABLED, kSubmenuId},
                              {"E~xit\tAlt+F4", MIS_TEXT, 0, 6}});
    expectItems(pulldown(1), {{"Cu~t\tShift+Del", MIS_TEXT, 0, 10},
                              {"~Copy\tCtrl+Ins", MIS_TEXT, 0, 11},
                              {"~Paste\tShift+Ins", MIS_TEXT, 0, 12},
                              {"De~lete\tDel", MIS_TEXT, 0, 13}});
    // Pull-downs are hidden borderless top-level windows until they open.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(WinQueryWindow(pulldown(i), QW_PARENT), HWND_DESKTOP);
        EXPECT_FALSE(WinIsWindowVisible(pulldown(i)));
    }
}

TEST_F(FrameTest, MenuBarSpansTheTopAtTheMenuHeight) {
    ASSERT_NE(createProgramFrame(), NULLHANDLE);
    LONG cyMenu = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
    struct Size {
        // The last size is wide and very low, so the bar has to fit where little height is left.
        LONG cx, cy;
    } sizes[] = {{640, 480}, {300, 200}, {1000, 90}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.cx);
        // The frame also moves to 10,10, yet the bar stays at x 0, because a child's position
        // counts from its parent.
        WinSetWindowPos(frame_, NULLHANDLE, 10, 10, s.cx, s.cy, SWP_MOVE | SWP_SIZE);
        SWP pos{};
        WinQueryWindowPos(bar(), &pos);
        EXPECT_EQ(pos.x, 0);
        // With y growing upward, the bar's lower edge is the frame height less the bar height: 480
        // - cyMenu for the first size.
        EXPECT_EQ(pos.y, s.cy - cyMenu);
        EXPECT_EQ(pos.cx, s.cx);
        EXPECT_EQ(pos.cy, cyMenu);
    }
    // The window manager draws title bar and borders; the frame does not.
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR), 0);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER), 0);
}

// Placement goes on counting although the first frame is destroyed before the second is made. How
// many frames came earlier in this process is not known here, so the two positions are compared
// with each other instead of with fixed numbers.
TEST_F(FrameTest, EachNewFrameIsPlacedFurtherDownAndRight) {
    ULONG flags = FCF_SHELLPOSITION;
    SWP pos[2]{};
    for (SWP& p : pos) {
        HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, nullptr, "x", 0, NULLHANDLE, kMainId,
                                    nullptr);
        ASSERT_NE(f, NULLHANDLE);
        WinQueryWindowPos(f, &p);
        WinDestroyWindow(f);
    }
    EXPECT_EQ(pos[1].cx, pos[0].cx);
    EXPECT_EQ(pos[1].cy, pos[0].cy);
    // A step right and down is x + 24 and y - 24. If the cascade has just run out of room, the
    // second frame is back at x 40 instead, left of the first.
    if (pos[1].x > pos[0].x) {
        EXPECT_EQ(pos[1].x, pos[0].x + 24);
        EXPECT_EQ(pos[1].y, pos[0].y - 24);
    } else {
        EXPECT_EQ(pos[1].x, 40); // started over at the top-left
    }
}

TEST_F(FrameTest, IconIsTheProgramIcon) {
    ASSERT_NE(createProgramFrame(), NULLHANDLE);
    auto icon = pm::resources::loadIcon(kMainId);
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->width, 32);
    ASSERT_EQ(icon->height, 32);
    std::vector<std::uint32_t> shown;
    {
        pm::WindowSystem& ws = pm::WindowSystem::get();
        // The frame's pixels are copied under the window system's lock, so the comparison below
        // needs no lock.
        std::lock_guard<std::mutex> g(ws.lock);
        shown = ws.find(frame_)->iconArgb;
    }
    EXPECT_EQ(shown, icon->argb);
    EXPECT_TRUE(WinQueryWindowULong(frame_, QWL_STYLE) & FS_ICON);
}

TEST_F(FrameTest, ClientIsMadeBelowTheMenuBar) {
    ASSERT_TRUE(WinRegisterClass(hab, "FrameTestClient", WinDefWindowProc, 0, 0));
    ULONG flags = FCF_MENU | FCF_SHELLPOSITION;
    // Starts as null, so the check after creation shows that the call really filled it in.
    HWND client = NULLHANDLE;
    frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "FrameTestClient", "With client", 0,
                                NULLHANDLE, kMainId, &client);
    ASSERT_NE(frame_, NULLHANDLE);
    ASSERT_NE(client, NULLHANDLE);
    EXPECT_EQ(WinWindowFromID(frame_, FID_CLIENT), client);
    EXPECT_EQ(WinQueryWindow(client, QW_OWNER), frame_);
    // Only SWP_SIZE is given, so the zero position is ignored. The resize must also lay out the
    // client again.
    WinSetWindowPos(frame_, NULLHANDLE, 0, 0, 400, 300, SWP_SIZE);
    SWP pos{};
    WinQueryWindowPos(client, &pos);
    LONG cyMenu = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
    EXPECT_EQ(pos.x, 0);
    EXPECT_EQ(pos.y, 0);
    EXPECT_EQ(pos.cx, 400);
    // The client begins at the bottom, y 0, and ends where the bar starts, so the two heights add
    // up to the frame's 300.
    EXPECT_EQ(pos.cy, 300 - cyMenu);
}

TEST_F(FrameTest, MissingResourcesFailTheCreation) {
    // No resource has id 77. A flag that needs one loaded must make the whole creation fail, while
    // title bar and system menu need none, so the last case succeeds with the same id.
    struct Case {
        ULONG flags;
        ULONG id;
        bool made;
    } cases[] = {{FCF_MENU, 77, false},
                 {FCF_ACCELTABLE, 77, false},
                 {FCF_ICON, 77, false},
                 {FCF_TITLEBAR | FCF_SYSMENU, 77, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // The call takes a pointer to the flags, so it gets a copy and the table stays constant.
        ULONG flags = c.flags;
        HWND f =
            WinCreateStdWindow(HWND_DESKTOP, 0, &flags, nullptr, "x", 0, NULLHANDLE, c.id, nullptr);
        EXPECT_EQ(f != NULLHANDLE, c.made);
        if (f)
            WinDestroyWindow(f);
    }
}

TEST_F(FrameTest, VisibleStyleShowsAndActivates) {
    ULONG flags = FCF_MENU;
    frame_ = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, nullptr, "Shown", 0, NULLHANDLE,
                                kMainId, nullptr);
    ASSERT_NE(frame_, NULLHANDLE);
    // Nothing is pumped in between, so the frame must be visible and active by the time the
    // creating call returns.
    EXPECT_TRUE(WinIsWindowVisible(frame_));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame_);
}

// Feeds a hand-made Alt+F4 press to the loaded table; no window or message queue takes part in it.
TEST_F(FrameTest, LoadedAcceleratorTableHasTheSixKeys) {
    HACCEL table = WinLoadAccelTable(hab, NULLHANDLE, kMainId);
    ASSERT_NE(table, NULLHANDLE);
    QMSG q{};
    q.msg = WM_CHAR;
    // The first parameter holds the key flags, a repeat count of 1 and scan code 0; the second
    // holds no character and the virtual key.
    q.mp1 = MPFROMSH2CH(KC_VIRTUALKEY | KC_ALT, 1, 0);
    q.mp2 = MPFROM2SHORT(0, VK_F4);
    // Translation rewrites the message in place: the WM_CHAR becomes a WM_COMMAND with id 6, the
    // same id as the Exit item.
    EXPECT_TRUE(WinTranslateAccel(hab, HWND_DESKTOP, table, &q));
    EXPECT_EQ(q.msg, static_cast<ULONG>(WM_COMMAND));
    EXPECT_EQ(SHORT1FROMMP(q.mp1), 6);
    EXPECT_TRUE(WinDestroyAccelTable(table));
    EXPECT_EQ(WinLoadAccelTable(hab, NULLHANDLE, 77), NULLHANDLE);
}

// A frame has one menu bar, so loading another must destroy the old bar together with its
// pull-downs, or those top-level windows would be left over.
TEST_F(FrameTest, LoadingAMenuAgainReplacesTheBar) {
    ASSERT_NE(createProgramFrame(), NULLHANDLE);
    // The old handles are fetched first, since bar() and pulldown() find the new windows after the
    // load.
    HWND old = bar();
    HWND oldPulldown = pulldown(0);
    HWND loaded = WinLoadMenu(frame_, NULLHANDLE, kMainId);
    ASSERT_NE(loaded, NULLHANDLE);
    EXPECT_EQ(bar(), loaded);
    EXPECT_FALSE(WinIsWindow(hab, old));
    EXPECT_FALSE(WinIsWindow(hab, oldPulldown));
    // For a window that is not a frame it is a hidden pop-up menu.
    HWND popup = WinLoadMenu(HWND_DESKTOP, NULLHANDLE, kMainId);
    ASSERT_NE(popup, NULLHANDLE);
    EXPECT_FALSE(WinIsWindowVisible(popup));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(popup, MM_QUERYITEMCOUNT, nullptr, nullptr)), 2);
    WinDestroyWindow(popup);
    EXPECT_EQ(WinLoadMenu(frame_, NULLHANDLE, 77), NULLHANDLE);
}
