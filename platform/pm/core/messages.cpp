// Sent and posted messages, message retrieval and dispatch.
//
// A message sent to a window of another thread waits in that thread's inbox
// until the thread serves it: in WinGetMsg/WinPeekMsg, in a modal loop, or
// while it waits for a send of its own. The sender waits on its own queue, so
// two threads sending to each other serve one another instead of deadlocking.
#include "core/core_internal.h"
#include "core/window_system.h"
#include "menu/lone_alt.h"

#include "base/thread_control.h"

#include <algorithm>

namespace pm {

namespace {

constexpr auto kPaintInterval = std::chrono::milliseconds(33);
// A window that keeps changing (output streaming into it) is drawn at most
// this often; drawing it after every change costs more than the changes.
constexpr auto kFrameInterval = std::chrono::milliseconds(16);
// A frame that is slow to draw (a window as large as the screen) waits this
// many times its own cost before the next, so that drawing takes a bounded
// share of the thread and following output costs the same at any size.
constexpr int kFrameCostShare = 3;

bool isDescendantOrSelf(HWND hwnd, HWND ancestor) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    for (Window* w = ws.find(hwnd); w; w = w->parent)
        if (w->hwnd == ancestor)
            return true;
    return false;
}

bool matches(const QMSG& q, HWND filter, ULONG first, ULONG last) {
    if (q.msg == WM_QUIT)
        return true;
    if (first != 0 || last != 0) {
        if (q.msg < first || q.msg > last)
            return false;
    }
    if (filter != NULLHANDLE && !isDescendantOrSelf(q.hwnd, filter))
        return false;
    return true;
}

// Takes the first matching posted message. Filtering needs the tree lock,
// which is taken before the queue lock, never inside it.
bool takePosted(ThreadState& self, QMSG& out, HWND filter, ULONG first, ULONG last, bool remove) {
    bool simple = filter == NULLHANDLE && first == 0 && last == 0;
    std::unique_lock<std::mutex> lk(self.m);
    if (self.posted.empty())
        return false;
    if (simple) {
        out = self.posted.front();
        if (remove)
            self.posted.pop_front();
        return true;
    }
    std::deque<QMSG> snapshot = self.posted;
    lk.unlock();
    for (const QMSG& q : snapshot) {
        if (!matches(q, filter, first, last))
            continue;
        lk.lock();
        for (auto it = self.posted.begin(); it != self.posted.end(); ++it) {
            if (it->hwnd == q.hwnd && it->msg == q.msg && it->mp1 == q.mp1 && it->mp2 == q.mp2) {
                out = *it;
                if (remove)
                    self.posted.erase(it);
                return true;
            }
        }
        lk.unlock();
    }
    return false;
}

bool inRange(ULONG msg, ULONG first, ULONG last) {
    return (first == 0 && last == 0) || (msg >= first && msg <= last);
}

// A key released over another window than the one its press went to (a
// dialog that the press closed, say) is dropped: the window that has the
// focus now never saw the press. False when q is to be dropped; lock held.
bool dropRelease(WindowSystem& ws, const QMSG& q, HWND target) {
    USHORT fs = SHORT1FROMMP(q.mp1);
    if (!(fs & (KC_VIRTUALKEY | KC_SCANCODE)) || (fs & KC_CHAR && !(fs & KC_VIRTUALKEY)))
        return true;
    ULONG key = (static_cast<ULONG>(SHORT2FROMMP(q.mp2)) << 8) | CHAR4FROMMP(q.mp1);
    if (!(fs & KC_KEYUP)) {
        ws.keyDownTarget[key] = target;
        return true;
    }
    auto it = ws.keyDownTarget.find(key);
    if (it == ws.keyDownTarget.end())
        return true;
    bool same = it->second == target;
    ws.keyDownTarget.erase(it);
    return same;
}

// Gives typed input to the focus window as it is taken from the queue. When
// the focus is on another thread's window now, the input moves to that
// thread's queue and false is returned.
bool routeToFocus(ThreadState& self, QMSG& q) {
    WindowSystem& ws = WindowSystem::get();
    std::shared_ptr<ThreadState> owner;
    {
        std::lock_guard<std::mutex> g(ws.lock);
        Window* target = ws.find(ws.focus);
        if (!target)
            target = ws.find(ws.active);
        if (!target || target->hwnd == HWND_DESKTOP)
            return ws.find(q.hwnd) != nullptr;
        if (q.msg == WM_CHAR && !dropRelease(ws, q, target->hwnd))
            return false;
        q.hwnd = target->hwnd;
        owner = target->thread;
    }
    q.reserved = 0;
    if (owner.get() == &self)
        return true;
    {
        std::lock_guard<std::mutex> g(owner->m);
        if (!owner->alive)
            return false;
        q.reserved = kRouteToFocus;
        owner->posted.push_back(q);
    }
    owner->cv.notify_all();
    return false;
}

void startPaintBurst(ThreadState& self) {
    if (!self.inPaintBurst)
        self.burstStart = std::chrono::steady_clock::now();
    self.inPaintBurst = true;
}

void endPaintBurst(ThreadState& self) {
    // Handing the pixels to the screen is part of a frame's cost: for a
    // window as large as the screen it is a copy of tens of megabytes.
    flushPresents(self);
    auto now = std::chrono::steady_clock::now();
    if (self.inPaintBurst) {
        self.lastFrame = now;
        // The first frame pays once for what later ones find made (fonts,
        // the window's pixel memory): it says nothing of what frames cost,
        // and the next one (often the prompt) should not wait on it.
        self.lastBurstCost =
            self.paintedBefore ? now - self.burstStart : std::chrono::steady_clock::duration{};
        self.paintedBefore = true;
    }
    self.inPaintBurst = false;
    self.lastPaint = now;
}

// When a frame was drawn moments ago, the next one waits for its turn; the
// time it may be drawn is folded into the caller's wake-up.
bool frameDeferred(ThreadState& self, std::chrono::steady_clock::time_point* nextDue) {
    if (!nextDue || self.inPaintBurst)
        return false;
    {
        std::lock_guard<std::mutex> g(self.m);
        if (!self.paintPending)
            return false;
    }
    auto turn = self.lastFrame + std::max<std::chrono::steady_clock::duration>(
                                     kFrameInterval, kFrameCostShare * self.lastBurstCost);
    if (std::chrono::steady_clock::now() >= turn)
        return false;
    self.frameTurn = turn;
    *nextDue = std::min(*nextDue, turn);
    return true;
}

bool paintOverdue(ThreadState& self) {
    if (self.inPaintBurst)
        return true;
    std::lock_guard<std::mutex> g(self.m);
    return self.paintPending && std::chrono::steady_clock::now() - self.lastPaint >
                                    std::max<std::chrono::steady_clock::duration>(
                                        kPaintInterval, kFrameCostShare * self.lastBurstCost);
}

// One attempt to retrieve a message without waiting.
bool retrieve(HAB hab, ThreadState& self, QMSG& q, HWND filter, ULONG first, ULONG last,
              bool remove, std::chrono::steady_clock::time_point* nextDue) {
    const bool wantsPaint = inRange(WM_PAINT, first, last);
    for (;;) {
        // Under a flood of sent messages the screen still moves: paint when due.
        if (remove && wantsPaint && paintOverdue(self)) {
            if (nextPaintMessage(self, q)) {
                startPaintBurst(self);
                return true;
            }
            endPaintBurst(self);
        }
        // Serve sent messages first, but in rounds, so that posted input and
        // WM_QUIT still get through a flood of them.
        int served = 0;
        while (served < 64 && serveInbox(self))
            served++;
        if (takePosted(self, q, filter, first, last, remove)) {
            if (remove && q.reserved == kRouteToFocus && !routeToFocus(self, q))
                continue;
            if (remove && q.msg == WM_CHAR) {
                // Any other key while Alt is down makes it no lone Alt, also
                // one that a control takes and the frame never sees.
                if (!((SHORT1FROMMP(q.mp1) & KC_VIRTUALKEY) && SHORT2FROMMP(q.mp2) == VK_ALT))
                    menu::LoneAlt::forThread().reset();
                translateAccelerators(hab, q);
            }
            return true;
        }
        if (served > 0)
            continue;
        self.frameTurn = {};
        if (!(wantsPaint && frameDeferred(self, nextDue))) {
            if (wantsPaint && nextPaintMessage(self, q)) {
                if (remove)
                    startPaintBurst(self);
                return true;
            }
            endPaintBurst(self);
        }
        if (inRange(WM_TIMER, first, last) && nextTimerMessage(self, q, remove, nextDue))
            return true;
        return false;
    }
}

} // namespace

