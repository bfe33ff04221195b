// Per-thread state: anchor block, message queue, and the clean-up when a
// thread with windows ends (normally or killed).
#include "core/core_internal.h"
#include "core/window_system.h"

#include <atomic>
#include <sys/syscall.h>
#include <unistd.h>

namespace pm {

namespace {

std::atomic<ULONG> nextAnchor{1};

// Empties the queues under t.m, then releases the waiters without it, so this thread's mutex and a
// sender's are not held together. Unanswered senders get a null result.
void failPendingSends(ThreadState& t) {
    std::deque<std::shared_ptr<SentMessage>> pending;
    std::deque<Task> tasks;
    {
        std::lock_guard<std::mutex> g(t.m);
        t.alive = false;
        pending.swap(t.inbox);
        tasks.swap(t.tasks);
        t.posted.clear();
    }
    for (auto& task : tasks)
        finishTask(task.record);
    for (auto& rec : pending) {
        {
            // Setting done under the sender's mutex keeps the wake-up from falling between the
            // sender's test and its wait.
            std::lock_guard<std::mutex> g(rec->sender->m);
            rec->result = nullptr;
            rec->done = true;
        }
        rec->sender->cv.notify_all();
    }
}

struct ThreadHolder {
    std::shared_ptr<ThreadState> state = std::make_shared<ThreadState>();
    ~ThreadHolder() {
        // The first thread's state goes with the process; other threads take
        // their windows with them so that nobody waits on a dead queue.
        if (::getpid() == static_cast<pid_t>(::syscall(SYS_gettid)))
            return;
        if (state->hmq != NULLHANDLE) {
            destroyThreadWindows(*state);
            state->hmq = NULLHANDLE;
        }
        failPendingSends(*state);
    }
};

// Built on a thread's first use and destroyed when that thread ends, which is what runs the
// clean-up above. The state itself lives on while others share it.
ThreadHolder& holder() {
    thread_local ThreadHolder h;
    return h;
}

} // namespace

ThreadState& currentThread() {
    return *holder().state;
}
std::shared_ptr<ThreadState> currentThreadShared() {
    return holder().state;
}

void setLastError(ULONG error) {
    currentThread().lastError = error;
}

} // namespace pm

using namespace pm;

HAB WinInitialize(ULONG) {
    registerPublicClasses();
    ThreadState& t = currentThread();
    // Repeated calls on one thread return the same anchor until WinTerminate clears it.
    if (t.hab == NULLHANDLE)
        t.hab = nextAnchor.fetch_add(1);
    return t.hab;
}

BOOL WinTerminate(HAB hab) {
    ThreadState& t = currentThread();
    if (hab == NULLHANDLE || hab != t.hab)
        return FALSE;
    t.hab = NULLHANDLE;
    return TRUE;
}

HMQ WinCreateMsgQueue(HAB, LONG) {
    ThreadState& t = currentThread();
    if (t.hmq != NULLHANDLE) {
        setLastError(PMERR_INVALID_HMQ);
        return NULLHANDLE;
    }
    // Anchors and queues share one counter; the high bit marks queues, so a count of 5 gives
    // 0x40000005.
    t.hmq = 0x40000000u | nextAnchor.fetch_add(1);
    std::lock_guard<std::mutex> g(t.m);
    // Needed when a thread makes a new queue after WinDestroyMsgQueue, which left alive false.
    t.alive = true;
    return t.hmq;
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
    ThreadState& t = currentThread();
    if (hmq == NULLHANDLE || hmq != t.hmq) {
        setLastError(PMERR_INVALID_HMQ);
        return FALSE;
    }
    destroyThreadWindows(t);
    t.hmq = NULLHANDLE;
    failPendingSends(t);
    return TRUE;
}

ULONG WinGetLastError(HAB) {
    ThreadState& t = currentThread();
    // Reading the error also clears it, so a second call returns 0.
    ULONG e = t.lastError;
    t.lastError = 0;
    return e;
}
