// Timers: WM_TIMER is generated when a timer is due and nothing else waits.
#include "core/core_internal.h"
#include "core/window_system.h"

namespace pm {

// Picks the timer that has been due longest. nextDue may be null; it is only ever lowered, so the
// caller must set a starting value.
bool nextTimerMessage(ThreadState& self, QMSG& q, bool remove,
                      std::chrono::steady_clock::time_point* nextDue) {
    auto now = std::chrono::steady_clock::now();
    Timer* due = nullptr;
    for (Timer& t : self.timers) {
        if (t.due <= now && (!due || t.due < due->due))
            due = &t;
        if (nextDue && t.due < *nextDue)
            *nextDue = t.due;
    }
    if (!due)
        return false;
    q = QMSG{due->hwnd, WM_TIMER, MPFROMSHORT(static_cast<USHORT>(due->id)), nullptr, 0, {0, 0}, 0};
    // The next period counts from now, so missed ticks are dropped: a 100 ms timer due at 1000 and
    // taken at 1350 fires next at 1450. Without remove the timer stays due.
    if (remove)
        due->due = now + due->period;
    return true;
}

} // namespace pm

using namespace pm;

ULONG WinStartTimer(HAB, HWND hwnd, ULONG idTimer, ULONG dtTimeout) {
    ThreadState& self = currentThread();
    if (hwnd != NULLHANDLE) {
        WindowSystem& ws = WindowSystem::get();
        std::lock_guard<std::mutex> g(ws.lock);
        Window* w = ws.find(hwnd);
        // A timer lives in the calling thread's own list, so its window must belong to that
        // thread.
        if (!w || w->thread.get() != &self) {
            setLastError(PMERR_INVALID_HWND);
            return 0;
        }
    }
    // A timeout of 0 becomes 1 ms, as a zero period would leave the timer due again at once.
    auto period = std::chrono::milliseconds(dtTimeout == 0 ? 1 : dtTimeout);
    auto due = std::chrono::steady_clock::now() + period;
    // Starting a timer with the same window and id restarts it with the new period instead of
    // adding another.
    for (Timer& t : self.timers) {
        if (t.hwnd == hwnd && t.id == idTimer) {
            t.period = period;
            t.due = due;
            return idTimer;
        }
    }
    self.timers.push_back(Timer{hwnd, idTimer, period, due});
    self.cv.notify_all();
    return idTimer == 0 ? 1 : idTimer;
}

BOOL WinStopTimer(HAB, HWND hwnd, ULONG idTimer) {
    ThreadState& self = currentThread();
    for (auto it = self.timers.begin(); it != self.timers.end(); ++it) {
        if (it->hwnd == hwnd && it->id == idTimer) {
            self.timers.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}
