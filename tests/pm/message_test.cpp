// Messages across threads: sent both ways, served in modal loops, to a
// thread that has ended, and from a sender that is killed while it waits.
#include "pm_fixture.h"

#include "base/thread_control.h"
#include "core/window_system.h"
#include "host/driver.h"
#include "testing.h"
#include "wait_until.h"

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

using namespace pmtest;

namespace {

// Exercises sending and posting between the test thread, which has its queue from PmTest, and Peer
// threads that own a queue and a "Server" window each. A send blocks its caller until the window's
// thread answers through ServerProc, so most tests steer when the peer serves: at once, inside a
// nested loop, late, or not at all. Atomic flags and waitForPendingSend() fix the order of events
// between threads, and Peer's destructor ends the peer's loop and joins it.
constexpr ULONG WM_ASK = WM_USER + 1;      // answers mp1 + 1
constexpr ULONG WM_ASK_BACK = WM_USER + 2; // sends WM_ASK to the window in mp1, answers that + 100
constexpr ULONG WM_MODAL = WM_USER + 3;    // runs a modal loop until WM_END_MODAL

// Set by the test to end the peer's inner loop; g_inModal goes the other way and tells the test
// that this loop has been entered.
std::atomic<bool> g_modalDone{false};
std::atomic<bool> g_inModal{false};

MRESULT EXPENTRY ServerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_ASK:
        return MRFROMLONG(LONGFROMMP(mp1) + 1);
    case WM_ASK_BACK: {
        // This send is made while the outer one is still unanswered, so the first sender has to
        // serve it while it waits. With mp2 = 5 the inner answer is 6 and the outer one 106.
        ULONG r =
            LONGFROMMR(WinSendMsg(HWNDFROMMP(mp1), WM_ASK, MPFROMLONG(LONGFROMMP(mp2)), nullptr));
        return MRFROMLONG(r + 100);
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Waits until a message sent from another thread waits for hwnd's thread.
bool waitForPendingSend(HWND hwnd) {
    return qvtest::waitUntil([hwnd] { return pm::testing::pendingSends(hwnd) != 0; },
                             std::chrono::seconds(30), std::chrono::microseconds(0));
}

// A second thread with its own queue and window; runs its loop until WM_QUIT.
class Peer {
public:
    // Returns only once the peer's window exists, so hwnd can be used at once. The thread is
    // started in the body, not in the initialiser list, because it uses loop_ and ready_, which
    // must be constructed by then.
    explicit Peer(std::function<void(HAB)> loop = nullptr) : loop_(std::move(loop)) {
        thread_ = std::thread([this] {
            HAB hab = WinInitialize(0);
            HMQ hmq = WinCreateMsgQueue(hab, 0);
            WinRegisterClass(hab, "Server", ServerProc, 0, 0);
            HWND w = WinCreateWindow(HWND_OBJECT, "Server", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP,
                                     1, nullptr, nullptr);
            // The handle is published before the loop starts, so messages can already be waiting
            // when the loop first looks.
            ready_.set_value(w);
            if (loop_) {
                loop_(hab);
            } else {
                QMSG q;
                while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0))
                    WinDispatchMsg(hab, &q);
            }
            // Reached when the loop returns, whether it served anything or not; sends still
            // waiting for this queue must then fail.
            WinDestroyMsgQueue(hmq);
            WinTerminate(hab);
        });
        hwnd = ready_.get_future().get();
    }
    // WM_QUIT ends only a loop that reads messages. A custom loop that waits on a flag must be
    // released by the test first, or the join never returns.
    ~Peer() {
        if (thread_.joinable()) {
            WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
            thread_.join();
        }
    }
    // On return the peer's queue is gone. The thread is no longer joinable, so the destructor does
    // nothing more.
    void join() {
        WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
        thread_.join();
    }

    HWND hwnd = NULLHANDLE;

private:
    std::function<void(HAB)> loop_;
    std::promise<HWND> ready_;
    std::thread thread_;
};

