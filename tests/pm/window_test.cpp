// Window tree, handles, subclassing, positions and window text.
#include "pm_fixture.h"
#include "testing.h"

#include <cstring>

using namespace pmtest;

namespace {

// Checks the window tree and the per-window state through the public calls: handles, relations,
// z-order, subclassing, positions, text and window words. Tests build small trees from the
// fixture's recorder windows and compare return values with the log. Two procedures add what the
// recorder cannot show: SubclassProc sits in front of it and swallows one message, and PosProc
// copies position records while they are valid. Their globals are unlocked because the windows
// involved live on the test thread.
PFNWP g_previous = nullptr;
std::vector<ULONG> g_subclassSaw;

MRESULT EXPENTRY SubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    g_subclassSaw.push_back(msg);
    if (msg == WM_USER + 7)
        return MRFROMLONG(77); // kept to itself
    // g_previous is filled only after WinSubclassWindow returns, so no message may reach the
    // window before that.
    return g_previous(hwnd, msg, mp1, mp2);
}

class WindowTest : public PmTest {};

TEST_F(WindowTest, StaleMadeUpAndSpecialHandlesAreRefused) {
    HWND top = topWindow();
    ASSERT_NE(top, NULLHANDLE);
    HWND c = child(top, 0, 0, 10, 10);
    ASSERT_TRUE(WinDestroyWindow(c));

    // In turn: a destroyed window, an invented number, the neighbour of a live handle, all bits
    // set, and null.
    for (HWND bad : {c, HWND(0x12345678), HWND(top + 1), HWND(0xFFFFFFFF), NULLHANDLE}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(WinIsWindow(hab, bad));
        EXPECT_EQ(WinSendMsg(bad, WM_USER, nullptr, nullptr), nullptr);
        // Null is exempt, since posting to it addresses the thread's own queue and may succeed.
        EXPECT_FALSE(WinPostMsg(bad, WM_USER, nullptr, nullptr) && bad != NULLHANDLE);
        EXPECT_FALSE(WinSetWindowPos(bad, HWND_TOP, 0, 0, 5, 5, SWP_SIZE));
        EXPECT_FALSE(WinDestroyWindow(bad));
        char buf[8] = "x";
        EXPECT_EQ(WinQueryWindowText(bad, sizeof buf, buf), 0);
        EXPECT_EQ(WinQueryWindow(bad, QW_PARENT), NULLHANDLE);
    }
    // A new window reusing the slot gets a handle the old one does not match.
    HWND again = child(top, 0, 0, 10, 10);
    // If handles were reused unchanged, code still holding the old one would act on the new
    // window.
    EXPECT_NE(again, c);
    EXPECT_FALSE(WinIsWindow(hab, c));
}

TEST_F(WindowTest, DestroyTakesChildrenAndDeliversDestroyParentFirst) {
    HWND top = topWindow();
    HWND a = child(top, 0, 0, 50, 50, 10);
    HWND b = child(a, 0, 0, 5, 5, 11);
    ASSERT_TRUE(WinDestroyWindow(top));
    auto destroyed = received(WM_DESTROY);
    // Only top was destroyed by name; the child and the grandchild go with it, each one after its
    // parent.
    ASSERT_EQ(destroyed.size(), 3u);
    EXPECT_EQ(destroyed[0].hwnd, top);
    EXPECT_EQ(destroyed[1].hwnd, a);
    EXPECT_EQ(destroyed[2].hwnd, b);
    EXPECT_FALSE(WinIsWindow(hab, a));
    EXPECT_FALSE(WinIsWindow(hab, b));
}

