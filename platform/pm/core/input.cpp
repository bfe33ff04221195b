// Input from the display: keys go to the thread of the focus window, mouse
// events to the window under the pointer (or the one with the capture), and
// changes the desktop made to a host window to the thread that owns it.
#include "core/core_internal.h"
#include "core/window_system.h"

#include "base/utf8.h"

#include <chrono>

namespace pm {

namespace {

// Turns what the display reports into messages and tasks for the threads that own the windows.
// Sink picks the target while holding the window system's lock; postInput then queues the message
// under the thread's own lock, so the order is always window system first, thread second. Changes
// to a host window go through withWindow instead, which runs them later as a task of the owning
// thread. The display counts y from the top and windows count it from the bottom, so positions are
// flipped on the way in, and flipped back when the caret's place is reported.
USHORT virtualKey(host::Key k) {
    using host::Key;
    switch (k) {
    // The main Enter key is VK_NEWLINE; VK_ENTER is the one on the keypad.
    case Key::Enter:
        return VK_NEWLINE;
    case Key::KeypadEnter:
        return VK_ENTER;
    case Key::Backspace:
        return VK_BACKSPACE;
    case Key::Tab:
        return VK_TAB;
    case Key::Escape:
        return VK_ESC;
    case Key::Space:
        return VK_SPACE;
    case Key::Insert:
        return VK_INSERT;
    case Key::Delete:
        return VK_DELETE;
    case Key::Home:
        return VK_HOME;
    case Key::End:
        return VK_END;
    case Key::PageUp:
        return VK_PAGEUP;
    case Key::PageDown:
        return VK_PAGEDOWN;
    case Key::Left:
        return VK_LEFT;
    case Key::Right:
        return VK_RIGHT;
    case Key::Up:
        return VK_UP;
    case Key::Down:
        return VK_DOWN;
    case Key::F1:
    case Key::F2:
    case Key::F3:
    case Key::F4:
    case Key::F5:
    case Key::F6:
    case Key::F7:
    case Key::F8:
    case Key::F9:
    case Key::F10:
    case Key::F11:
    case Key::F12:
        // Works because the F keys follow one another in both numberings: F3 is two past F1,
        // giving VK_F1 + 2.
        return static_cast<USHORT>(VK_F1 + (static_cast<int>(k) - static_cast<int>(Key::F1)));
    case Key::Shift:
        return VK_SHIFT;
    case Key::Ctrl:
        return VK_CTRL;
    case Key::Alt:
        return VK_ALT;
    case Key::AltGr:
        return VK_ALTGRAF;
    case Key::CapsLock:
        return VK_CAPSLOCK;
    case Key::NumLock:
        return VK_NUMLOCK;
    case Key::ScrollLock:
        return VK_SCRLLOCK;
    case Key::Pause:
        return VK_PAUSE;
    case Key::PrintScreen:
        return VK_PRINTSCRN;
    case Key::Menu:
        return VK_CONTEXTMENU;
    default:
        // Zero means no virtual key, and key() then leaves KC_VIRTUALKEY unset. Character keys end
        // up here.
        return 0;
    }
}

// Milliseconds on a clock that never runs backwards: fit for measuring the time between messages,
// not for telling the time of day.
ULONG currentTime() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<ULONG>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// Queues a message for a window's thread; lock held. Pointer motion replaces
// motion still waiting, so a slow window never lags behind the mouse.
void postInput(Window& w, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG route = 0) {
    ThreadState& t = *w.thread;
    {
        std::lock_guard<std::mutex> g(t.m);
        // A thread whose queue has gone away gets nothing more; the input is dropped.
        if (!t.alive)
            return;
        // Only the very last message is replaced, so motion never moves past a button press: move,
        // press, move stays three messages. The replaced message keeps its original time.
        if (msg == WM_MOUSEMOVE && !t.posted.empty() && t.posted.back().msg == WM_MOUSEMOVE &&
            t.posted.back().hwnd == w.hwnd) {
            t.posted.back().mp1 = mp1;
            t.posted.back().mp2 = mp2;
        } else {
            t.posted.push_back(QMSG{w.hwnd, msg, mp1, mp2, currentTime(), {0, 0}, route});
        }
    }
    t.cv.notify_all();
}

// Keys go to the focus window, or to the active window when there is no focus or its window is
// gone. Null when neither exists. Lock held.
Window* keyTarget(WindowSystem& ws) {
    if (Window* w = ws.find(ws.focus))
        return w;
    return ws.find(ws.active);
}

// The top-level window of hwnd when it has a host window, and where hwnd
// lies in it. Lock held.
Window* hostedTop(WindowSystem& ws, HWND hwnd, int* x = nullptr, int* y = nullptr) {
    Window* w = ws.find(hwnd);
    if (!w)
        return nullptr;
    // x and y are not written when hwnd is itself top-level, so callers must start them at 0.
    Window* top = w->isTopLevel() ? w : topLevelOf(*w, x, y);
    return top && top->host ? top : nullptr;
}

// A window takes mouse input only if neither it nor any parent is disabled. The chain must also
// reach the desktop: one that ends before it, or a null w, gives false.
bool enabledChain(Window* w) {
    for (; w && w->hwnd != HWND_DESKTOP; w = w->parent)
        if (w->style & WS_DISABLED)
            return false;
    return w != nullptr;
}

// Keeps no state of its own; what must last between calls, such as the composition and the
// capture, lives in WindowSystem.
class Sink final : public host::EventSink {
public:
    void key(const host::KeyEvent& e) override {
        WindowSystem& ws = WindowSystem::get();
        std::lock_guard<std::mutex> g(ws.lock);
        Window* target = keyTarget(ws);
        if (!target)
            return;
        USHORT fs = KC_SCANCODE;
        USHORT vk = virtualKey(e.key);
        // Ctrl+Pause is the Break key, as on the keyboards it comes from.
        if (e.key == host::Key::Pause && e.ctrl)
            vk = VK_BREAK;
        USHORT chr = 0;
        if (vk)
            fs |= KC_VIRTUALKEY;
        if (e.shift)
            fs |= KC_SHIFT;
        if (e.ctrl)
            fs |= KC_CTRL;
        if (e.alt)
            fs |= KC_ALT;
        // A release also says the key was down before; a first press has neither flag, and a
        // repeated one has KC_PREVDOWN alone.
        if (!e.down)
            fs |= KC_KEYUP | KC_PREVDOWN;
        else if (e.repeat)
            fs |= KC_PREVDOWN;
        // Typed text arrives separately; a letter with Ctrl or Alt brings
        // its character here, as there is no text for it.
        if (e.key == host::Key::Character && (e.ctrl || e.alt) && e.ch < 0x10000) {
            // The message has 16 bits for the character, so one beyond 0xFFFF is left out rather
            // than cut to a different one. Ctrl with 'c' gives KC_CTRL and KC_CHAR with chr 0x63
            // and no virtual key.
            fs |= KC_CHAR;
            chr = static_cast<USHORT>(e.ch);
        }
        MPARAM mp1 = MPFROMSH2CH(fs, 1, e.scancode);
        MPARAM mp2 = MPFROM2SHORT(chr, vk);
        postInput(*target, WM_CHAR, mp1, mp2, kRouteToFocus);
    }

