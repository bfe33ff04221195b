// Threads: start, end, kill in each kind of blocking wait, and the waits
// that several threads share.
#include "dos/child_table.h"
#include "dos/thread_registry.h"
#include "dos_test_support.h"
#include "pattern.h"
#include "thread_wait.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/syscall.h>

namespace {

using qvtest::helperName;
using qvtest::kPatience;
using qvtest::Pipe;

// Runs a std::function on a thread started by _beginthread.
struct Body {
    // The thread works through a pointer to this object, so it must neither move nor go away
    // before the thread has ended.
    std::function<void()> run;
};

// _beginthread takes a plain function and one pointer, which cannot carry captures; the Body
// travels as that pointer.
void bodyEntry(void* arg) {
    static_cast<Body*>(arg)->run();
}

// Sets a promise when destroyed: proof that a thread's stack was unwound.
struct Unwound {
    std::promise<void>& done;
    // Runs on a normal return as well as on unwinding, so a test that must tell the two apart
    // needs a flag of its own. A promise can be set once, hence one guard for each promise.
    ~Unwound() { done.set_value(); }
};

bool waitUntilBlocked(const std::atomic<pid_t>& tid) {
    return qvtest::waitUntilBlocked(tid, kPatience);
}

bool waitUntilEnded(TID tid) {
    return qvtest::waitUntil([tid] { return !dos::threadRunning(tid); });
}

// The threads of one test. When it goes, every one of them has ended, so no
// thread outlives the test's locals; any left blocked by a failed check is
// killed first.
class TestThreads {
public:
    TestThreads() = default;
    TestThreads(const TestThreads&) = delete;
    TestThreads& operator=(const TestThreads&) = delete;
    // All are killed before the first wait, so blocked threads wind down side by side. The kill's
    // result is ignored, since threads that ended by themselves are expected here.
    ~TestThreads() {
        for (int tid : tids_)
            DosKillThread(static_cast<TID>(tid));
        for (int tid : tids_)
            waitUntilEnded(static_cast<TID>(tid));
    }
    // Passes on the address of body, which must therefore outlive this object. A failed start is
    // not recorded and its result goes back to the caller to check.
    int start(Body& body, unsigned int stack = 8192) {
        const int tid = crt::_beginthread(bodyEntry, nullptr, stack, &body);
        if (tid > 0)
            tids_.push_back(tid);
        return tid;
    }

private:
    std::vector<int> tids_;
};

// Starts a thread that runs blockingCall after publishing its id, kills it
// once it is blocked, and checks that it unwound without the call returning.
void expectKilledWhileBlocked(const std::function<void()>& blockingCall) {
    std::promise<void> done;
    std::atomic<pid_t> linuxTid{0};
    std::atomic<bool> returned{false};
    Body body{[&] {
        // Built before the blocking call, so that unwinding out of that call passes through its
        // destructor.
        Unwound guard{done};
        // This is the kernel's thread id, which waitUntilBlocked needs; it differs from the id
        // _beginthread returns and DosKillThread takes. It is stored right before the call, so
        // that the wait watches for that call.
        linuxTid = static_cast<pid_t>(::syscall(SYS_gettid));
        blockingCall();
        returned = true;
    }};
    // Declared after everything the body refers to, so it is destroyed first and ends the thread
    // while those locals still exist.
    TestThreads threads;
    const int tid = threads.start(body);
    // A failed ASSERT leaves this helper alone; the calling test carries on with its next
    // statement.
    ASSERT_GE(tid, 2);
    ASSERT_TRUE(waitUntilBlocked(linuxTid));
    EXPECT_EQ(DosKillThread(static_cast<TID>(tid)), NO_ERROR);
    ASSERT_EQ(done.get_future().wait_for(kPatience), std::future_status::ready);
    // The promise is also set after a normal return, so this flag is what proves that the call was
    // cut short.
    EXPECT_FALSE(returned);
    ASSERT_TRUE(waitUntilEnded(static_cast<TID>(tid)));
    EXPECT_EQ(DosKillThread(static_cast<TID>(tid)), ERROR_INVALID_THREADID);
}

TEST(BeginThread, IdsStartAtTwoAndAreNeverReused) {
    TestThreads threads;
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i) {
        std::promise<void> done;
        Body body{[&] { done.set_value(); }};
        const int tid = threads.start(body);
        ASSERT_GE(tid, 2);
        ASSERT_EQ(done.get_future().wait_for(kPatience), std::future_status::ready);
        // An id could be given out again only after its thread has ended, so each round waits for
        // that before the next start.
        ASSERT_TRUE(waitUntilEnded(static_cast<TID>(tid)));
        if (!ids.empty()) {
            EXPECT_GT(tid, ids.back()) << "an ended thread's id is not given out again";
        }
        ids.push_back(tid);
    }
}

