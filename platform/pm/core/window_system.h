// The window system's shared state and the internal interface that the
// controls, frames, menus and dialogs are built on.
//
// Locking: one mutex (WindowSystem::lock) guards the window tree, the
// handle tables, focus, capture and every Window field. A thread's queue has
// its own mutex (ThreadState::m), always taken after the tree lock, never
// before it. No lock is ever held while a window procedure runs.
#pragma once

#include "core/handle_table.h"
#include "gfx/gfx.h"
#include "host/driver.h"
#include "pmwin.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pm {

struct ThreadState;

struct WindowClass {
    std::string name; // "#n" for the predefined numeric classes
    PFNWP proc = nullptr;
    ULONG style = 0;
    ULONG cbWindowData = 0;
};

struct Window {
    HWND hwnd = NULLHANDLE;
    std::shared_ptr<WindowClass> cls;
    PFNWP proc = nullptr;
    std::shared_ptr<ThreadState> thread; // the thread that created it

    Window* parent = nullptr; // nullptr only for the desktop and object root
    HWND owner = NULLHANDLE;
    std::vector<Window*> children; // z-order: front (top) first

    LONG x = 0, y = 0, cx = 0, cy = 0; // in the parent's coordinates
    ULONG style = 0;
    ULONG id = 0;
    std::string text;
    std::vector<unsigned char> words; // class window words
    std::map<ULONG, std::vector<BYTE>> presParams;

    gfx::Rect invalid; // window coordinates; empty when valid
    bool destroyed = false;
    bool destroying = false;

    // Top-level windows only.
    std::shared_ptr<gfx::Surface> surface;
    std::shared_ptr<std::mutex> surfaceLock;
    gfx::Rect dirty; // surface area painted but not yet presented (y-up)
    host::HostWindowId host = 0;
    host::WindowKind hostKind = host::WindowKind::Frame;
    bool hostShown = false;
    struct {
        int x = 0, y = 0, width = 0, height = 0;
        host::ShowState state = host::ShowState::Hidden;
        std::string title;
    } synced;                    // what the host window was last told
    HWND lastFocus = NULLHANDLE; // focus to restore when re-activated
    HACCEL accel = NULLHANDLE;
    std::vector<std::uint32_t> iconArgb;      // 32x32 when set
    int disableCount = 0;                     // modal loops that disabled it
    std::function<void(Window&)> onDestroyed; // for subsystems that keep extra state

    bool isTopLevel() const;
    bool visible() const { return (style & WS_VISIBLE) != 0; }
};

// A message sent to a window of another thread, waiting for its result.
struct SentMessage {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    MRESULT result = nullptr;
    bool done = false;
    std::shared_ptr<ThreadState> sender;
};

// Work queued for a thread. A caller waiting for it holds the record, which
// is marked done once the work has run, or when the thread ends before
// running it: nobody waits on a queue that is gone.
struct TaskRecord {
    bool done = false; // guarded by waiter->m
    std::shared_ptr<ThreadState> waiter;
};
struct Task {
    std::function<void()> fn;
    std::shared_ptr<TaskRecord> record; // null when nobody waits
};
void finishTask(const std::shared_ptr<TaskRecord>& record);

struct Timer {
    HWND hwnd;
    ULONG id;
    std::chrono::milliseconds period;
    std::chrono::steady_clock::time_point due;
};

struct ThreadState {
    std::thread::id id = std::this_thread::get_id();

    // Guarded by m.
    std::mutex m;
    std::condition_variable cv;
    std::deque<QMSG> posted;
    std::deque<std::shared_ptr<SentMessage>> inbox;
    std::deque<Task> tasks; // work to run on this thread
    bool paintPending = false;
    bool alive = true; // false once the queue is destroyed

    // Touched only by the thread itself.
    HAB hab = NULLHANDLE;
    HMQ hmq = NULLHANDLE;
    int sendDepth = 0;
    ULONG lastError = 0;
    std::vector<Timer> timers;
    std::chrono::steady_clock::time_point lastPaint{}; // last time nothing was left to paint
    std::chrono::steady_clock::time_point lastFrame{}; // end of the last burst of WM_PAINT
    std::chrono::steady_clock::time_point frameTurn{}; // a deferred paint's turn
    std::chrono::steady_clock::time_point burstStart{};
    std::chrono::steady_clock::duration lastBurstCost{}; // how long the last burst took
    bool inPaintBurst = false;
    bool paintedBefore = false; // a burst of this thread has ended
};

// An input method's text not yet typed, shown at the caret; caret is a byte
// offset into it.
struct Composition {
    std::string utf8;
    std::size_t caret = 0;
};

class WindowSystem {
public:
    static WindowSystem& get();

    std::mutex lock;

