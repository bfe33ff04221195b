// Window classes, creation and destruction, relations and window words.
#include "core/core_internal.h"
#include "core/window_system.h"

#include "base/fault_injection.h"

#include <algorithm>
#include <cstring>

namespace pm {

namespace {

// A predefined class arrives as a number packed into the pointer, with 0xFFFF above the low 16
// bits: 0xFFFF0006 gives "#6". It must be tested before the pointer is read as text. Null gives an
// empty key, which WinRegisterClass refuses.
std::string classKey(PCSZ name) {
    auto v = reinterpret_cast<std::uintptr_t>(name);
    if ((v >> 16) == 0xFFFF)
        return "#" + std::to_string(v & 0xFFFF);
    return name ? std::string(name) : std::string();
}

// Erasing the child first lets this serve for reordering as well as for a new child, and keeps it
// from being listed twice. The front of the list is the top of the z-order. A sibling handle that
// is not among the children puts the child on top.
void insertChild(Window& parent, Window* child, HWND behind) {
    auto& c = parent.children;
    c.erase(std::remove(c.begin(), c.end(), child), c.end());
    if (behind == HWND_TOP || behind == NULLHANDLE) {
        c.insert(c.begin(), child);
        return;
    }
    if (behind == HWND_BOTTOM) {
        c.push_back(child);
        return;
    }
    auto it = std::find_if(c.begin(), c.end(), [&](Window* w) { return w->hwnd == behind; });
    if (it == c.end())
        c.insert(c.begin(), child);
    else
        c.insert(it + 1, child);
}

// The block is a ULONG byte count, which does not include itself, then records of id, data size
// and data. With a count of 12, end is 16: the record's header takes bytes 4 to 11, its 4 data
// bytes 12 to 15, and the loop stops. A record reaching past end is dropped with all that follow;
// a repeated id keeps the last value. The fields are copied out with memcpy because data of odd
// length leaves the next header unaligned.
void parsePresParams(Window& w, const void* pp) {
    if (!pp)
        return;
    auto* bytes = static_cast<const unsigned char*>(pp);
    ULONG total;
    std::memcpy(&total, bytes, sizeof total);
    size_t off = sizeof(ULONG);
    size_t end = sizeof(ULONG) + total;
    while (off + 2 * sizeof(ULONG) <= end) {
        ULONG id, cb;
        std::memcpy(&id, bytes + off, sizeof id);
        std::memcpy(&cb, bytes + off + sizeof(ULONG), sizeof cb);
        off += 2 * sizeof(ULONG);
        if (off + cb > end)
            break;
        w.presParams[id].assign(bytes + off, bytes + off + cb);
        off += cb;
    }
}

// Places a window word at index (a byte offset), growing the area for
// pointer-sized values when needed.
unsigned char* wordAt(Window& w, LONG index, size_t size) {
    // With 4 bytes reserved, an 8-byte pointer at index 0 needs 8, so the area grows to 8; a
    // 4-byte value at index 4 is refused. The returned address holds only until the area next
    // grows, so use it under the same lock.
    if (index < 0)
        return nullptr;
    size_t need = static_cast<size_t>(index) + size;
    if (need > w.words.size()) {
        // Pointers are wider than the 32-bit words a class reserves.
        if (size == sizeof(void*) && static_cast<size_t>(index) + 4 <= w.words.size())
            w.words.resize(need, 0);
        else
            return nullptr;
    }
    return w.words.data() + index;
}

// Stops at the thread's topmost window on each branch, since destroying that one goes on to its
// children. Windows of other threads are searched through, not collected. Call with the tree lock
// held.
void collectThreadWindows(Window& w, ThreadState* t, std::vector<HWND>& out) {
    for (Window* c : w.children) {
        if (c->thread.get() == t)
            out.push_back(c->hwnd);
        else
            collectThreadWindows(*c, t, out);
    }
}

// A window word of type T at index, under the lock. field reads or writes the
// indices that name a window's own fields instead: it returns whether index
// was one.
template <class T, class Field> T queryWord(HWND hwnd, LONG index, Field field) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(hwnd);
    // Zero is the answer for a dead window and for an index outside the window words alike, so a
    // caller cannot tell these from a stored zero.
    T v{};
    if (!w || field(*w, v))
        return v;
    if (auto* p = wordAt(*w, index, sizeof v))
        std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T, class Field> BOOL setWord(HWND hwnd, LONG index, T v, Field field) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(hwnd);
    if (!w)
        return FALSE;
    // The window's own fields are tried first; only an index that field does not claim reaches the
    // window words. The copy is by memcpy because the index may be unaligned for the type.
    if (field(*w, v))
        return TRUE;
    auto* p = wordAt(*w, index, sizeof v);
    if (!p)
        return FALSE;
    std::memcpy(p, &v, sizeof v);
    return TRUE;
}

} // namespace