MRESULT callProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PFNWP proc = nullptr;
    {
        WindowSystem& ws = WindowSystem::get();
        std::lock_guard<std::mutex> g(ws.lock);
        Window* w = ws.find(hwnd);
        if (!w || w->hwnd == HWND_DESKTOP || w->hwnd == HWND_OBJECT)
            return nullptr;
        proc = w->proc;
    }
    return proc ? proc(hwnd, msg, mp1, mp2) : nullptr;
}

bool serveInbox(ThreadState& self) {
    std::shared_ptr<SentMessage> rec;
    Task task;
    {
        std::lock_guard<std::mutex> g(self.m);
        if (!self.inbox.empty()) {
            rec = std::move(self.inbox.front());
            self.inbox.pop_front();
        } else if (!self.tasks.empty()) {
            task = std::move(self.tasks.front());
            self.tasks.pop_front();
        } else {
            return false;
        }
    }
    if (task.fn) {
        // Also when the thread is ended inside the work.
        struct Finished {
            const std::shared_ptr<TaskRecord>& record;
            ~Finished() { finishTask(record); }
        } finished{task.record};
        task.fn();
        return true;
    }
    self.sendDepth++;
    MRESULT result;
    try {
        result = callProc(rec->hwnd, rec->msg, rec->mp1, rec->mp2);
    } catch (...) {
        self.sendDepth--;
        {
            std::lock_guard<std::mutex> g(rec->sender->m);
            rec->done = true;
        }
        rec->sender->cv.notify_all();
        throw;
    }
    self.sendDepth--;
    {
        std::lock_guard<std::mutex> g(rec->sender->m);
        rec->result = result;
        rec->done = true;
    }
    rec->sender->cv.notify_all();
    return true;
}