    void text(const std::string& utf8) override {
        WindowSystem& ws = WindowSystem::get();
        std::lock_guard<std::mutex> g(ws.lock);
        Window* target = keyTarget(ws);
        if (!target)
            return;
        // A sequence cut short by the end of the text is dropped.
        std::string_view rest(utf8);
        while (!rest.empty()) {
            std::size_t len = base::utf8LeadLength(static_cast<unsigned char>(rest[0]));
            if (len > rest.size())
                break;
            char32_t cp = base::utf8CodePoint(rest, len);
            rest.remove_prefix(len);
            // One message for each code point. It fills the whole of mp2, both the half where
            // key() puts the character and the half for the virtual key: U+1F600 leaves 1 in the
            // upper half. A receiver must therefore check for KC_VIRTUALKEY before reading that
            // half as a key.
            postInput(*target, WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROMLONG(cp), kRouteToFocus);
        }
    }

    void composing(const std::string& utf8, std::size_t caret) override {
        WindowSystem& ws = WindowSystem::get();
        std::lock_guard<std::mutex> g(ws.lock);
        // The caret is a byte offset into the text and is kept from pointing past its end.
        ws.composition = Composition{utf8, std::min(caret, utf8.size())};
        // The message carries no data; the receiver fetches the text with composition() and so
        // sees the latest state, even if several of these messages are waiting.
        if (Window* target = keyTarget(ws))
            postInput(*target, WM_COMPOSITION, nullptr, nullptr, kRouteToFocus);
    }

