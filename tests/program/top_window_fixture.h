// A window-system thread with one plain top-level window, for testing the
// program's pieces in the test's own process.
#pragma once

#include "quorvex.h"

#include <gtest/gtest.h>

namespace qvtest {

class TopWindowTest : public ::testing::Test {
protected:
    static MRESULT EXPENTRY PlainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    void SetUp() override {
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        WinRegisterClass(hab, "Plain", PlainProc, 0, 0);
        top = WinCreateWindow(HWND_DESKTOP, "Plain", "", 0, 0, 0, 640, 480, NULLHANDLE, HWND_TOP, 1,
                              nullptr, nullptr);
    }
    void TearDown() override {
        WinDestroyWindow(top);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }

    HAB hab = NULLHANDLE;
    HMQ hmq = NULLHANDLE;
    HWND top = NULLHANDLE;
};

} // namespace qvtest