// The handles are gathered under the lock and the windows destroyed after it is released, because
// WinDestroyWindow takes the same lock and runs window procedures. Handles are kept, not pointers,
// since one of those procedures may destroy another window on the list.
void destroyThreadWindows(ThreadState& t) {
    std::vector<HWND> roots;
    {
        WindowSystem& ws = WindowSystem::get();
        std::lock_guard<std::mutex> g(ws.lock);
        collectThreadWindows(*ws.desktop, &t, roots);
        collectThreadWindows(*ws.objectRoot, &t, roots);
    }
    for (HWND h : roots)
        WinDestroyWindow(h);
}

// Adds up positions on the way to the top-level window, whose own position is left out. A button
// at (10, 5) in a panel at (20, 30) of a frame gives (30, 35). The desktop, the object root and
// windows below the object root give nullptr, and the outputs are then left untouched.
Window* topLevelOf(Window& w, int* xInTop, int* yInTop) {
    int x = 0, y = 0;
    Window* cur = &w;
    while (cur->parent && cur->parent->hwnd != HWND_DESKTOP) {
        x += cur->x;
        y += cur->y;
        cur = cur->parent;
        if (cur->hwnd == HWND_OBJECT)
            return nullptr;
    }
    if (!cur->parent)
        return nullptr;
    if (xInTop)
        *xInTop = x;
    if (yInTop)
        *yInTop = y;
    return cur;
}

gfx::Rect windowRect(const Window& w) {
    return gfx::Rect{0, 0, w.cx, w.cy};
}

} // namespace pm

using namespace pm;

BOOL WinRegisterClass(HAB, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData) {
    std::string key = classKey(pszClassName);
    if (key.empty() || !pfnWndProc)
        return FALSE;
    auto cls = std::make_shared<WindowClass>();
    cls->name = key;
    cls->proc = pfnWndProc;
    cls->style = flStyle;
    cls->cbWindowData = cbWindowData;
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    // Registering a name again replaces the entry for later windows only. Existing windows hold
    // the old class through their shared pointer and have their own copy of its procedure.
    ws.classes[key] = cls;
    return TRUE;
}

