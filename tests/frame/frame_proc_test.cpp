// Default handling of the standard frame procedure.
#include "frame_fixture.h"

#include "core/window_system.h"

using namespace frametest;
namespace t = pm::testing;

// The frame outlives a close that is passed on: the standard procedure answers with WM_QUIT and
// leaves the window, so the next rows can use it again. An SC_CLOSE must come back through the
// subclass as exactly one WM_CLOSE, which is where it can be kept.
TEST_F(FrameTest, CloseRequestsReachTheSubclassAndQuitOnlyWhenPassedOn) {
    ASSERT_NE(createProgramFrame(), NULLHANDLE);
    struct Case {
        const char* how;
        ULONG msg;
        USHORT command;
        bool passOn;
    } cases[] = {
        {"WM_CLOSE passed on", WM_CLOSE, 0, true},
        {"WM_CLOSE kept", WM_CLOSE, 0, false},
        {"SC_CLOSE passed on", WM_SYSCOMMAND, SC_CLOSE, true},
        {"SC_CLOSE kept", WM_SYSCOMMAND, SC_CLOSE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        subclass().seen.clear();
        subclass().passCloseOn = c.passOn;
        WinPostMsg(frame_, c.msg, MPFROMSHORT(c.command), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        QMSG q;
        // The first peek leaves the message queued, so the loop stops in front of WM_QUIT and
        // quitPosted() can still find it. Other messages are taken by the second peek and
        // dispatched.
        while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_NOREMOVE) && q.msg != WM_QUIT &&
               WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
            WinDispatchMsg(hab, &q);
        EXPECT_EQ(subclass().of(WM_CLOSE).size(), 1u);
        EXPECT_EQ(quitPosted(), c.passOn);
    }
}

TEST_F(FrameTest, SystemCommandsChangeTheWindowState) {
    ASSERT_NE(createProgramFrame(), NULLHANDLE);
    showAndActivate(frame_);
    struct Case {
        USHORT command;
        ULONG set;
    } cases[] = {
        {SC_MINIMIZE, WS_MINIMIZED}, {SC_RESTORE, 0}, {SC_MAXIMIZE, WS_MAXIMIZED}, {SC_RESTORE, 0}};
    // The rows build on each other: each SC_RESTORE undoes the row before it. The mask leaves just
    // the two state bits to compare.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        WinSendMsg(frame_, WM_SYSCOMMAND, MPFROMSHORT(c.command), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        EXPECT_EQ(WinQueryWindowULong(frame_, QWL_STYLE) & (WS_MINIMIZED | WS_MAXIMIZED), c.set);
    }
}

TEST_F(FrameTest, ShowingTheFirstFrameActivatesIt) {
    ASSERT_NE(createProgramFrame(), NULLHANDLE);
    ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), NULLHANDLE);
    // Without SWP_ACTIVATE, the activation can come only from showing a frame while no window is
    // active.
    WinSetWindowPos(frame_, NULLHANDLE, 0, 0, 0, 0, SWP_SHOW);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame_);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), frame_);
}

TEST_F(FrameTest, MinimisedFrameIsNotActivated) {
    ASSERT_NE(createProgramFrame(), NULLHANDLE);
    WinSetWindowPos(frame_, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), NULLHANDLE);
    EXPECT_FALSE(WinIsWindowVisible(frame_));
}

TEST_F(FrameTest, FramePaintsDialogGreyUnderTheMenuBar) {
    ASSERT_NE(createProgramFrame(), NULLHANDLE);
    // The size of 200 by 150 puts the sampled points inside the window: x = 199 is its last
    // column, and y counts down from the top of the surface.
    WinSetWindowPos(frame_, NULLHANDLE, 0, 0, 200, 150, SWP_SIZE);
    showAndActivate(frame_);
    WinUpdateWindow(frame_);
    std::string path = "frame_plain.png";
    ASSERT_TRUE(t::snapshot(frame_, path));
    // Checked on the surface: grey below, menu grey with its line above.
    std::shared_ptr<gfx::Surface> surface;
    {
        pm::WindowSystem& ws = pm::WindowSystem::get();
        // The lock covers the lookup alone; the shared pointer keeps the surface alive once it is
        // released.
        std::lock_guard<std::mutex> g(ws.lock);
        surface = ws.find(frame_)->surface;
    }
    LONG cyMenu = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
    EXPECT_EQ(surface->pixel(100, 140) & 0xFFFFFF, gfx::colors::dialogBackground);
    EXPECT_EQ(surface->pixel(199, cyMenu / 2) & 0xFFFFFF, gfx::colors::menuBackground);
    EXPECT_EQ(surface->pixel(199, cyMenu - 1) & 0xFFFFFF, gfx::colors::buttonShadow);
}
