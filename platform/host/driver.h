// The boundary between the window system and a display: a driver shows
// top-level windows as host windows and feeds the user's input back through
// an EventSink. Screen coordinates here are top-left based, as hosts use them;
// the window system converts.
#pragma once

#include "gfx/gfx.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

using HostWindowId = std::uint32_t;

enum class WindowKind {
    Frame,      // resizable, decorated by the desktop
    Dialog,     // decorated, transient and modal for its owner
    Borderless, // undecorated dialog (dialog border only)
    Popup,      // pull-down menus: no decoration, no taskbar entry
};

enum class ShowState { Hidden, Normal, Minimized, Maximized };

struct WindowOptions {
    WindowKind kind = WindowKind::Frame;
    std::string title; // UTF-8
    int x = 0, y = 0;  // top-left of the inside, in screen pixels
    int width = 1, height = 1;
    HostWindowId transientFor = 0; // owner's host window, or 0
    bool modal = false;
};

enum class Cursor { Arrow, IBeam, Wait, SizeAll };

// Key identity independent of any host library. Printable keys are given by
// their unshifted character in `ch`, others by `key`.
enum class Key {
    None,
    Enter,
    KeypadEnter,
    Backspace,
    Tab,
    Escape,
    Space,
    Insert,
    Delete,
    Home,
    End,
    PageUp,
    PageDown,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Shift,
    Ctrl,
    Alt,
    AltGr,
    CapsLock,
    NumLock,
    ScrollLock,
    Pause,
    PrintScreen,
    Menu, // the key that opens a context menu
    Character
};

struct KeyEvent {
    Key key = Key::None;
    char32_t ch = 0; // for Key::Character: the key's unshifted character
    bool down = true;
    bool repeat = false;
    bool shift = false, ctrl = false, alt = false;
    std::uint8_t scancode = 0;
};

enum class MouseButton { None, Left, Right, Middle };
enum class MouseAction { Move, Down, Up, Wheel };

struct MouseEvent {
    HostWindowId window = 0;
    MouseAction action = MouseAction::Move;
    MouseButton button = MouseButton::None;
    int x = 0, y = 0; // inside the host window, top-left origin
    int clicks = 1;   // 2 for the second press of a double-click
    int wheelY = 0;   // wheel: positive = away from the user (scroll up)
    int wheelX = 0;
    bool shift = false, ctrl = false, alt = false;
};

// What the window system receives from a driver. Called on the driver's own
// thread; implementations must only queue work.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void key(const KeyEvent& e) = 0;
    virtual void text(const std::string& utf8) = 0;
    // An input method's text being composed, shown at the caret until the
    // method commits it (as text) or drops it (empty); caret is a byte
    // offset into it.
    virtual void composing(const std::string& utf8, std::size_t caret) = 0;
    virtual void mouse(const MouseEvent& e) = 0;
    // The desktop moved or resized a host window (inside, screen coordinates).
    virtual void moved(HostWindowId w, int x, int y, int width, int height) = 0;
    virtual void showStateChanged(HostWindowId w, ShowState s) = 0;
    virtual void closeRequested(HostWindowId w) = 0;
    virtual void focusChanged(HostWindowId w, bool focused) = 0;
    // The host lost its copy of an area (e.g. after un-minimising): present again.
    virtual void exposed(HostWindowId w) = 0;
};

// Every method but the clipboard getters only queues work for the display and
// returns without waiting for it, so the window system may call them while it
// holds its own lock.
class Driver {
public:
    virtual ~Driver() = default;
    virtual const char* name() const = 0;
    virtual void setSink(EventSink* sink) = 0;

    // Device pixels per window-system unit, from the desktop's setting; every
    // coordinate and size this interface passes is in units, and only a
    // surface's pixels are device pixels.
    virtual double scale() const { return 1.0; }
    // Screen size in units.
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // The largest window worth drawing: what all screens together can show.
    // The window system keeps top-level windows within it, which bounds the
    // memory their pixels take however far the desktop stretches them.
    virtual int largestWindowWidth() const = 0;
    virtual int largestWindowHeight() const = 0;

    virtual HostWindowId createWindow(const WindowOptions& options) = 0;
    virtual void destroyWindow(HostWindowId w) = 0;
    virtual void setTitle(HostWindowId w, const std::string& utf8) = 0;
    virtual void setIcon(HostWindowId w, const std::uint32_t* argb, int width, int height) = 0;
    virtual void setGeometry(HostWindowId w, int x, int y, int width, int height) = 0;
    virtual void setShowState(HostWindowId w, ShowState s) = 0;
    virtual void raise(HostWindowId w) = 0;
    virtual void setCursor(HostWindowId w, Cursor c) = 0;
    virtual void setMouseCapture(bool on) = 0;
    // Where the caret of the focused text is (top-left coordinates inside
    // the host window), so that an input method puts its candidates there.
    virtual void setTextInputArea(HostWindowId w, int x, int y, int width, int height) = 0;
    // Whether top-level windows' surfaces should be made with shared memory
    // (gfx::Surface::Memory::Shared): the driver then shows them without a
    // copy of its own.
    virtual bool showsSharedSurfaces() const { return false; }
    // Copies the given areas (top-left coordinates) of surface to the host
    // window. The surface is not touched after the call returns.
    virtual void present(HostWindowId w, const gfx::Surface& surface,
                         const std::vector<gfx::Rect>& areasFromTop) = 0;

    // The desktop clipboard, as UTF-8 text. The getters wait for the program
    // that owns it, giving up after a few seconds without progress; a text it
    // refuses or stops sending counts as none, and the driver logs why on the
    // error output.
    virtual void setClipboardText(const std::string& utf8) = 0;
    virtual std::optional<std::string> clipboardText() = 0;
    virtual bool hasClipboardText() = 0;
    // The desktop's primary selection: the text selected last, in any
    // program, which a middle click pastes (X11's PRIMARY; Wayland's where
    // the compositor offers it). The getter waits as the clipboard's does.
    virtual void setPrimaryText(const std::string& utf8) = 0;
    virtual std::optional<std::string> primaryText() = 0;
};

// The driver named by PM_DRIVER ("sdl" when unset); nullptr when it cannot
// reach a display.
std::unique_ptr<Driver> createDriver();
std::unique_ptr<Driver> createHeadlessDriver();
// While held, the headless clipboard's readers wait, as for a slow owner.
// Part of the test hooks.
void holdHeadlessClipboard(bool hold);
// Every show state a headless host window was given, from its creation
// (Hidden) on. Part of the test hooks.
std::vector<ShowState> headlessShowStates(HostWindowId w);
std::unique_ptr<Driver> createSdlDriver(); // nullptr when no display

} // namespace host
