// Thread start, end, kill and sleep.
//
// A thread is killed cooperatively: DosKillThread marks it and wakes the
// blocking wait it is in (a read or write, a semaphore or child wait, or any
// wait of the platform built on base::waitKillable), where it unwinds with
// base::ThreadKilled up to its start, releasing what it holds on the way.
// DosKillThread refuses the calling thread itself (ERROR_INVALID_THREADID):
// a thread ends itself with _endthread.
#include "base/fault_injection.h"
#include "crt.h"
#include "doscalls.h"
#include "killable_poll.h"
#include "thread_registry.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <new>
#include <pthread.h>
#include <sched.h>
#include <span>
#include <unistd.h>

namespace {

// Large enough for text drawing and a modal message box on the thread;
// sanitizers need much more.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::size_t kMinStack = 8u << 20;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr std::size_t kMinStack = 8u << 20;
#else
constexpr std::size_t kMinStack = 1u << 20;
#endif
#else
constexpr std::size_t kMinStack = 1u << 20;
#endif

thread_local TID ownTid = 0;

struct Start {
    void (*start)(void*);
    void* arg;
    TID tid;
    std::shared_ptr<base::ThreadControl> control;
};

void* threadMain(void* p) {
    std::unique_ptr<Start> s(static_cast<Start*>(p));
    base::ThreadControl::adopt(s->control);
    ownTid = s->tid;
    struct Leave {
        TID tid;
        ~Leave() { dos::ThreadRegistry::instance().remove(tid); }
    } leave{s->tid};
    base::runKillable([&] {
        // Killed before it got to run: it does not run at all.
        s->control->throwIfKilled();
        s->start(s->arg);
    });
    return nullptr;
}

std::size_t stackFor(unsigned int requested) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::size_t size = std::max<std::size_t>(requested, kMinStack);
    return (size + page - 1) / page * page;
}

} // namespace

namespace dos {
TID currentThreadId() {
    return ownTid;
}
} // namespace dos

namespace crt {

int _beginthread(void (*start)(void*), void* /*stack*/, unsigned int stackSize, void* arg) {
    if (start == nullptr) {
        errno = EINVAL;
        return -1;
    }
    if (base::injectedFailure("DOS_FAIL", "_beginthread")) {
        errno = EAGAIN;
        return -1;
    }
    auto& registry = dos::ThreadRegistry::instance();
    std::unique_ptr<Start> s;
    try {
        s = std::make_unique<Start>(Start{start, arg, 0, std::make_shared<base::ThreadControl>()});
        s->tid = registry.add(s->control);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return -1;
    }
    if (s->tid == 0) {
        errno = EAGAIN;
        return -1;
    }
    const TID tid = s->tid;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    int err = pthread_attr_setstacksize(&attr, stackFor(stackSize));
    pthread_t thread;
    if (err == 0)
        err = pthread_create(&thread, &attr, threadMain, s.get());
    pthread_attr_destroy(&attr);
    if (err != 0) {
        registry.remove(tid);
        errno = err;
        return -1;
    }
    s.release(); // the thread owns it now
    return static_cast<int>(tid);
}

void _endthread() {
    if (ownTid != 0)
        throw base::ThreadKilled{}; // caught where the thread started
    pthread_exit(nullptr);
}

} // namespace crt

APIRET DosKillThread(TID tid) {
    if (tid <= 1 || tid == ownTid)
        return ERROR_INVALID_THREADID;
    auto control = dos::ThreadRegistry::instance().find(tid);
    if (!control)
        return ERROR_INVALID_THREADID;
    control->kill();
    return NO_ERROR;
}

// A pause that a kill of the thread can end.
APIRET DosSleep(ULONG msec) {
    if (msec == 0) {
        ::sched_yield();
        return NO_ERROR;
    }
    // No descriptors: the kill descriptor alone, until the time is up.
    int timeout = msec > static_cast<ULONG>(INT_MAX) ? INT_MAX : static_cast<int>(msec);
    dos::pollKillable(std::span<pollfd>(), timeout);
    return NO_ERROR;
}

// Each thread's blocks are its own, filled in on every call: a forked copy
// of the process sees its own ids.
APIRET DosGetInfoBlocks(PTIB* pptib, PPIB* pppib) {
    thread_local TIB tib;
    thread_local PIB pib;
    if (pptib != nullptr) {
        tib.tib_ordinal = ownTid;
        *pptib = &tib;
    }
    if (pppib != nullptr) {
        pib.pib_ulpid = static_cast<ULONG>(::getpid());
        pib.pib_ulppid = static_cast<ULONG>(::getppid());
        *pppib = &pib;
    }
    return NO_ERROR;
}
