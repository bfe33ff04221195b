// The button control on its own: what pushes it and what it tells its owner.
#include "dialog_test_support.h"

#include <vector>

using namespace dlgtest;

namespace {

constexpr USHORT kButtonId = 42;

// One message as the owner got it. The source is the low word of mp2, which the tests read as a
// command source only for WM_COMMAND.
struct Heard {
    ULONG msg;
    USHORT id;
    USHORT source;
};
// Global because a window procedure has no access to the fixture. It outlives each test, so SetUp
// clears it, and the table-driven gesture test clears it again per case.
std::vector<Heard> heard;

// Records the two messages a button can send its owner, then still hands everything to the default
// procedure.
MRESULT EXPENTRY OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_COMMAND || msg == WM_CONTROL)
        heard.push_back({msg, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2)});
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class ButtonTest : public DialogTest {
protected:
    // The class must be registered before the window that uses it is created, and the list is
    // emptied before that window can receive anything.
    void SetUp() override {
        DialogTest::SetUp();
        heard.clear();
        WinRegisterClass(hab, "ButtonOwner", OwnerProc, 0, 0);
        top = WinCreateWindow(HWND_DESKTOP, "ButtonOwner", "", WS_VISIBLE, 100, 100, 300, 200,
                              NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
    }
    // Passes top as parent and as owner, so what the button reports reaches OwnerProc. The 100 by
    // 30 size decides which points in the gestures lie outside it. Tests that create several
    // destroy each one before the next, as all share one place and id.
    HWND button(const char* text, ULONG style) {
        return WinCreateWindow(top, WC_BUTTON, text, WS_VISIBLE | style, 50, 50, 100, 30, top,
                               HWND_TOP, kButtonId, nullptr, nullptr);
    }
    HWND top = NULLHANDLE;
};

TEST_F(ButtonTest, APushButtonIsPushedByReleasingInsideIt) {
    using host::MouseAction;
    struct Case {
        const char* what;
        std::function<void(HWND)> gesture;
        std::size_t commands;
    } cases[] = {
        {"a click", [](HWND b) { t::click(b, 10, 10); }, 1},
        {"released outside",
         [](HWND b) {
             t::mouse(b, 10, 10, MouseAction::Down);
             t::pump(); // the button takes the capture
             // 150 is beyond the button's width of 100 but still over the owner, so the button
             // learns of this release only through the capture it took on the press.
             t::mouse(b, 150, 10, MouseAction::Move);
             t::mouse(b, 150, 10, MouseAction::Up);
         },
         0},
        {"out and back in",
         [](HWND b) {
             t::mouse(b, 10, 10, MouseAction::Down);
             t::pump();
             t::mouse(b, -20, 10, MouseAction::Move);
             t::mouse(b, 20, 20, MouseAction::Move);
             t::mouse(b, 20, 20, MouseAction::Up);
         },
         1},
        {"Space, pushed on release", [](HWND) { press(host::Key::Space); }, 1},
        {"Enter alone is the dialog's business", [](HWND) { press(host::Key::Enter); }, 0},
        {"BM_CLICK", [](HWND b) { WinSendMsg(b, BM_CLICK, nullptr, nullptr); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        HWND b = button("~Source", BS_PUSHBUTTON);
        // The two key gestures ignore the handle they are given and go to whichever window has the
        // focus.
        WinSetFocus(HWND_DESKTOP, b);
        c.gesture(b);
        t::pump();
        // Must be fatal: heard[0] is read below when a command is expected.
        ASSERT_EQ(heard.size(), c.commands);
        if (c.commands) {
            EXPECT_EQ(heard[0].msg, static_cast<ULONG>(WM_COMMAND));
            EXPECT_EQ(heard[0].id, kButtonId);
            EXPECT_EQ(heard[0].source, CMDSRC_PUSHBUTTON);
        }
        // Holds for every gesture, including those that push nothing: no button stays drawn as
        // pressed or keeps the mouse captured.
        EXPECT_FALSE(WinSendMsg(b, BM_QUERYHILITE, nullptr, nullptr));
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
        WinDestroyWindow(b);
    }
}

TEST_F(ButtonTest, SpaceShowsThePushUntilItIsReleased) {
    HWND b = button("OK", BS_PUSHBUTTON);
    WinSetFocus(HWND_DESKTOP, b);
    // Press and release are sent apart, with a pump after each, so the state in between can be
    // seen: highlighted, but nothing reported yet.
    t::keyDown(host::Key::Space);
    t::pump();
    EXPECT_TRUE(WinSendMsg(b, BM_QUERYHILITE, nullptr, nullptr));
    EXPECT_TRUE(heard.empty());
    t::keyUp(host::Key::Space);
    t::pump();
    EXPECT_FALSE(WinSendMsg(b, BM_QUERYHILITE, nullptr, nullptr));
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(ButtonTest, ADisabledButtonIsNotPushedByTheMouse) {
    HWND b = button("OK", BS_PUSHBUTTON | WS_DISABLED);
    t::click(b, 10, 10);
    t::pump();
    EXPECT_TRUE(heard.empty());
}

TEST_F(ButtonTest, AnAutoCheckBoxTogglesAndTellsItsOwner) {
    HWND b = button("~Check", BS_AUTOCHECKBOX);
    // The same button is clicked twice, so the second click starts from checked and must return to
    // 0.
    for (USHORT expected : {1, 0}) {
        t::click(b, 5, 5);
        t::pump();
        EXPECT_EQ(SHORT1FROMMR(WinSendMsg(b, BM_QUERYCHECK, nullptr, nullptr)), expected);
    }
    // One message per click, and it is WM_CONTROL: a check box reports a change of state where a
    // push button issues a command.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].msg, static_cast<ULONG>(WM_CONTROL));
}

// Only the letter after the tilde counts, so 'o' fails for "~Source" and anything fails for "OK",
// which has none. The last case marks U+00DC and asks for 0xFC, its lower case, so case folding
// must go beyond ASCII. Its literal is split because "be" would otherwise be read as more hex
// digits.
TEST_F(ButtonTest, MnemonicsMatchTheMarkedLetterInAnyCase) {
    struct Case {
        const char* text;
        ULONG ch;
        bool match;
    } cases[] = {
        {"~Source", 's', true},
        {"~Source", 'S', true},
        {"~Source", 'o', false},
        {"E~xit", 'x', true},
        {"OK", 'o', false},
        {"~\xC3\x9C"
         "ber",
         0xFC, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HWND b = button(c.text, BS_PUSHBUTTON);
        EXPECT_EQ(WinSendMsg(b, WM_MATCHMNEMONIC, MPFROMLONG(c.ch), nullptr) != nullptr, c.match);
        WinDestroyWindow(b);
    }
}

// The codes are compared whole, so an extra bit fails as well as a missing one. BS_DEFAULT adds
// DLGC_DEFAULT to what a plain push button answers.
TEST_F(ButtonTest, TheDefaultButtonSaysSoToTheDialogManager) {
    struct Case {
        ULONG style;
        ULONG code;
    } cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_PUSHBUTTON},
        {BS_PUSHBUTTON | BS_DEFAULT, DLGC_BUTTON | DLGC_PUSHBUTTON | DLGC_DEFAULT},
        {BS_AUTOCHECKBOX, DLGC_BUTTON | DLGC_CHECKBOX},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
    };
    for (const Case& c : cases) {
        HWND b = button("x", c.style);
        EXPECT_EQ(LONGFROMMR(WinSendMsg(b, WM_QUERYDLGCODE, nullptr, nullptr)), c.code);
        WinDestroyWindow(b);
    }
}

} // namespace