// Puts the window into the table and the tree under the lock, then releases it to send WM_CREATE
// and WM_SIZE, so the procedure can already use the handle and create children.
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     PVOID pCtlData, PVOID pPresParams) {
    ThreadState& self = currentThread();
    if (self.hmq == NULLHANDLE) {
        setLastError(PMERR_NO_MSG_QUEUE);
        return NULLHANDLE;
    }
    WindowSystem& ws = WindowSystem::get();
    // Only a child of the desktop needs a display; object windows can be made without one. The
    // driver is asked for before the lock is taken, since its first start takes that lock.
    if (hwndParent == HWND_DESKTOP && !ws.driver()) {
        setLastError(PMERR_NO_DISPLAY);
        return NULLHANDLE;
    }
    // e.g. PM_FAIL=WinCreateWindow#6: no entry field can be made.
    if (base::testHooksArmed() &&
        base::injectedFailure("PM_FAIL", ("WinCreateWindow" + classKey(pszClass)).c_str())) {
        setLastError(PMERR_PARAMETER_OUT_OF_RANGE);
        return NULLHANDLE;
    }
    HWND hwnd;
    {
        std::lock_guard<std::mutex> g(ws.lock);
        Window* parent = ws.find(hwndParent);
        auto it = ws.classes.find(classKey(pszClass));
        if (!parent || it == ws.classes.end()) {
            setLastError(parent ? PMERR_PARAMETER_OUT_OF_RANGE : PMERR_INVALID_HWND);
            return NULLHANDLE;
        }
        auto w = std::make_shared<Window>();
        w->cls = it->second;
        w->proc = it->second->proc;
        w->thread = currentThreadShared();
        w->parent = parent;
        w->owner = ws.find(hwndOwner) ? hwndOwner : NULLHANDLE;
        // The limit is applied to the parameters themselves, so the surface, the CREATESTRUCT and
        // WM_SIZE all see the reduced size. isTopLevel needs the parent set above.
        if (w->isTopLevel()) {
            cx = std::min(cx, ws.largestCx);
            cy = std::min(cy, ws.largestCy);
        }
        w->x = x;
        w->y = y;
        w->cx = cx;
        w->cy = cy;
        // Only these two bits of the class style pass to the window; the rest stay with the class.
        w->style = flStyle | (it->second->style & (CS_CLIPCHILDREN | CS_CLIPSIBLINGS));
        w->id = id;
        w->text = pszName ? pszName : "";
        w->words.assign(it->second->cbWindowData, 0);
        parsePresParams(*w, pPresParams);
        if (w->isTopLevel()) {
            // A surface is at least 1 by 1 even when the window was asked for with no size.
            w->surface = std::make_shared<gfx::Surface>(
                std::max<LONG>(cx, 1), std::max<LONG>(cy, 1), ws.scale, ws.surfaceMemory);
            w->surfaceLock = std::make_shared<std::mutex>();
        }
        hwnd = ws.windows.add(w);
        w->hwnd = hwnd;
        insertChild(*parent, w.get(), hwndInsertBehind);
    }

    CREATESTRUCT cs{pPresParams, pCtlData, id,      hwndInsertBehind, hwndOwner, cy,        cx,
                    y,           x,        flStyle, pszName,          pszClass,  hwndParent};
    // A nonzero answer to WM_CREATE refuses the creation. The window is in the tree by then, so it
    // is taken down the ordinary way and receives WM_DESTROY too.
    if (callProc(hwnd, WM_CREATE, pCtlData, &cs) != nullptr) {
        WinDestroyWindow(hwnd);
        return NULLHANDLE;
    }
    if (cx != 0 || cy != 0)
        callProc(hwnd, WM_SIZE, MPFROM2SHORT(0, 0),
                 MPFROM2SHORT(static_cast<USHORT>(cx), static_cast<USHORT>(cy)));
    {
        std::lock_guard<std::mutex> g(ws.lock);
        // Looked up again because the procedure may have destroyed the window or changed its style
        // during the two messages.
        Window* w = ws.find(hwnd);
        if (w && w->visible()) {
            invalidate(*w, windowRect(*w), true);
            if (w->isTopLevel())
                syncHost(*w);
        }
    }
    return hwnd;
}