TEST(BeginThread, StackIsRaisedToThePlatformMinimum) {
    // Two requests below 1 MiB and one above it: 4096 and 8192 must both give at least 1048576
    // bytes, while 16u << 20, 16777216 bytes, must be met in full.
    for (unsigned int requested : {4096u, 8192u, 16u << 20}) {
        std::promise<std::size_t> size;
        Body body{[&] {
            pthread_attr_t attr;
            std::size_t bytes = 0;
            // Asks from inside the running thread, so the size is the one it really has, not the
            // one requested.
            pthread_getattr_np(pthread_self(), &attr);
            pthread_attr_getstacksize(&attr, &bytes);
            pthread_attr_destroy(&attr);
            size.set_value(bytes);
        }};
        TestThreads threads;
        ASSERT_GE(threads.start(body, requested), 2);
        auto f = size.get_future();
        ASSERT_EQ(f.wait_for(kPatience), std::future_status::ready);
        EXPECT_GE(f.get(), std::max<std::size_t>(requested, 1u << 20));
    }
}

TEST(EndThread, UnwindsTheCallingThread) {
    std::promise<void> done;
    std::atomic<bool> after{false};
    Body body{[&] {
        Unwound guard{done};
        // Called from a nested lambda, so the unwinding has to cross more than one frame before it
        // reaches the guard.
        [] { crt::_endthread(); }();
        after = true;
    }};
    TestThreads threads;
    const int tid = threads.start(body);
    ASSERT_EQ(done.get_future().wait_for(kPatience), std::future_status::ready);
    // If _endthread had returned, after would have been set before the guard's destructor made the
    // promise ready, so reading it at this point is conclusive.
    EXPECT_FALSE(after);
    EXPECT_TRUE(waitUntilEnded(static_cast<TID>(tid)));
}

TEST(KillThread, EndsAThreadBlockedInRead) {
    Pipe p;
    expectKilledWhileBlocked([&] {
        char buf[999];
        crt::read(p.read, buf, sizeof buf);
    });
    // The process goes on, and the killed reader took nothing with it.
    ASSERT_EQ(crt::write(p.write, "after", 5), 5);
    char buf[16];
    EXPECT_EQ(crt::read(p.read, buf, sizeof buf), 5);
}

TEST(KillThread, EndsAThreadBlockedInWriteToAFullPipe) {
    // Nobody reads, and 100 * 1024 = 102400 bytes exceed both this 4096 and the 65536 bytes a
    // Linux pipe holds by default, so the write has to block.
    Pipe p(4096);
    const std::string big(100 * 1024, 'x');
    expectKilledWhileBlocked([&] { crt::write(p.write, big.data(), big.size()); });
}

TEST(KillThread, EndsAThreadBlockedInAnEventSemaphoreWait) {
    HEV hev = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &hev, 0, FALSE), NO_ERROR);
    expectKilledWhileBlocked([&] { DosWaitEventSem(hev, SEM_INDEFINITE_WAIT); });
    EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR) << "the killed waiter no longer counts";
}