TEST_F(WindowTest, RelationsAndZOrder) {
    HWND top = topWindow();
    HWND first = child(top, 0, 0, 10, 10, 1);
    HWND second = child(top, 0, 0, 10, 10, 2, top); // inserted at the top
    // Both children were created with HWND_TOP, so the later one lies above the earlier.
    EXPECT_EQ(WinQueryWindow(top, QW_TOP), second);
    EXPECT_EQ(WinQueryWindow(top, QW_BOTTOM), first);
    EXPECT_EQ(WinQueryWindow(second, QW_NEXT), first);
    EXPECT_EQ(WinQueryWindow(first, QW_PREV), second);
    EXPECT_EQ(WinQueryWindow(second, QW_OWNER), top);
    EXPECT_EQ(WinQueryWindow(first, QW_PARENT), top);
    EXPECT_EQ(WinWindowFromID(top, 2), second);
    // With SWP_ZORDER alone the zero position and size are ignored.
    ASSERT_TRUE(WinSetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
    EXPECT_EQ(WinQueryWindow(top, QW_TOP), first);
}

TEST_F(WindowTest, SubclassSeesMessagesFirstAndPassesOn) {
    HWND top = topWindow();
    g_subclassSaw.clear();
    g_previous = WinSubclassWindow(top, SubclassProc);
    ASSERT_EQ(g_previous, RecorderProc);

    EXPECT_EQ(LONGFROMMR(WinSendMsg(top, WM_USER + 7, nullptr, nullptr)), 77u);
    WinSendMsg(top, WM_USER + 8, MPFROMLONG(5), nullptr);
    EXPECT_EQ(g_subclassSaw, (std::vector<ULONG>{WM_USER + 7, WM_USER + 8}));
    // The swallowed message must not reach the recorder, while the next one arrives with its
    // parameter unchanged.
    EXPECT_TRUE(received(WM_USER + 7).empty());
    auto passed = received(WM_USER + 8);
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(LONGFROMMP(passed[0].mp1), 5u);
}

// Keeps copies of both records while the message is being handled.
SWP g_new, g_old;
MRESULT EXPENTRY PosProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_WINDOWPOSCHANGED) {
        // mp1 points to two records in a row, the new position first and the old one second.
        auto* swp = static_cast<SWP*>(PVOIDFROMMP(mp1));
        g_new = swp[0];
        g_old = swp[1];
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, WindowPosChangedCarriesBothRecordsForAMove) {
    ASSERT_TRUE(WinRegisterClass(hab, "Pos", PosProc, 0, 0));
    HWND top = topWindow();
    HWND c = WinCreateWindow(top, "Pos", "", WS_VISIBLE, 10, 20, 30, 40, NULLHANDLE, HWND_TOP, 3,
                             nullptr, nullptr);
    // SWP_MOVE alone ignores the zero size, so both records must report the real 30 by 40.
    ASSERT_TRUE(WinSetWindowPos(c, HWND_TOP, 15, 25, 0, 0, SWP_MOVE));
    EXPECT_EQ(g_new.fl, ULONG(SWP_MOVE));
    EXPECT_EQ(g_new.x, 15);
    EXPECT_EQ(g_new.y, 25);
    EXPECT_EQ(g_new.cx, 30);
    EXPECT_EQ(g_new.cy, 40);
    EXPECT_EQ(g_new.hwnd, c);
    EXPECT_EQ(g_old.x, 10);
    EXPECT_EQ(g_old.y, 20);
    EXPECT_EQ(g_old.cx, 30);
    EXPECT_EQ(g_old.cy, 40);

    // Shown and minimised frames hear of it too, with their size.
    ASSERT_TRUE(WinSetWindowPos(c, NULLHANDLE, 0, 0, 0, 0, SWP_HIDE));
    EXPECT_EQ(g_new.fl, ULONG(SWP_HIDE));
    // The call passed a width of 0, but the record must be filled in from the window.
    EXPECT_EQ(g_new.cx, 30);
}