class MessageTest : public PmTest {
protected:
    // The window belongs to the calling test thread, so sends to it from a peer are served there.
    HWND local() {
        WinRegisterClass(hab, "Server", ServerProc, 0, 0);
        return WinCreateWindow(HWND_OBJECT, "Server", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1,
                               nullptr, nullptr);
    }
};

TEST_F(MessageTest, SendAcrossThreadsReturnsTheResult) {
    Peer peer;
    for (ULONG i = 0; i < 200; ++i)
        ASSERT_EQ(LONGFROMMR(WinSendMsg(peer.hwnd, WM_ASK, MPFROMLONG(i), nullptr)), i + 1);
}

TEST_F(MessageTest, SendsBothWaysDoNotDeadlock) {
    // The peer, serving our send, sends back to us while we wait.
    HWND mine = local();
    Peer peer;
    // The test thread runs no message loop here: WinSendMsg itself has to serve the peer's
    // question, or both threads would wait forever.
    MRESULT r = WinSendMsg(peer.hwnd, WM_ASK_BACK, MPFROMHWND(mine), MPFROMLONG(5));
    EXPECT_EQ(LONGFROMMR(r), 106u);
}

TEST_F(MessageTest, SendIsServedInsideAModalLoop) {
    // The flags are globals, so a repeated run would otherwise find them as the last one left
    // them.
    g_modalDone = false;
    g_inModal = false;
    Peer peer([](HAB hab) {
        QMSG q;
        // A modal loop of its own, entered from its normal loop.
        while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) {
            // The message is caught in the loop and never dispatched, so ServerProc does not see
            // it.
            if (q.msg == WM_MODAL) {
                g_inModal = true;
                // The flag is checked only between messages; once the loop sleeps in WinGetMsg, a
                // further message is needed to make it look again.
                while (!g_modalDone && WinGetMsg(hab, &q, NULLHANDLE, 0, 0))
                    WinDispatchMsg(hab, &q);
                g_inModal = false;
                continue;
            }
            WinDispatchMsg(hab, &q);
        }
    });
    WinPostMsg(peer.hwnd, WM_MODAL, nullptr, nullptr);
    while (!g_inModal)
        std::this_thread::yield();
    EXPECT_EQ(LONGFROMMR(WinSendMsg(peer.hwnd, WM_ASK, MPFROMLONG(41), nullptr)), 42u);
    // The flag must be set before WM_NULL is posted, so that the loop woken by that message finds
    // it true and leaves.
    g_modalDone = true;
    WinPostMsg(peer.hwnd, WM_NULL, nullptr, nullptr);
}

// Another program may take seconds to hand over the clipboard: meanwhile
// the waiting window thread serves what other threads send it.
TEST_F(MessageTest, SendsAreServedWhileTheClipboardIsAwaited) {
    HWND mine = local();
    pm::clipboardSetText("slow text");
    host::holdHeadlessClipboard(true);
    std::mutex m;
    std::condition_variable cv;
    bool answered = false, releasedByDeadline = false;
    std::thread sender([&] {
        HAB h = WinInitialize(0);
        HMQ q = WinCreateMsgQueue(h, 0);
        ULONG r = LONGFROMMR(WinSendMsg(mine, WM_ASK, MPFROMLONG(6), nullptr));
        {
            std::lock_guard<std::mutex> g(m);
            answered = r == 7;
        }
        cv.notify_all();
        host::holdHeadlessClipboard(false);
        WinDestroyMsgQueue(q);
        WinTerminate(h);
    });
    // A thread that does not serve would wait for ever: let it go at last.
    std::thread deadline([&] {
        std::unique_lock<std::mutex> g(m);
        if (!cv.wait_for(g, std::chrono::seconds(20), [&] { return answered; })) {
            releasedByDeadline = true;
            host::holdHeadlessClipboard(false);
        }
    });
    EXPECT_EQ(pm::clipboardText(), std::optional<std::string>("slow text"));
    // A send not served yet is served here, so that the threads end.
    EXPECT_TRUE(pm::testing::pumpUntil(
        [&] {
            std::lock_guard<std::mutex> g(m);
            return answered || releasedByDeadline;
        },
        30000));
    sender.join();
    {
        std::lock_guard<std::mutex> g(m);
        answered = true; // the deadline thread may stop waiting
    }
    cv.notify_all();
    deadline.join();
    EXPECT_FALSE(releasedByDeadline) << "the send waited until the clipboard answered";
}