TEST(KillThread, EndsAThreadWaitingForAPipeToHoldAnything) {
    Pipe p;
    expectKilledWhileBlocked([&] {
        ULONG state;
        DosPeekPipe(p.read, SEM_INDEFINITE_WAIT, &state);
    });
}

TEST(KillThread, EndsAThreadInALongSleep) {
    // Ten minutes, far longer than the test, so the thread cannot end because the sleep ran out.
    expectKilledWhileBlocked([] { DosSleep(600000); });
}

TEST(KillThread, EndsAThreadBlockedWaitingForAChild) {
    // The wait below accepts any child, so one left over from an earlier test could end it at once
    // and the thread would never block.
    qvtest::drainChildren();
    Pipe out;
    auto l = qvtest::launch(helperName(), "sleep", static_cast<int>(out.write));
    ASSERT_EQ(l.rc, NO_ERROR);
    expectKilledWhileBlocked([] { crt::wait(nullptr); });
    // The child is still there to be collected by someone else.
    ASSERT_EQ(DosKillProcess(DKP_PROCESSTREE, l.pid), NO_ERROR);
    int status = 0;
    // A result of -1 alone could also mean that there was no child to wait for; the SIGKILL in
    // status shows that the killed child was really collected here.
    EXPECT_EQ(crt::wait(&status), -1);
    EXPECT_EQ(status, SIGKILL);
}

TEST(KillThread, RefusesIdsThatNameNoRunningThread) {
    for (TID tid : {TID(0), TID(1), TID(999999), TID(-1)})
        EXPECT_EQ(DosKillThread(tid), ERROR_INVALID_THREADID) << tid;
}

TEST(KillThread, StaleIdLeavesLaterThreadsAlone) {
    HEV go = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &go, 0, FALSE), NO_ERROR);
    std::promise<bool> killed;
    Body quick{[] {}};
    Body later{[&] {
        DosWaitEventSem(go, SEM_INDEFINITE_WAIT);
        // Read on the thread itself after it wakes, so a kill that struck this thread by mistake
        // would show.
        killed.set_value(base::ThreadControl::current().killed());
    }};
    TestThreads threads;
    const int stale = threads.start(quick);
    // The first thread must be gone before the second starts, otherwise its id would not yet be
    // stale.
    ASSERT_TRUE(waitUntilEnded(static_cast<TID>(stale)));

    const int tid = threads.start(later);
    ASSERT_GT(tid, stale);
    EXPECT_EQ(DosKillThread(static_cast<TID>(stale)), ERROR_INVALID_THREADID);
    // Posted after the stale kill, so the thread looks at its flag when any harm would already be
    // done.
    DosPostEventSem(go);
    auto f = killed.get_future();
    ASSERT_EQ(f.wait_for(kPatience), std::future_status::ready);
    EXPECT_FALSE(f.get());
    ASSERT_TRUE(waitUntilEnded(static_cast<TID>(tid)));
    EXPECT_EQ(DosCloseEventSem(go), NO_ERROR);
}