void finishTask(const std::shared_ptr<TaskRecord>& record) {
    if (!record)
        return;
    {
        std::lock_guard<std::mutex> g(record->waiter->m);
        record->done = true;
    }
    record->waiter->cv.notify_all();
}

void postTask(const std::shared_ptr<ThreadState>& thread, std::function<void()> fn,
              std::shared_ptr<TaskRecord> record) {
    {
        std::lock_guard<std::mutex> g(thread->m);
        if (thread->alive) {
            thread->tasks.push_back(Task{std::move(fn), std::move(record)});
            record = nullptr;
        }
    }
    if (record)
        finishTask(record);
    else
        thread->cv.notify_all();
}

void runOnWindowThread(HWND hwnd, std::function<void()> fn) {
    std::shared_ptr<ThreadState> target;
    {
        WindowSystem& ws = WindowSystem::get();
        std::lock_guard<std::mutex> g(ws.lock);
        Window* w = ws.find(hwnd);
        if (!w)
            return;
        target = w->thread;
    }
    ThreadState& self = currentThread();
    if (!target || target.get() == &self) {
        fn();
        return;
    }
    auto record = std::make_shared<TaskRecord>(TaskRecord{false, currentThreadShared()});
    postTask(target, std::move(fn), record);
    // Messages sent to this thread meanwhile are answered, so that the two
    // threads never wait on each other.
    for (;;) {
        std::unique_lock<std::mutex> lk(self.m);
        base::waitKillable(lk, self.cv, [&] {
            return record->done || !self.inbox.empty() || !self.tasks.empty();
        });
        if (record->done)
            return;
        lk.unlock();
        serveInbox(self);
    }
}

void runModalLoop(HAB hab, const std::function<bool()>& done) {
    QMSG q;
    bool quit = false;
    while (!done()) {
        if (!WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) {
            quit = true;
            break;
        }
        WinDispatchMsg(hab, &q);
    }
    if (quit)
        WinPostQueueMsg(currentThread().hmq, WM_QUIT, q.mp1, q.mp2);
}

} // namespace pm

