// The output pump and the pane's append, in one process: output the pump has
// read goes in before a typed line's echo, and a selection in the pane is
// never replaced by arriving output.
#include "console/console.h"
#include "quorvex.h"
#include "testing.h"
#include "top_window_fixture.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

class OutputPump : public qvtest::TopWindowTest {
protected:
    void SetUp() override {
        TopWindowTest::SetUp();
        ASSERT_TRUE(CreateChildren(top));
        ASSERT_EQ(DosCreatePipe(&pipeRead, &pipeWrite, 4096), NO_ERROR);
        SESSIONPARMS parms{};
        ASSERT_EQ(DosCreateEventSem(nullptr, &parms.hevStarted, 0, FALSE), NO_ERROR);
        parms.hwndTarget = hwndOutput;
        parms.ulData = pipeRead;
        pump = crt::_beginthread(OutputPumpThread, nullptr, 8192, &parms);
        ASSERT_NE(pump, -1);
        DosWaitEventSem(parms.hevStarted, SEM_INDEFINITE_WAIT);
        DosCloseEventSem(parms.hevStarted);
    }
    void TearDown() override {
        if (pump != -1)
            DosKillThread(static_cast<TID>(pump));
        TopWindowTest::TearDown();
    }

    // Writes to the output pipe and waits until the pump has read it and
    // asked the pane to take it; the pane's thread (this one) has not yet.
    bool outputWaiting(const std::string& bytes) {
        if (::write(static_cast<int>(pipeWrite), bytes.data(), bytes.size()) !=
            static_cast<ssize_t>(bytes.size()))
            return false;
        QMSG q;
        return qvtest::waitUntil(
            [&] {
                return WinPeekMsg(hab, &q, hwndOutput, WM_APPENDOUTPUT, WM_APPENDOUTPUT,
                                  PM_NOREMOVE);
            },
            std::chrono::seconds(30), std::chrono::microseconds(0));
    }

    static std::string paneText() {
        LONG n = WinQueryWindowTextLength(hwndOutput);
        std::string text(static_cast<size_t>(n) + 1, '\0');
        text.resize(static_cast<size_t>(WinQueryWindowText(hwndOutput, n + 1, text.data())));
        return text;
    }

    HFILE pipeRead = 0, pipeWrite = 0;
    int pump = -1;
};

TEST_F(OutputPump, OutputReadBeforeAnEchoStandsAboveIt) {
    ASSERT_TRUE(outputWaiting("answer\n% "));
    AppendToPane(hwndOutput, "typed\r\n");
    pm::testing::pump();
    EXPECT_EQ(paneText(), "answer\n% typed\r\n");
}

TEST_F(OutputPump, ASelectionInThePaneIsNotReplacedByArrivingOutput) {
    AppendToPane(hwndOutput, "keep this\r\n");
    // The user selects "keep" while output is on its way.
    WinSendMsg(hwndOutput, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(4));
    ASSERT_TRUE(outputWaiting("more\n"));
    pm::testing::pump();
    EXPECT_EQ(paneText(), "keep this\r\nmore\n");
}

// The user drags a selection in the pane, scrolled back to its top, while
// another thread writes output as fast as the pipe takes it: the appends and
// the drag meet on the pane's thread in every order, and the selection made
// is the one kept, copied whole once the output has come.
TEST_F(OutputPump, ADragWhileOutputPoursInKeepsWhatTheUserSelected) {
    // The pane's flow as the console installs it; its session outlives the
    // windows, whose last messages still reach it.
    static CONSOLE console;
    console = CONSOLE();
    console.hwndFrame = top;
    console.hwndEntry = hwndEntry;
    console.hwndPane = hwndOutput;
    WinSetWindowPtr(hwndOutput, QWL_USER, &console);
    ASSERT_TRUE(PaneFlowInstall(&console));
    WinSetWindowPos(top, HWND_TOP, 0, 0, 640, 480, SWP_SIZE | SWP_SHOW);
    WinSetWindowPos(hwndOutput, HWND_TOP, 0, 40, 600, 400, SWP_MOVE | SWP_SIZE);
    std::string first;
    for (int i = 0; i < 40; ++i)
        first += "first line " + std::to_string(i) + "\n";
    AppendToPane(hwndOutput, first.c_str());
    WinSendMsg(hwndOutput, MLM_SETFIRSTCHAR, MPFROMLONG(0), 0);
    pm::testing::pump();

    // Output until the drag is done, then a last line.
    std::atomic<bool> dragged{false};
    std::thread writer([&] {
        const std::string line = "output that keeps coming while the user selects\n";
        while (!dragged)
            if (::write(static_cast<int>(pipeWrite), line.data(), line.size()) < 0)
                return;
        const std::string end = "END-OF-OUTPUT\n";
        if (::write(static_cast<int>(pipeWrite), end.data(), end.size()) < 0)
            return;
    });
    // Each step of the drag waits until more output has come in after it.
    auto moreOutput = [&] {
        const size_t before = paneText().size();
        return pm::testing::pumpUntil([&] { return paneText().size() > before; }, 30000);
    };
    // From "line 1" on the second line to after "first" on the fourth: the
    // monospace font's cells are 8 pixels wide and 17 high, 3 pixels in.
    auto x = [](int column) { return 3 + column * 8 + 2; };
    auto y = [](int line) { return 400 - 1 - line * 17 - 17 / 2; };
    using host::MouseAction;
    EXPECT_TRUE(moreOutput());
    pm::testing::mouse(hwndOutput, x(6), y(1), MouseAction::Down);
    EXPECT_TRUE(moreOutput());
    pm::testing::mouse(hwndOutput, x(9), y(2), MouseAction::Move);
    EXPECT_TRUE(moreOutput());
    pm::testing::mouse(hwndOutput, x(5), y(3), MouseAction::Move);
    EXPECT_TRUE(moreOutput());
    pm::testing::mouse(hwndOutput, x(5), y(3), MouseAction::Up);
    EXPECT_TRUE(moreOutput());
    dragged = true;
    ASSERT_TRUE(pm::testing::pumpUntil(
        [&] { return paneText().find("END-OF-OUTPUT\n") != std::string::npos; }, 60000))
        << paneText().size() << " bytes in the pane";
    writer.join();
    const LONG from = static_cast<LONG>(first.find("line 1\n"));
    const LONG to = static_cast<LONG>(first.find("line 3\n")) - 1;
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwndOutput, MLM_QUERYSEL, MPFROMSHORT(MLFQS_MINSEL), 0)), from);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwndOutput, MLM_QUERYSEL, MPFROMSHORT(MLFQS_MAXSEL), 0)), to);
    std::string selected(static_cast<size_t>(to - from) + 1, '\0');
    selected.resize(LONGFROMMR(WinSendMsg(hwndOutput, MLM_QUERYSELTEXT, selected.data(), 0)));
    EXPECT_EQ(selected, first.substr(from, to - from));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwndOutput, MLM_QUERYFIRSTCHAR, 0, 0)), 0)
        << "the view was moved by the output";
}

} // namespace