TEST_F(MessageTest, SendToAWindowWhoseThreadEndedFailsCleanly) {
    HWND gone;
    {
        Peer peer;
        gone = peer.hwnd;
        // Joining first makes sure that the window is gone before the send, not going during it.
        peer.join();
    }
    EXPECT_EQ(WinSendMsg(gone, WM_ASK, MPFROMLONG(1), nullptr), nullptr);
    EXPECT_FALSE(WinPostMsg(gone, WM_ASK, nullptr, nullptr));
}

TEST_F(MessageTest, PendingSendFailsWhenTheReceiverDestroysItsQueue) {
    std::atomic<bool> release{false};
    // The flag is captured by reference and declared before the peer, so it outlives the thread
    // that reads it.
    Peer peer([&](HAB) {
        // Never serves: waits until told, then ends without a loop.
        while (!release)
            std::this_thread::yield();
    });
    std::thread sender([&] {
        HAB hab = WinInitialize(0);
        HMQ hmq = WinCreateMsgQueue(hab, 0);
        // An answered WM_ASK with 1 would return 2, so null can only mean that the send was given
        // up.
        EXPECT_EQ(WinSendMsg(peer.hwnd, WM_ASK, MPFROMLONG(1), nullptr), nullptr);
        WinDestroyMsgQueue(hmq);
    });
    // The send must be waiting when the queue goes, or this tests only a
    // send to a window that no longer exists.
    EXPECT_TRUE(waitForPendingSend(peer.hwnd));
    release = true;
    sender.join();
}

TEST_F(MessageTest, WorkForAThreadThatEndsFirstIsGivenUp) {
    std::atomic<bool> release{false};
    Peer peer([&](HAB) {
        while (!release)
            std::this_thread::yield();
    });
    std::atomic<bool> ran{false}, returned{false};
    std::thread caller([&] {
        HAB hab = WinInitialize(0);
        HMQ hmq = WinCreateMsgQueue(hab, 0);
        // Work handed to a window's thread counts as a pending send, which is why the same wait
        // works here. The call must return although the work never ran.
        pm::runOnWindowThread(peer.hwnd, [&] { ran = true; });
        returned = true;
        WinDestroyMsgQueue(hmq);
    });
    EXPECT_TRUE(waitForPendingSend(peer.hwnd));
    release = true;
    caller.join();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(ran);
}

TEST_F(MessageTest, KilledSenderLeavesNothingDangling) {
    // The receiver is slow to serve; the sender is killed while it waits,
    // and the late reply must not touch freed memory.
    std::atomic<bool> serve{false};
    Peer peer([&](HAB hab) {
        while (!serve)
            std::this_thread::yield();
        QMSG q;
        while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0))
            WinDispatchMsg(hab, &q);
    });
    std::promise<std::shared_ptr<base::ThreadControl>> control;
    std::atomic<bool> unwound{false};
    std::thread sender([&] {
        // Published first, so the test can get hold of this thread's control before the send
        // blocks.
        control.set_value(base::ThreadControl::currentShared());
        HAB hab = WinInitialize(0);
        WinCreateMsgQueue(hab, 0);
        // The kill unwinds out of the waiting send and ends at runKillable, so the line after it
        // still runs.
        base::runKillable([&] { WinSendMsg(peer.hwnd, WM_ASK, MPFROMLONG(1), nullptr); });
        unwound = true;
    });
    auto ctl = control.get_future().get();
    EXPECT_TRUE(waitForPendingSend(peer.hwnd));
    ctl->kill();
    sender.join();
    EXPECT_TRUE(unwound);
    // Set only after the sender has been joined, so the peer is certain to answer a sender that no
    // longer exists.
    serve = true;
    // The peer still works after answering into the void.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(peer.hwnd, WM_ASK, MPFROMLONG(9), nullptr)), 10u);
}