using namespace pm;

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    WindowSystem& ws = WindowSystem::get();
    std::shared_ptr<ThreadState> target;
    {
        std::lock_guard<std::mutex> g(ws.lock);
        Window* w = ws.find(hwnd);
        if (!w || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) {
            setLastError(PMERR_INVALID_HWND);
            return nullptr;
        }
        target = w->thread;
    }
    ThreadState& self = currentThread();
    if (target.get() == &self)
        return callProc(hwnd, msg, mp1, mp2);

    auto rec = std::make_shared<SentMessage>();
    rec->hwnd = hwnd;
    rec->msg = msg;
    rec->mp1 = mp1;
    rec->mp2 = mp2;
    rec->sender = currentThreadShared();
    {
        std::lock_guard<std::mutex> g(target->m);
        if (!target->alive) {
            setLastError(PMERR_INVALID_HWND);
            return nullptr;
        }
        target->inbox.push_back(rec);
    }
    target->cv.notify_all();

    for (;;) {
        std::unique_lock<std::mutex> lk(self.m);
        base::waitKillable(lk, self.cv,
                           [&] { return rec->done || !self.inbox.empty() || !self.tasks.empty(); });
        if (rec->done)
            return rec->result;
        lk.unlock();
        serveInbox(self);
    }
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
    ThreadState& self = currentThread();
    if (hmq == NULLHANDLE || hmq != self.hmq)
        return FALSE;
    {
        std::lock_guard<std::mutex> g(self.m);
        self.posted.push_back(QMSG{NULLHANDLE, msg, mp1, mp2, 0, {0, 0}, 0});
    }
    self.cv.notify_all();
    return TRUE;
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    std::shared_ptr<ThreadState> target;
    if (hwnd == NULLHANDLE) {
        target = currentThreadShared();
    } else {
        WindowSystem& ws = WindowSystem::get();
        std::lock_guard<std::mutex> g(ws.lock);
        Window* w = ws.find(hwnd);
        if (!w || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) {
            setLastError(PMERR_INVALID_HWND);
            return FALSE;
        }
        target = w->thread;
    }
    {
        std::lock_guard<std::mutex> g(target->m);
        if (!target->alive)
            return FALSE;
        auto now = std::chrono::steady_clock::now().time_since_epoch();
        target->posted.push_back(QMSG{
            hwnd,
            msg,
            mp1,
            mp2,
            static_cast<ULONG>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()),
            {0, 0},
            0});
    }
    target->cv.notify_all();
    return TRUE;
}

BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG first, ULONG last) {
    if (!pqmsg)
        return FALSE;
    ThreadState& self = currentThread();
    for (;;) {
        std::chrono::steady_clock::time_point nextDue =
            std::chrono::steady_clock::time_point::max();
        if (retrieve(hab, self, *pqmsg, hwndFilter, first, last, true, &nextDue))
            return pqmsg->msg != WM_QUIT;
        // A paint waiting for its turn wakes the loop only when that comes.
        bool paintWaits = std::chrono::steady_clock::now() < self.frameTurn;
        std::unique_lock<std::mutex> lk(self.m);
        auto ready = [&] {
            return !self.inbox.empty() || !self.tasks.empty() || !self.posted.empty() ||
                   (self.paintPending && !paintWaits);
        };
        if (nextDue == std::chrono::steady_clock::time_point::max())
            base::waitKillable(lk, self.cv, ready);
        else
            base::waitKillableUntil(lk, self.cv, nextDue, ready);
    }
}

BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG first, ULONG last, ULONG fl) {
    if (!pqmsg)
        return FALSE;
    ThreadState& self = currentThread();
    return retrieve(hab, self, *pqmsg, hwndFilter, first, last, (fl & PM_REMOVE) != 0, nullptr)
               ? TRUE
               : FALSE;
}

BOOL WinWaitMsg(HAB, ULONG, ULONG) {
    ThreadState& self = currentThread();
    std::unique_lock<std::mutex> lk(self.m);
    base::waitKillable(lk, self.cv, [&] {
        return !self.inbox.empty() || !self.tasks.empty() || !self.posted.empty() ||
               self.paintPending;
    });
    return TRUE;
}

MRESULT WinDispatchMsg(HAB, PQMSG pqmsg) {
    if (!pqmsg || pqmsg->hwnd == NULLHANDLE)
        return nullptr;
    MRESULT r = callProc(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
    if (pqmsg->msg == WM_PAINT) {
        // A procedure that did not paint must not be asked again and again.
        WinValidateRect(pqmsg->hwnd, nullptr, FALSE);
    }
    return r;
}

BOOL WinInSendMsg(HAB) {
    return currentThread().sendDepth > 0 ? TRUE : FALSE;
}
