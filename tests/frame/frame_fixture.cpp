/*
 * Sets up one message queue per test, builds the frame and feeds it simulated keys, while a
 * subclass procedure records each message on its way to the standard procedure. SetUp clears the
 * shared record, createProgramFrame installs the recorder, and TearDown destroys the frame before
 * the queue goes. The key helpers pump after their key events, so a test can look at the result at
 * once.
 */
#include "frame_fixture.h"

#include "menu/menu_window.h"

#include <cstdlib>

namespace frametest {

namespace t = pm::testing;

Subclass& subclass() {
    static Subclass s;
    return s;
}

MRESULT EXPENTRY SubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Subclass& s = subclass();
    s.seen.push_back({msg, mp1, mp2});
    // The TRUE makes the search include pull-downs, so an id is found even when mp2 is the bar
    // itself.
    if (msg == WM_INITMENU && mp2)
        for (USHORT id : s.greyOnInit)
            WinSendMsg(HWNDFROMMP(mp2), MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
                       MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    if (msg == WM_CLOSE && !s.passCloseOn)
        return nullptr;
    return s.standard(hwnd, msg, mp1, mp2);
}

void FrameTest::SetUp() {
    // Headless unless a display driver is asked for by name.
    setenv("PM_DRIVER", "headless", 0);
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, NULLHANDLE);
    subclass() = Subclass{};
}

void FrameTest::TearDown() {
    if (frame_)
        WinDestroyWindow(frame_);
    t::pump();
    QMSG q;
    while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE)) {
    }
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}

HWND FrameTest::createProgramFrame(const char* title) {
    ULONG flags = FCF_STANDARD;
    frame_ = WinCreateStdWindow(HWND_DESKTOP, WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_PARENTCLIP,
                                &flags, nullptr, title, 0, NULLHANDLE, kMainId, nullptr);
    if (frame_)
        subclass().standard = WinSubclassWindow(frame_, SubclassProc);
    return frame_;
}

void FrameTest::showAndActivate(HWND frame) {
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    t::pump();
}

HWND FrameTest::pulldown(int position) const {
    auto* menu = pm::menu::MenuWindow::from(bar());
    // at() throws for a position past the last item; a bar without a menu object gives NULLHANDLE.
    return menu ? menu->items().at(position).info.hwndSubMenu : NULLHANDLE;
}

void FrameTest::altLetter(char32_t ch) {
    t::keyDown(host::Key::Alt, {.alt = true});
    t::tap(host::Key::Character, {.alt = true}, ch);
    t::keyUp(host::Key::Alt);
    t::pump();
}

void FrameTest::letter(char32_t ch) {
    t::keyDown(host::Key::Character, {}, ch);
    t::typeText(std::string(1, static_cast<char>(ch)));
    t::keyUp(host::Key::Character, {}, ch);
    t::pump();
}

void FrameTest::key(host::Key k, t::Mods mods) {
    t::tap(k, mods);
    t::pump();
}

bool FrameTest::quitPosted() {
    // Messages ahead of WM_QUIT are removed undispatched and WM_QUIT itself is consumed, so a
    // second call returns false unless another was posted.
    QMSG q;
    while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
        if (q.msg == WM_QUIT)
            return true;
    return false;
}

} // namespace frametest