    void mouse(const host::MouseEvent& e) override {
        WindowSystem& ws = WindowSystem::get();
        HWND topHwnd;
        int x, y;
        {
            std::lock_guard<std::mutex> g(ws.lock);
            auto it = ws.hostWindows.find(e.window);
            if (it == ws.hostWindows.end())
                return;
            Window* top = ws.find(it->second);
            if (!top)
                return;
            topHwnd = top->hwnd;
            x = e.x;
            // In a window 100 high, the display's row 0 becomes 99 and its row 99 becomes 0.
            y = top->cy - 1 - e.y;
        }
        // Called with the lock released, so windows may be destroyed before it is taken again.
        // That is why handles are kept across the gap and looked up afresh below, not pointers.
        HWND targetHwnd = childAtPoint(topHwnd, x, y);
        std::lock_guard<std::mutex> g(ws.lock);
        // A window with the capture gets the event wherever the pointer is, and without the check
        // for disabled windows.
        Window* target = ws.find(ws.capture);
        if (!target) {
            target = ws.find(targetHwnd);
            // A disabled window swallows the event; it isn't passed on to its parent.
            if (!target || !enabledChain(target))
                return;
        }
        // Into the target's own coordinates.
        int tx = x, ty = y;
        Window* top = ws.find(topHwnd);
        int ox = 0, oy = 0;
        if (target != top) {
            if (Window* t = topLevelOf(*target, &ox, &oy); t != top) {
                // Captured by a window of another top-level: map through the screen.
                if (!t || !top)
                    return;
                // With top at x 100, the capturing window's top-level at 300 and that window 10
                // inside it, ox is 10 + 200 = 210. The pointer at 250 in top, 350 on the screen,
                // is then at 40 in the target.
                ox += t->x - top->x;
                oy += t->y - top->y;
            }
        }
        tx -= ox;
        ty -= oy;
        USHORT kc = (e.shift ? KC_SHIFT : 0) | (e.ctrl ? KC_CTRL : 0) | (e.alt ? KC_ALT : 0);
        // With the capture, the pointer may lie left of or below the target. Going through SHORT
        // keeps the sign: -5 is sent as 0xFFFB and reads as -5 again when taken as a SHORT.
        MPARAM mp1 = MPFROM2SHORT(static_cast<USHORT>(static_cast<SHORT>(tx)),
                                  static_cast<USHORT>(static_cast<SHORT>(ty)));
        MPARAM mp2 = MPFROM2SHORT(HT_NORMAL, kc);
        switch (e.action) {
        case host::MouseAction::Move:
            postInput(*target, WM_MOUSEMOVE, mp1, mp2);
            break;
        case host::MouseAction::Down:
        case host::MouseAction::Up: {
            // A button that is neither right nor middle counts as button 1.
            int base = e.button == host::MouseButton::Right    ? WM_BUTTON2DOWN
                       : e.button == host::MouseButton::Middle ? WM_BUTTON3DOWN
                                                               : WM_BUTTON1DOWN;
            // Relies on the numbering of the button messages: for each button, release is one
            // after press and double-click two after.
            ULONG msg = e.action == host::MouseAction::Up ? base + 1
                        : e.clicks >= 2                   ? base + 2
                                                          : base;
            if (e.action == host::MouseAction::Down && e.clicks >= 2) {
                // A double-click arrives as a press followed by the double-click.
                postInput(*target, static_cast<ULONG>(base), mp1, mp2);
            }
            postInput(*target, msg, mp1, mp2);
            break;
        }
        case host::MouseAction::Wheel: {
            // Sideways movement wins when both are reported, and Shift turns an ordinary wheel
            // sideways.
            bool horizontal = e.wheelX != 0 || e.shift;
            int amount = e.wheelX != 0 ? e.wheelX : e.wheelY;
            USHORT cmd = amount > 0 ? SB_LINEUP : SB_LINEDOWN;
            if (horizontal && e.wheelX != 0)
                cmd = amount > 0 ? SB_LINERIGHT : SB_LINELEFT;
            int n = amount < 0 ? -amount : amount;
            const int perNotch = e.ctrl ? 1 : 3;
            // Scrolling is sent as single line steps, three to a notch or one with Ctrl: two
            // notches make six messages, or two with Ctrl. An amount of zero sends none.
            for (int i = 0; i < n * perNotch; ++i)
                postInput(*target, horizontal ? WM_HSCROLL : WM_VSCROLL, MPFROM2SHORT(0, kc),
                          MPFROM2SHORT(0, cmd));
            break;
        }
        }
    }

    void moved(host::HostWindowId w, int x, int y, int width, int height) override {
        withWindow(w, [=](HWND hwnd) {
            int screenH = pm::screenHeight();
            // The bottom edge is what counts here: on a screen 1080 high, a window 200 high whose
            // top is at 100 gets y = 1080 - 300 = 780. SWP_FROMHOST marks this as a change the
            // display has already made.
            WinSetWindowPos(hwnd, NULLHANDLE, x, screenH - (y + height), width, height,
                            SWP_MOVE | SWP_SIZE | SWP_FROMHOST);
        });
    }