    // Guarded by lock.
    HandleTable<Window> windows{0x2};
    std::map<std::string, std::shared_ptr<WindowClass>> classes;
    std::shared_ptr<Window> desktop;
    // No top-level window is larger: what the screens can show.
    LONG largestCx = 16384;
    double scale = 1.0; // the display's pixels per unit
    // Top-level surfaces in memory the display reads straight from.
    gfx::Surface::Memory surfaceMemory = gfx::Surface::Memory::Private;
    LONG largestCy = 16384;
    std::shared_ptr<Window> objectRoot;
    HWND focus = NULLHANDLE;
    HWND active = NULLHANDLE; // active top-level window
    HWND capture = NULLHANDLE;
    std::map<host::HostWindowId, HWND> hostWindows;
    // The window each key held down went to, so that its release can follow.
    std::map<ULONG, HWND> keyDownTarget;
    // What an input method is composing, and where the caret of the focused
    // text was last said to be.
    Composition composition;
    std::optional<std::pair<host::HostWindowId, gfx::Rect>> textInputArea;

    host::Driver* driver(); // created on first use; nullptr when there is no display
    host::EventSink* testSink() { return sink_.get(); }

    // Resolves a handle to a live window; nullptr for NULLHANDLE, the
    // special values and stale handles. Call with lock held.
    Window* find(HWND hwnd) const;
    std::shared_ptr<Window> findShared(HWND hwnd) const;

private:
    WindowSystem();
    std::once_flag driverOnce_;
    std::unique_ptr<host::Driver> driver_;
    std::unique_ptr<host::EventSink> sink_;
};

// Registers the predefined window classes (once).
void registerPublicClasses();

// The calling thread's state (created on first use).
ThreadState& currentThread();
std::shared_ptr<ThreadState> currentThreadShared();
void setLastError(ULONG error);

// Calls a window procedure directly on the calling thread.
MRESULT callProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Runs fn on the thread that owns hwnd (at once when that is the caller),
// waiting for it; the thread runs it from its message retrieval or modal loop.
void runOnWindowThread(HWND hwnd, std::function<void()> fn);
// Queues fn for the thread without waiting.
void postTask(const std::shared_ptr<ThreadState>& thread, std::function<void()> fn,
              std::shared_ptr<TaskRecord> record = nullptr);

// Processes one round of pending sent messages and tasks of the calling
// thread; true if anything was done.
bool serveInbox(ThreadState& self);

// Runs the message loop of a modal window until done() holds. A WM_QUIT taken
// meanwhile ends the loop and is posted again for the outer loop.
void runModalLoop(HAB hab, const std::function<bool()>& done);

// Invalidation and painting. Rectangles are in the window's coordinates.
void invalidate(Window& w, const gfx::Rect& r, bool includeChildren); // lock held
gfx::Rect windowRect(const Window& w);                                // {0,0,cx,cy}
// Position of a window's lower-left corner in its top-level window, and the
// top-level window itself (nullptr for an object window).
Window* topLevelOf(Window& w, int* xInTop = nullptr, int* yInTop = nullptr);
// The part of the window that is visible through its ancestors, in window coordinates.
gfx::Rect visibleRect(Window& w);

// The painter behind a presentation space handle from WinBeginPaint.
gfx::Painter* painterFor(HPS hps);

// The font a window draws with: its PP_FONTNAMESIZE, else its ancestors', else the default.
gfx::Font windowFont(HWND hwnd, const gfx::Font& fallback);
// A colour presentation parameter of the window or its ancestors, or fallback.
gfx::Rgb windowColor(HWND hwnd, ULONG ppId, gfx::Rgb fallback);

// The window under a point of a top-level window (window coordinates of top);
// the deepest visible child.
HWND childAtPoint(HWND top, int x, int y);

// Screen coordinates (y-up) to host coordinates and back.
int screenHeight();

// Makes sure a top-level window's host window exists and matches its state.
void syncHost(Window& w); // lock held

// Marks keyboard input in QMSG::reserved: it goes to whichever window has the
// focus when it is taken from the queue, not when it was typed, so that keys
// typed ahead follow a focus change made by the keys before them.
constexpr ULONG kRouteToFocus = 1;

// Internal WinSetWindowPos flag: the change comes from the display itself.
constexpr ULONG SWP_FROMHOST = 0x80000000UL;

// The focus window a top-level window had when it was last active, if it
// still exists inside it.
HWND rememberedFocus(HWND top);

// A new accelerator table (for loaders).
HACCEL createAccelTable(std::vector<ACCEL> entries);

// Height of a frame's menu bar.
int menuBarHeight();

// Shows the mouse pointer shape over a window.
void setPointer(HWND hwnd, host::Cursor c);

// Input methods. WM_COMPOSITION tells the focus window that the text being
// composed changed; it reads the text with composition(). A text control
// that shows the caret says where, so that the method's candidates appear
// beside it.
constexpr ULONG WM_COMPOSITION = 0x0F10;
Composition composition();
void setTextInputArea(HWND hwnd, const gfx::Rect& caret);

// Clipboard text as UTF-8 (the desktop's when a display is there).
void clipboardSetText(const std::string& utf8);
std::optional<std::string> clipboardText();
// The desktop's primary selection: the text selected last (host::Driver).
void primarySetText(const std::string& utf8);
std::optional<std::string> primaryText();
bool clipboardHasText();

} // namespace pm
