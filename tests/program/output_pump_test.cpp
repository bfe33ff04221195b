// The output pump and the pane's append, in one process: output the pump has
// read goes in before a typed line's echo, and a selection in the pane is
// never replaced by arriving output.
#include "quorvex.h"
#include "testing.h"
#include "top_window_fixture.h"
#include "wait_until.h"

#include <gtest/gtest.h>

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

} // namespace