TEST_F(WindowTest, TopLevelWindowsStayWithinWhatTheScreensShow) {
    // The one screen of the display without one is the limit.
    const LONG screenW = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screenH = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    HWND asked = topWindow(40000, 30000);
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(asked, &swp));
    EXPECT_EQ(swp.cx, screenW);
    EXPECT_EQ(swp.cy, screenH);
    // Each dimension is limited on its own: the width is cut to the screen while 200 stays as
    // asked.
    ASSERT_TRUE(WinSetWindowPos(asked, NULLHANDLE, 0, 0, 32767, 200, SWP_SIZE));
    ASSERT_TRUE(WinQueryWindowPos(asked, &swp));
    EXPECT_EQ(swp.cx, screenW);
    EXPECT_EQ(swp.cy, 200);

    // Stretched by the desktop: kept within the limit, top edge where the
    // desktop put it.
    HWND top = topWindow();
    pm::testing::pump();
    pm::testing::desktopGeometry(top, 10, 20, 32767, 32767);
    // The desktop's change arrives as an event, so messages are pumped until the width is no
    // longer topWindow()'s default of 200.
    ASSERT_TRUE(pm::testing::pumpUntil([&] {
        return WinQueryWindowPos(top, &swp) && swp.cx != 200;
    })) << "the desktop's size never arrived";
    EXPECT_EQ(swp.cx, screenW);
    EXPECT_EQ(swp.cy, screenH);
    EXPECT_EQ(swp.x, 10);
    // Window positions count up from the bottom of the screen, the desktop's down from the top.
    // With the height cut to screenH, y must be -20, and screenH - (-20 + screenH) gives back 20.
    // Keeping the bottom edge instead would shift the window.
    EXPECT_EQ(screenH - (swp.y + swp.cy), 20);
}

TEST_F(WindowTest, WindowTextIsCutOnCharacterBoundaries) {
    HWND top = topWindow();
    ASSERT_TRUE(WinSetWindowText(top, "h\xC3\xA9llo")); // "héllo"
    // Lengths count bytes, not characters: the é takes two of the six.
    EXPECT_EQ(WinQueryWindowTextLength(top), 6);
    char buf[16];
    EXPECT_EQ(WinQueryWindowText(top, sizeof buf, buf), 6);
    EXPECT_STREQ(buf, "h\xC3\xA9llo");
    // Room for "h" and half of the é: only "h" comes back.
    EXPECT_EQ(WinQueryWindowText(top, 3, buf), 1);
    EXPECT_STREQ(buf, "h");
}

TEST_F(WindowTest, WindowWordsHoldValuesAndPointers) {
    HWND top = topWindow();
    int anchor = 0;
    ASSERT_TRUE(WinSetWindowPtr(top, QWL_USER, &anchor));
    EXPECT_EQ(WinQueryWindowPtr(top, QWL_USER), &anchor);
    ASSERT_TRUE(WinSetWindowULong(top, 4, 0xDEADBEEF));
    // Offset 4 is the second half of the eight bytes the Recorder class reserves, and the value
    // must come back with its top bit intact.
    EXPECT_EQ(WinQueryWindowULong(top, 4), 0xDEADBEEFu);
    EXPECT_FALSE(WinSetWindowULong(top, 64, 1)); // beyond the class's words
    EXPECT_EQ(WinQueryWindowULong(top, QWL_STYLE) & WS_VISIBLE, WS_VISIBLE);
    // topWindow() creates its window with id 1.
    EXPECT_EQ(WinQueryWindowUShort(top, QWS_ID), 1);
}

TEST_F(WindowTest, SystemValuesMatchTheFrameWeDraw) {
    // Borders and title bar are reported as zero, so size calculations add nothing for them; the
    // menu bar still takes up height.
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER), 0);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER), 0);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR), 0);
    EXPECT_GT(WinQuerySysValue(HWND_DESKTOP, SV_CYMENU), 10);
    EXPECT_GT(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 0);
}

TEST_F(WindowTest, CreationNeedsAQueueAndAKnownClass) {
    EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, "NoSuchClass", "", 0, 0, 0, 1, 1, NULLHANDLE, HWND_TOP,
                              0, nullptr, nullptr),
              NULLHANDLE);
    // Without a queue the thread cannot own windows, so creation fails even for a class that is
    // registered.
    WinDestroyMsgQueue(hmq);
    EXPECT_EQ(topWindow(), NULLHANDLE);
    // Stored back in the fixture's member, because TearDown destroys whatever queue hmq names.
    hmq = WinCreateMsgQueue(hab, 0);
    EXPECT_NE(topWindow(), NULLHANDLE);
}

} // namespace