    // Each state maps to one SWP flag. No move or size flag is set, so the zeros passed below are
    // not a position.
    void showStateChanged(host::HostWindowId w, host::ShowState s) override {
        withWindow(w, [=](HWND hwnd) {
            ULONG fl = SWP_FROMHOST;
            switch (s) {
            case host::ShowState::Minimized:
                fl |= SWP_MINIMIZE;
                break;
            case host::ShowState::Maximized:
                fl |= SWP_MAXIMIZE;
                break;
            case host::ShowState::Normal:
                fl |= SWP_RESTORE;
                break;
            case host::ShowState::Hidden:
                fl |= SWP_HIDE;
                break;
            }
            WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, fl);
        });
    }

    void closeRequested(host::HostWindowId w) override {
        withWindow(w, [](HWND hwnd) {
            // Takes the same way as a close command from inside the program, so the window's own
            // handling of WM_SYSCOMMAND and WM_CLOSE still has its say.
            WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, 0));
        });
    }

    void focusChanged(host::HostWindowId w, bool focused) override {
        // Losing the focus changes nothing here: the active window stays recorded while the user
        // works in another program.
        if (!focused)
            return;
        withWindow(w, [](HWND hwnd) {
            if (WinQueryActiveWindow(HWND_DESKTOP) != hwnd)
                WinSetActiveWindow(HWND_DESKTOP, hwnd);
        });
    }

    void exposed(host::HostWindowId w) override {
        withWindow(w, [](HWND hwnd) {
            WindowSystem& ws = WindowSystem::get();
            std::lock_guard<std::mutex> g(ws.lock);
            // The whole window is marked, replacing any smaller area already waiting to be
            // painted.
            if (Window* win = ws.find(hwnd))
                win->dirty = windowRect(*win);
        });
    }

private:
    // Runs f with the window's handle on the thread that owns it; an id that is no longer known is
    // ignored. f is copied and runs after the caller has returned, so it must capture by value.
    template <class F> void withWindow(host::HostWindowId id, F f) {
        WindowSystem& ws = WindowSystem::get();
        std::shared_ptr<ThreadState> thread;
        HWND hwnd;
        {
            std::lock_guard<std::mutex> g(ws.lock);
            auto it = ws.hostWindows.find(id);
            if (it == ws.hostWindows.end())
                return;
            Window* w = ws.find(it->second);
            if (!w)
                return;
            // The shared pointer keeps the thread's state alive after the lock is released, until
            // the task is posted.
            thread = w->thread;
            hwnd = w->hwnd;
        }
        // The task holds the handle and not the Window, which may be destroyed before the task
        // runs; the calls made by f then look the handle up again.
        postTask(thread, [f, hwnd] { f(hwnd); });
    }
};

} // namespace

std::unique_ptr<host::EventSink> makeEventSink() {
    return std::make_unique<Sink>();
}

// Returns a copy made under the lock, so the caller can use it while the display reports the next
// change.
Composition composition() {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    return ws.composition;
}

// Tells the input method where the caret is, so it can place its own windows there. caret is in
// hwnd's coordinates. Nothing happens without a driver or a host window.
void setTextInputArea(HWND hwnd, const gfx::Rect& caret) {
    WindowSystem& ws = WindowSystem::get();
    host::Driver* d = ws.driver();
    if (!d)
        return;
    std::lock_guard<std::mutex> g(ws.lock);
    int x = 0, y = 0;
    Window* top = hostedTop(ws, hwnd, &x, &y);
    if (!top)
        return;
    // In the top-level window, then counted from its top as host windows are.
    gfx::Rect inTop = caret.offset(x, y);
    std::pair<host::HostWindowId, gfx::Rect> said{top->host, inTop};
    if (ws.textInputArea == said)
        return; // the input method is told only of moves
    ws.textInputArea = said;
    // The distance from the top of the window to the top of the caret: in a window 300 high, a
    // yTop of 120 gives 180.
    d->setTextInputArea(top->host, inTop.xLeft, top->cy - inTop.yTop, inTop.width(),
                        inTop.height());
}

// The cursor is set on the host window, so it holds for the whole top-level window and not just
// for hwnd; windows set it again as the mouse moves over them.
void setPointer(HWND hwnd, host::Cursor c) {
    WindowSystem& ws = WindowSystem::get();
    host::Driver* d = ws.driver();
    if (!d)
        return;
    std::lock_guard<std::mutex> g(ws.lock);
    if (Window* top = hostedTop(ws, hwnd))
        d->setCursor(top->host, c);
}

} // namespace pm
