/*
 * Runs test steps from inside a modal loop and gives the tests ways to send input and read windows
 * back. A message posted to a Script's object window reaches scriptProc, which finds the Script
 * through the window pointer and calls runNext; that runs one step and posts the message for the
 * next. The window needs the thread's message queue, so DialogTest::SetUp has to come before a
 * Script is built. pixelAt and hostKindOf look into the WindowSystem itself and hold its lock
 * while they do.
 */
#include "dialog_test_support.h"

#include "core/window_system.h"

#include <cstring>
#include <vector>

namespace dlgtest {

namespace {

constexpr ULONG kRunStep = WM_USER + 77;
constexpr const char* kScriptClass = "DlgTestScript";
constexpr const char* kOwnerClass = "DlgTestOwner";

MRESULT EXPENTRY scriptProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == kRunStep) {
        // The pointer is null until the constructor has stored it, so a step message before that
        // does nothing.
        if (auto* s = static_cast<Script*>(WinQueryWindowPtr(hwnd, 0)))
            s->runNext();
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace

Script::Script() {
    // The extra window bytes hold the Script pointer that scriptProc reads back.
    WinRegisterClass(NULLHANDLE, kScriptClass, scriptProc, 0, sizeof(void*));
    hwnd_ = WinCreateWindow(HWND_OBJECT, kScriptClass, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 0,
                            nullptr, nullptr);
    WinSetWindowPtr(hwnd_, 0, this);
}

Script::~Script() {
    WinDestroyWindow(hwnd_);
}

Script& Script::then(std::function<void()> step) {
    steps_.push_back({std::move(step), false});
    return *this;
}

Script& Script::thenOpen(std::function<void()> step) {
    steps_.push_back({std::move(step), true});
    return *this;
}

void Script::start() {
    WinPostMsg(hwnd_, kRunStep, nullptr, nullptr);
}

void Script::runNext() {
    // The last step posts a message too, so one more call finds the queue empty and ends the chain
    // here.
    if (steps_.empty())
        return;
    // Taken off the queue before it runs, because an opening step leads to a nested runNext that
    // must find the following step at the front.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    running_ = true;
    if (step.opens)
        WinPostMsg(hwnd_, kRunStep, nullptr, nullptr);
    step.fn();
    running_ = false;
    // Posted only after the step has run, so the next step's message queues behind what this one
    // posted.
    if (!step.opens)
        WinPostMsg(hwnd_, kRunStep, nullptr, nullptr);
}

void DialogTest::SetUp() {
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, NULLHANDLE);
    WinRegisterClass(hab, kOwnerClass, WinDefWindowProc, 0, 0);
}

void DialogTest::TearDown() {
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}

HWND DialogTest::makeOwner(LONG x, LONG y, LONG cx, LONG cy) {
    HWND owner = WinCreateWindow(HWND_DESKTOP, kOwnerClass, "Owner", WS_VISIBLE, x, y, cx, cy,
                                 NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
    WinSetFocus(HWND_DESKTOP, owner);
    return owner;
}

void press(host::Key key, t::Mods mods) {
    t::tap(key, mods);
}

void type(const std::string& utf8) {
    t::typeText(utf8);
}

HWND activeWindow() {
    return WinQueryActiveWindow(HWND_DESKTOP);
}

std::string windowTextOf(HWND hwnd) {
    // One byte more than the text length, for the terminating zero.
    std::vector<char> buf(static_cast<std::size_t>(WinQueryWindowTextLength(hwnd)) + 1);
    WinQueryWindowText(hwnd, static_cast<LONG>(buf.size()), buf.data());
    return buf.data();
}

HWND childOfClass(HWND parent, PCSZ cls) {
    char want[64] = {};
    // A WC_* class is a number in the low 16 bits under a high part of 0xFFFF, not a string to
    // read: 0xFFFF0005 becomes "#5", the form compared with the queried class name.
    auto v = reinterpret_cast<std::uintptr_t>(cls);
    if ((v >> 16) == 0xFFFF)
        std::snprintf(want, sizeof want, "#%u", static_cast<unsigned>(v & 0xFFFF));
    else
        std::snprintf(want, sizeof want, "%s", cls);
    for (HWND c = WinQueryWindow(parent, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT)) {
        char name[64] = {};
        WinQueryClassName(c, sizeof name, name);
        if (std::strcmp(name, want) == 0)
            return c;
    }
    return NULLHANDLE;
}

void clickMiddle(HWND hwnd) {
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    t::click(hwnd, (r.xRight - r.xLeft) / 2, (r.yTop - r.yBottom) / 2);
}

host::WindowKind hostKindOf(HWND hwnd) {
    pm::WindowSystem& ws = pm::WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    pm::Window* w = ws.find(hwnd);
    return w ? w->hostKind : host::WindowKind::Frame;
}

} // namespace dlgtest

namespace dlgtest {

std::uint32_t pixelAt(HWND top, int x, int y) {
    pm::WindowSystem& ws = pm::WindowSystem::get();
    std::shared_ptr<gfx::Surface> surface;
    std::shared_ptr<std::mutex> lock;
    {
        // Both shared pointers are copied under the system lock, which is released before the
        // surface lock is taken. The copies keep the surface and its mutex alive in between.
        std::lock_guard<std::mutex> g(ws.lock);
        pm::Window* w = ws.find(top);
        if (!w || !w->surface)
            return 0xFFFFFFFF;
        surface = w->surface;
        lock = w->surfaceLock;
    }
    std::lock_guard<std::mutex> g(*lock);
    // Surface rows count from the top: with a height of 100, y = 0 reads row 99. The mask keeps a
    // real pixel distinct from the 0xFFFFFFFF returned for a window without a surface.
    return surface->pixel(x, surface->height() - 1 - y) & 0xFFFFFF;
}

RECTL rectInParent(HWND control) {
    SWP swp;
    WinQueryWindowPos(control, &swp);
    return RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
}

} // namespace dlgtest