TEST_F(MessageTest, PostedMessagesArriveInOrderAndQuitEndsTheLoop) {
    HWND w = topWindow();
    for (ULONG i = 0; i < 5; ++i)
        WinPostMsg(w, WM_USER + 20, MPFROMLONG(i), nullptr);
    WinPostMsg(w, WM_QUIT, nullptr, nullptr);
    // Posted behind WM_QUIT, so the loop must end before reaching it; the peek below finds it
    // still queued.
    WinPostMsg(w, WM_USER + 21, nullptr, nullptr);
    QMSG q;
    std::vector<ULONG> order;
    while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) {
        // Other messages, such as paints for the new window, may come in between and are not
        // counted.
        if (q.msg == WM_USER + 20)
            order.push_back(LONGFROMMP(q.mp1));
        WinDispatchMsg(hab, &q);
    }
    EXPECT_EQ(q.msg, ULONG(WM_QUIT));
    EXPECT_EQ(order, (std::vector<ULONG>{0, 1, 2, 3, 4}));
    ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_EQ(q.msg, ULONG(WM_USER + 21));
}

TEST_F(MessageTest, PostFromAThreadWithoutAQueueReachesTheWindow) {
    HWND w = topWindow();
    std::thread t([w] { EXPECT_TRUE(WinPostMsg(w, WM_USER + 30, MPFROMLONG(3), nullptr)); });
    t.join();
    QMSG q;
    // The filter range admits just this one message, whatever else is queued for the window.
    ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, WM_USER + 30, WM_USER + 30));
    EXPECT_EQ(q.hwnd, w);
    EXPECT_EQ(LONGFROMMP(q.mp1), 3u);
}

TEST_F(MessageTest, TimersFireOnTheirWindow) {
    HWND w = topWindow();
    ASSERT_EQ(WinStartTimer(hab, w, 7, 10), 7u);
    QMSG q;
    for (;;) {
        ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
        if (q.msg == WM_TIMER)
            break;
        WinDispatchMsg(hab, &q);
    }
    EXPECT_EQ(q.hwnd, w);
    EXPECT_EQ(SHORT1FROMMP(q.mp1), 7);
    EXPECT_TRUE(WinStopTimer(hab, w, 7));
    // The second stop finds no timer and reports failure.
    EXPECT_FALSE(WinStopTimer(hab, w, 7));
}

TEST_F(MessageTest, ManySendersInterleaveWithoutLoss) {
    Peer peer;
    std::vector<std::thread> senders;
    std::atomic<int> ok{0};
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value, since the loop goes on changing it while the thread
        // runs.
        senders.emplace_back([&, t] {
            HAB hab = WinInitialize(0);
            HMQ hmq = WinCreateMsgQueue(hab, 0);
            // The last digit of each value is the sender's number, so an answer given to the wrong
            // sender shows: sender 2 at i = 7 sends 72 and accepts only 73.
            for (ULONG i = 0; i < 100; ++i)
                if (LONGFROMMR(WinSendMsg(peer.hwnd, WM_ASK, MPFROMLONG(i * 10 + t), nullptr)) ==
                    i * 10 + t + 1)
                    ok++;
            WinDestroyMsgQueue(hmq);
        });
    }
    for (auto& s : senders)
        s.join();
    EXPECT_EQ(ok.load(), 400);
}

} // namespace