// Runs in three stages: WM_DESTROY while the window and its children still exist, then the
// children, then the unlinking under the lock. Only the thread that created the window may do
// this.
BOOL WinDestroyWindow(HWND hwnd) {
    WindowSystem& ws = WindowSystem::get();
    ThreadState& self = currentThread();
    {
        std::lock_guard<std::mutex> g(ws.lock);
        Window* w = ws.find(hwnd);
        if (!w || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) {
            setLastError(PMERR_INVALID_HWND);
            return FALSE;
        }
        if (w->thread.get() != &self) {
            setLastError(PMERR_WINDOW_NOT_THREAD);
            return FALSE;
        }
        // A procedure that destroys its own window again while handling WM_DESTROY ends up here,
        // which stops the recursion.
        if (w->destroying)
            return TRUE;
        w->destroying = true;
    }

    callProc(hwnd, WM_DESTROY, nullptr, nullptr);

    // The handles are copied because each child's destruction removes it from the list being
    // walked, and needs the lock itself.
    std::vector<HWND> children;
    {
        std::lock_guard<std::mutex> g(ws.lock);
        if (Window* w = ws.find(hwnd))
            for (Window* c : w->children)
                children.push_back(c->hwnd);
    }
    for (HWND c : children)
        WinDestroyWindow(c);

    // Keeps the Window alive after the table lets go of it, so that onDestroyed can still be given
    // it at the end.
    std::shared_ptr<Window> keep;
    std::function<void(Window&)> onDestroyed;
    {
        std::lock_guard<std::mutex> g(ws.lock);
        keep = ws.findShared(hwnd);
        if (!keep)
            return TRUE;
        Window& w = *keep;
        if (w.parent) {
            // The parent has to repaint the area the window covered. The desktop and the object
            // root have nothing to paint.
            if (w.visible() && w.parent->hwnd != HWND_DESKTOP && w.parent->hwnd != HWND_OBJECT)
                invalidate(*w.parent, gfx::Rect{w.x, w.y, w.x + w.cx, w.y + w.cy}, true);
            auto& c = w.parent->children;
            c.erase(std::remove(c.begin(), c.end(), &w), c.end());
        }
        // Any child still listed, such as one of another thread whose destruction was refused,
        // must not keep a pointer to this window.
        for (Window* c : w.children)
            c->parent = nullptr;
        w.children.clear();
        auto inside = [&](HWND h) {
            for (Window* p = ws.find(h); p; p = p->parent)
                if (p == &w)
                    return true;
            return false;
        };
        if (inside(ws.focus))
            ws.focus = NULLHANDLE;
        if (ws.capture == hwnd) {
            ws.capture = NULLHANDLE;
            if (auto* d = ws.driver())
                d->setMouseCapture(false);
        }
        if (ws.active == hwnd)
            ws.active = NULLHANDLE;
        if (w.host) {
            ws.hostWindows.erase(w.host);
            if (auto* d = ws.driver())
                d->destroyWindow(w.host);
            w.host = 0;
        }
        // This comes after the focus check, which finds windows by handle and would no longer find
        // this one once it is marked destroyed.
        w.destroyed = true;
        w.parent = nullptr;
        ws.windows.remove(hwnd);
        // Moved out so that it runs after the lock is released and is free to call back into the
        // window system.
        onDestroyed = std::move(w.onDestroyed);
    }
    // No lock is needed: timers belong to the owning thread, and the check at the start made sure
    // that is the caller.
    auto& timers = self.timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
    if (onDestroyed)
        onDestroyed(*keep);
    return TRUE;
}

BOOL WinIsWindow(HAB, HWND hwnd) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    // The desktop counts as a window here, the object root does not.
    return ws.find(hwnd) && hwnd != HWND_OBJECT ? TRUE : FALSE;
}

// Returns the procedure replaced, for the new one to pass messages on to. It affects this window
// only, not its class.
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(hwnd);
    if (!w || !pfnwp || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) {
        setLastError(PMERR_INVALID_HWND);
        return nullptr;
    }
    PFNWP old = w->proc;
    w->proc = pfnwp;
    return old;
}