TEST(KillThread, RefusesTheCallingThread) {
    std::promise<APIRET> rc;
    std::atomic<int> self{0};
    std::atomic<bool> goOn{false};
    Body body{[&] {
        // The thread cannot know its id until start has returned and the test has stored it in
        // self, so it polls until the value is no longer 0.
        qvtest::waitUntil([&] { return self != 0; }, kPatience, std::chrono::microseconds(100));
        rc.set_value(DosKillThread(static_cast<TID>(self.load())));
        // Checks that the refused kill left no mark on the thread, which could otherwise end it at
        // a later wait.
        goOn = !base::ThreadControl::current().killed();
    }};
    TestThreads threads;
    self = threads.start(body);
    auto f = rc.get_future();
    ASSERT_EQ(f.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(f.get(), ERROR_INVALID_THREADID);
    ASSERT_TRUE(waitUntilEnded(static_cast<TID>(self.load())));
    EXPECT_TRUE(goOn);
}

TEST(EventSemThreads, PostWakesEveryWaiter) {
    HEV hev = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &hev, 0, FALSE), NO_ERROR);
    constexpr int kWaiters = 3;
    std::promise<APIRET> results[kWaiters];
    std::atomic<pid_t> ids[kWaiters] = {};
    // Filled completely before any thread starts: push_back may move the elements, which would
    // leave a running thread with a dangling pointer to its Body.
    std::vector<Body> bodies;
    for (int i = 0; i < kWaiters; ++i)
        bodies.push_back(Body{[&, i] {
            ids[i] = static_cast<pid_t>(::syscall(SYS_gettid));
            results[i].set_value(DosWaitEventSem(hev, SEM_INDEFINITE_WAIT));
        }});
    TestThreads threads;
    for (auto& b : bodies)
        ASSERT_GE(threads.start(b), 2);
    // All three must be blocked first, so that the close below meets waiters and the post has
    // every one of them to wake.
    for (auto& id : ids)
        ASSERT_TRUE(waitUntilBlocked(id));
    EXPECT_EQ(DosCloseEventSem(hev), ERROR_SEM_BUSY);
    EXPECT_EQ(DosPostEventSem(hev), NO_ERROR);
    for (auto& r : results) {
        auto f = r.get_future();
        ASSERT_EQ(f.wait_for(kPatience), std::future_status::ready);
        EXPECT_EQ(f.get(), NO_ERROR);
    }
    // Closing succeeds once the waiters have left.
    APIRET rc;
    // The poll does the closing itself. A waiter may still be counted for a moment after the post,
    // so ERROR_SEM_BUSY means try again; any other result ends the poll and is kept in rc.
    qvtest::waitUntil([&] { return (rc = DosCloseEventSem(hev)) != ERROR_SEM_BUSY; });
    EXPECT_EQ(rc, NO_ERROR);
}

TEST(EventSemThreads, HandshakeLikeTheLauncherUsesIt) {
    // The launcher's pattern: start, wait for the post, reset, repeat.
    HEV started = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &started, 0, FALSE), NO_ERROR);
    struct Record {
        HEV hev;
        ULONG data;
    } record{started, 0};
    std::atomic<ULONG> seen[200] = {};
    std::promise<void> allDone[200];
    // Sized once at the start and not grown, so the address of each element stays valid for its
    // thread.
    std::vector<Body> bodies(200);
    TestThreads threads;
    for (ULONG i = 0; i < 200; ++i) {
        record.data = i;
        bodies[i].run = [&, i] {
            Record own = record; // copied before the post, as the record may change after
            seen[i] = own.data;
            DosPostEventSem(own.hev);
            allDone[i].set_value();
        };
        ASSERT_GE(threads.start(bodies[i]), 2);
        // When this returns, the thread has made its copy, so the next round may overwrite record.
        // Reading record after the post would race with that.
        ASSERT_EQ(DosWaitEventSem(started, SEM_INDEFINITE_WAIT), NO_ERROR);
        ULONG posts = 0;
        // Without the reset, the next wait would return at once and record would change before the
        // next thread had copied it. The count of 1 shows that each round had exactly one post.
        ASSERT_EQ(DosResetEventSem(started, &posts), NO_ERROR);
        EXPECT_EQ(posts, 1u);
    }
    for (ULONG i = 0; i < 200; ++i) {
        // Set after the post, so once all 200 are ready no thread can still be using the semaphore
        // that is closed below.
        ASSERT_EQ(allDone[i].get_future().wait_for(kPatience), std::future_status::ready);
        EXPECT_EQ(seen[i], i);
    }
    EXPECT_EQ(DosCloseEventSem(started), NO_ERROR);
}

