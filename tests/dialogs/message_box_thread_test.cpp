// A message box on a second thread: it belongs to that thread, whose modal
// loop serves messages sent to it, while the first thread goes on serving
// its own.
#include "dialog_test_support.h"

#include <atomic>
#include <thread>

using namespace dlgtest;

namespace {

constexpr ULONG kAddOne = WM_USER + 5;

MRESULT EXPENTRY AddOneProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == kAddOne)
        return MRFROMLONG(LONGFROMMP(mp1) + 1);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class MessageBoxThreadTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        WinRegisterClass(hab, "AddOne", AddOneProc, 0, 0);
    }
};

TEST_F(MessageBoxThreadTest, ABoxOnAWorkerThreadServesItsThreadWhileTheFirstGoesOn) {
    HWND frame = makeOwner();
    HWND mainWindow = WinCreateWindow(HWND_OBJECT, "AddOne", "", 0, 0, 0, 0, 0, NULLHANDLE,
                                      HWND_TOP, 0, nullptr, nullptr);
    struct Case {
        const char* what;
        bool ownedByFrame;
    } cases[] = {{"owned by the desktop, like the pump's error box", false},
                 {"owned by a window of the first thread", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<HWND> box{NULLHANDLE};
        std::atomic<HWND> workerWindow{NULLHANDLE};
        std::atomic<HMQ> workerQueue{NULLHANDLE};
        std::atomic<ULONG> answerFromMain{0};
        std::atomic<ULONG> result{0};
        std::atomic<bool> done{false};
        std::thread worker([&] {
            HAB wab = WinInitialize(0);
            HMQ wmq = WinCreateMsgQueue(wab, 0);
            workerQueue = wmq;
            workerWindow = WinCreateWindow(HWND_OBJECT, "AddOne", "", 0, 0, 0, 0, 0, NULLHANDLE,
                                           HWND_TOP, 0, nullptr, nullptr);
            {
                Script script;
                script.then([&] {
                    // From inside the box's loop: the first thread answers.
                    answerFromMain =
                        LONGFROMMR(WinSendMsg(mainWindow, kAddOne, MPFROMLONG(41), nullptr));
                    box = activeWindow();
                });
                script.start();
                result = WinMessageBox(HWND_DESKTOP, c.ownedByFrame ? frame : HWND_DESKTOP,
                                       "Broken pipe", "Error!", 0, MB_OK | MB_ICONHAND);
            }
            WinDestroyMsgQueue(wmq);
            WinTerminate(wab);
            done = true;
        });

        ASSERT_TRUE(t::pumpUntil([&] { return box.load() != NULLHANDLE; }));
        EXPECT_EQ(answerFromMain.load(), 42u);
        EXPECT_EQ(WinQueryWindowULong(box, QWL_HMQ), workerQueue.load());
        // The worker is inside the box's loop and serves what is sent to it.
        EXPECT_EQ(LONGFROMMR(WinSendMsg(workerWindow, kAddOne, MPFROMLONG(6), nullptr)), 7u);
        EXPECT_EQ(WinIsWindowEnabled(frame), c.ownedByFrame ? FALSE : TRUE);

        press(host::Key::Enter); // the box has the focus
        EXPECT_TRUE(t::pumpUntil([&] { return done.load(); }));
        worker.join();
        EXPECT_EQ(result.load(), static_cast<ULONG>(MBID_OK));
        EXPECT_TRUE(WinIsWindowEnabled(frame));
    }
}

} // namespace
