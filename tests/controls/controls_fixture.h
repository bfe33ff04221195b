// A queue on the test thread and a top-level owner window that records the
// keys and notifications its text controls pass up.
#pragma once

#include "pmwin.h"
#include "testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ctltest {

// Gives each control test a message queue and an owner window, and records what the controls send
// to that owner. OwnerProc stores every WM_CHAR and WM_CONTROL in the list behind seen(), which
// tests read through seenOf() and notifications(). The list outlives a single test, so it has to
// be cleared before the messages of interest.
struct Seen {
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};

// The window procedure is a plain function without access to the fixture, so the list is static;
// being inside an inline function, it is one list for all files that include this header.
inline std::vector<Seen>& seen() {
    static std::vector<Seen> v;
    return v;
}

inline MRESULT EXPENTRY OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CHAR || msg == WM_CONTROL) {
        seen().push_back({msg, mp1, mp2});
        // TRUE reports the message as handled, so it goes no further.
        return MRFROMSHORT(TRUE);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_NE(hmq, NULLHANDLE);
        ASSERT_TRUE(WinRegisterClass(hab, "CtlOwner", OwnerProc, 0, sizeof(void*)));
        owner = WinCreateWindow(HWND_DESKTOP, "CtlOwner", "Owner", WS_VISIBLE, 40, 40, 420, 300,
                                NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
        ASSERT_NE(owner, NULLHANDLE);
        // Drops messages left by an earlier test or sent while the owner was being created.
        seen().clear();
    }
    void TearDown() override {
        // The window goes before its queue, and the queue before the anchor block it was created
        // on.
        WinDestroyWindow(owner);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }

    // The program's own styles, unless a test asks for others.
    static constexpr ULONG kEntryStyle = 0x8800000C;
    static constexpr ULONG kPaneStyle = 0x8800001E;

    HWND entryField(ULONG style = kEntryStyle, LONG x = 10, LONG y = 10, LONG cx = 300,
                    LONG cy = 24) {
        return WinCreateWindow(owner, WC_ENTRYFIELD, "", style, x, y, cx, cy, owner, HWND_TOP, 1,
                               nullptr, nullptr);
    }
    HWND mle(ULONG style = kPaneStyle, LONG x = 10, LONG y = 50, LONG cx = 400, LONG cy = 240) {
        return WinCreateWindow(owner, WC_MLE, "", style, x, y, cx, cy, owner, HWND_TOP, 1, nullptr,
                               nullptr);
    }

    static LONG send(HWND hwnd, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
        return static_cast<LONG>(LONGFROMMR(WinSendMsg(hwnd, msg, mp1, mp2)));
    }
    static LONG sendL(HWND hwnd, ULONG msg, LONG a, LONG b = 0) {
        return send(hwnd, msg, MPFROMLONG(static_cast<ULONG>(a)),
                    MPFROMLONG(static_cast<ULONG>(b)));
    }

    // All of a control's text, NUL bytes included.
    static std::string textOf(HWND hwnd) {
        WNDPARAMS wp{};
        wp.fsStatus = WPM_CCHTEXT;
        WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, &wp, nullptr);
        // The extra byte leaves room for a closing NUL. For "abc" the first query gives 3, the
        // buffer offers 4, and the final resize cuts it back to the 3 reported.
        std::string s(wp.cchText + 1, '\0');
        wp.fsStatus = WPM_TEXT;
        wp.cchText = static_cast<ULONG>(s.size());
        wp.pszText = s.data();
        WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, &wp, nullptr);
        s.resize(wp.cchText);
        return s;
    }

    // The three-message append the program's output thread uses.
    static void append(HWND pane, const std::string& bytes) {
        LONG len = send(pane, MLM_QUERYTEXTLENGTH);
        // Both ends of the selection sit at the text's end, so the insert replaces nothing.
        sendL(pane, MLM_SETSEL, len, len);
        WinSendMsg(pane, MLM_INSERT, MPFROMP(bytes.data()),
                   MPFROMLONG(static_cast<ULONG>(bytes.size())));
    }

    static std::vector<Seen> seenOf(ULONG msg) {
        std::vector<Seen> out;
        for (const Seen& s : seen())
            if (s.msg == msg)
                out.push_back(s);
        return out;
    }
    static std::vector<USHORT> notifications() {
        std::vector<USHORT> out;
        for (const Seen& s : seenOf(WM_CONTROL))
            out.push_back(SHORT2FROMMP(s.mp1));
        // The high word of mp1 holds the notification code; the low word is the control's id.
        return out;
    }

    // The test framework runs TearDown even after a fatal failure in SetUp, so the handles need
    // defined starting values.
    HAB hab = NULLHANDLE;
    HMQ hmq = NULLHANDLE;
    HWND owner = NULLHANDLE;
};

} // namespace ctltest