HWND WinQueryWindow(HWND hwnd, LONG cmd) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(hwnd);
    if (!w)
        return NULLHANDLE;
    // Steps through the parent's z-order. With children A, B, C from the top, QW_NEXT on B gives
    // index 1 + 1, which is C; on C it gives 3, past the end, so NULLHANDLE.
    auto sibling = [&](int delta) -> HWND {
        if (!w->parent)
            return NULLHANDLE;
        auto& c = w->parent->children;
        auto it = std::find(c.begin(), c.end(), w);
        long i = (it - c.begin()) + delta;
        if (i < 0 || i >= static_cast<long>(c.size()))
            return NULLHANDLE;
        return c[static_cast<size_t>(i)]->hwnd;
    };
    switch (cmd) {
    case QW_NEXT:
        return sibling(1);
    case QW_PREV:
        return sibling(-1);
    case QW_TOP:
        return w->children.empty() ? NULLHANDLE : w->children.front()->hwnd;
    case QW_BOTTOM:
        return w->children.empty() ? NULLHANDLE : w->children.back()->hwnd;
    case QW_OWNER:
        // The owner is stored as a handle and may have been destroyed since, so it is checked at
        // each query.
        return ws.find(w->owner) ? w->owner : NULLHANDLE;
    case QW_PARENT:
        return w->parent ? w->parent->hwnd : NULLHANDLE;
    case QW_FRAMEOWNER:
        return ws.find(w->owner) ? w->owner : NULLHANDLE;
    default:
        return NULLHANDLE;
    }
}

HWND WinWindowFromID(HWND hwndParent, ULONG id) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(hwndParent);
    if (!w)
        return NULLHANDLE;
    // Looks at direct children only, from the top down: of several with the same id, the frontmost
    // is returned.
    for (Window* c : w->children)
        if (c->id == id)
            return c->hwnd;
    return NULLHANDLE;
}

BOOL WinIsChild(HWND hwnd, HWND hwndParent) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(hwnd);
    // The walk starts at the window itself, so a window counts as its own child, and deeper
    // descendants count too.
    for (; w; w = w->parent)
        if (w->hwnd == hwndParent)
            return TRUE;
    return FALSE;
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
    return queryWord<ULONG>(hwnd, index, [index](Window& w, ULONG& v) {
        if (index == QWL_STYLE)
            v = w.style;
        else if (index == QWS_ID)
            v = w.id;
        else if (index == QWL_HMQ)
            v = w.thread ? w.thread->hmq : 0;
        else
            return false;
        return true;
    });
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) {
    // Writing the style only stores the bits: nothing is repainted here and the host window is not
    // told.
    return setWord(hwnd, index, ul, [index](Window& w, ULONG v) {
        if (index == QWL_STYLE)
            w.style = v;
        else if (index == QWS_ID)
            w.id = v;
        else
            return false;
        return true;
    });
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
    // Ids are held as ULONG, so only the low 16 bits come back: 0x10002 reads as 2.
    if (index == QWS_ID)
        return static_cast<USHORT>(WinQueryWindowULong(hwnd, QWS_ID));
    return queryWord<USHORT>(hwnd, index, [](Window&, USHORT&) { return false; });
}

BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us) {
    if (index == QWS_ID)
        return WinSetWindowULong(hwnd, QWS_ID, us);
    return setWord(hwnd, index, us, [](Window&, USHORT) { return false; });
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
    // QWP_PFNWP reads the procedure now in force, which after subclassing is not the class's own.
    return queryWord<PVOID>(hwnd, index, [index](Window& w, PVOID& v) {
        if (index != QWP_PFNWP)
            return false;
        v = reinterpret_cast<PVOID>(w.proc);
        return true;
    });
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID ptr) {
    return setWord(hwnd, index, ptr, [index](Window& w, PVOID v) {
        if (index != QWP_PFNWP)
            return false;
        w.proc = reinterpret_cast<PFNWP>(v);
        return true;
    });
}

LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCHAR pch) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(hwnd);
    if (!w || !w->cls || cchMax <= 0 || !pch)
        return 0;
    // One byte is kept for the terminator: a five-letter name with cchMax 4 is cut to three
    // letters and 3 is returned.
    size_t n = std::min<size_t>(w->cls->name.size(), static_cast<size_t>(cchMax - 1));
    std::memcpy(pch, w->cls->name.data(), n);
    pch[n] = '\0';
    return static_cast<LONG>(n);
}

BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(hwnd);
    if (!w)
        return FALSE;
    // An owner that cannot be found clears the link, and the call still succeeds.
    w->owner = ws.find(hwndNewOwner) ? hwndNewOwner : NULLHANDLE;
    return TRUE;
}