TEST(HandleIoThreads, LargeWriteArrivesWholeThroughAConcurrentReader) {
    Pipe p(4096);
    constexpr std::size_t kTotal = 300 * 1024;
    const std::string data = qvtest::pattern(kTotal);
    std::promise<std::string> got;
    Body reader{[&] {
        std::string all;
        char buf[999];
        while (all.size() < kTotal) {
            // With 999 bytes at a time the 307200 bytes take at least 308 reads, and the pieces do
            // not line up with 4096. An error or end of file leaves the loop with what has
            // arrived, so the comparison fails instead of the thread hanging.
            int n = crt::read(p.read, buf, sizeof buf);
            if (n <= 0)
                break;
            all.append(buf, static_cast<std::size_t>(n));
        }
        got.set_value(std::move(all));
    }};
    TestThreads threads;
    // The reader must be started before the write, which otherwise blocks this thread on a full
    // pipe with nobody to drain it.
    ASSERT_GE(threads.start(reader), 2);
    EXPECT_EQ(crt::write(p.write, data.data(), kTotal), static_cast<int>(kTotal));
    auto f = got.get_future();
    ASSERT_EQ(f.wait_for(kPatience), std::future_status::ready);
    // Compared inside EXPECT_TRUE so that a failure does not print both strings of 300 KiB.
    EXPECT_TRUE(f.get() == data);
}

TEST(WaitThreads, WaitForAnyNoticesAChildStartedMeanwhile) {
    qvtest::drainChildren();
    Pipe out;
    auto sleeper = qvtest::launch(helperName(), "sleep", static_cast<int>(out.write));
    ASSERT_EQ(sleeper.rc, NO_ERROR);
    std::promise<int> result;
    std::atomic<pid_t> waiterTid{0};
    Body waiter{[&] {
        waiterTid = static_cast<pid_t>(::syscall(SYS_gettid));
        result.set_value(crt::wait(nullptr));
    }};
    TestThreads threads;
    ASSERT_GE(threads.start(waiter), 2);
    // The waiter has to be blocked before the second child starts; if it began waiting afterwards,
    // the test would not show that a wait under way notices new children.
    ASSERT_TRUE(waitUntilBlocked(waiterTid));
    auto quick = qvtest::launch(helperName(), "exit 0", static_cast<int>(out.write));
    ASSERT_EQ(quick.rc, NO_ERROR);
    auto f = result.get_future();
    ASSERT_EQ(f.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(f.get(), static_cast<int>(quick.pid));
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, sleeper.pid), NO_ERROR);
    // Collects the killed sleeper, whose end gives -1, so that it is not left for a later test.
    EXPECT_EQ(crt::wait(nullptr), -1);
}

TEST(WaitThreads, EachEndIsCollectedByOneWaiterOnly) {
    qvtest::drainChildren();
    Pipe out;
    auto child = qvtest::launch(helperName(), "sleep", static_cast<int>(out.write));
    ASSERT_EQ(child.rc, NO_ERROR);
    std::promise<int> results[2];
    std::vector<Body> bodies;
    for (auto& r : results)
        bodies.push_back(Body{[&r] { r.set_value(crt::wait(nullptr)); }});
    TestThreads threads;
    // There is no need to wait until both are blocked: a waiter that gets to its call after the
    // kill either collects the end or finds no child left, and gets -1 both ways.
    for (auto& b : bodies)
        ASSERT_GE(threads.start(b), 2);
    ASSERT_EQ(DosKillProcess(DKP_PROCESS, child.pid), NO_ERROR);
    // Killed: both see -1, one because it collected the end, the other because
    // no uncollected child was left; and the child was collected exactly once.
    for (auto& r : results) {
        auto f = r.get_future();
        ASSERT_EQ(f.wait_for(kPatience), std::future_status::ready);
        EXPECT_EQ(f.get(), -1);
    }
    bool collected = false;
    // As both waiters return -1, their results cannot show that the end was collected, so the
    // child table is asked directly. It still has the child's entry, with the collected mark set.
    EXPECT_TRUE(dos::ChildTable::instance().holds(static_cast<pid_t>(child.pid), &collected));
    EXPECT_TRUE(collected);
}

} // namespace
