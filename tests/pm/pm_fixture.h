// Shared set-up for window-system tests: a queue on the test thread and a
// window class whose procedure records what it receives.
#pragma once

#include "pmwin.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace pmtest {

// Gives window-system tests a queue on the test thread and a "Recorder" window class whose
// procedure logs each message before default handling. The log is shared by all recorder windows
// and guarded by logLock(); PmTest empties it in SetUp, and received() reads it back by message.
struct Received {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};

// Messages of interest seen by windows of the "Recorder" class.
inline std::mutex& logLock() {
    static std::mutex m;
    return m;
}
// Callers must hold logLock() for as long as they use the reference.
inline std::vector<Received>& log() {
    static std::vector<Received> v;
    return v;
}
// Takes the lock itself, so it must not be called with the lock held. Pointers inside the copied
// parameters may no longer be valid.
inline std::vector<Received> received(ULONG msg) {
    std::lock_guard<std::mutex> g(logLock());
    std::vector<Received> out;
    for (auto& r : log())
        if (r.msg == msg)
            out.push_back(r);
    return out;
}

inline MRESULT EXPENTRY RecorderProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    {
        std::lock_guard<std::mutex> g(logLock());
        log().push_back({hwnd, msg, mp1, mp2});
    }
    // The lock is released by now, because default handling may send further messages that come
    // back here.
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class PmTest : public ::testing::Test {
protected:
    void SetUp() override {
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_NE(hmq, NULLHANDLE);
        // The last argument reserves eight bytes of window words.
        ASSERT_TRUE(WinRegisterClass(hab, "Recorder", RecorderProc, 0, 8));
        std::lock_guard<std::mutex> g(logLock());
        log().clear();
    }
    void TearDown() override {
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }

    HWND topWindow(LONG cx = 200, LONG cy = 100, ULONG style = WS_VISIBLE) {
        return WinCreateWindow(HWND_DESKTOP, "Recorder", "Top", style, 50, 50, cx, cy, NULLHANDLE,
                               HWND_TOP, 1, nullptr, nullptr);
    }
    HWND child(HWND parent, LONG x, LONG y, LONG cx, LONG cy, ULONG id = 2,
               HWND owner = NULLHANDLE) {
        return WinCreateWindow(parent, "Recorder", "", WS_VISIBLE, x, y, cx, cy, owner, HWND_TOP,
                               id, nullptr, nullptr);
    }

    HAB hab = NULLHANDLE;
    HMQ hmq = NULLHANDLE;
};

} // namespace pmtest
