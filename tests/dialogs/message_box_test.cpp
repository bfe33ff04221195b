// Message boxes: their answers by key and by mouse, modality, size and place,
// and what happens without a display.
#include "dialog_test_support.h"

#include <cstdlib>

using namespace dlgtest;

namespace {

constexpr const char* kCaption = "Quorvex/2";
constexpr const char* kQuestion = "Really want to close Quorvex ?";

class MessageBoxTest : public DialogTest {};

struct Input {
    host::Key key;
    const char* text; // typed instead of the key when set
};

// Each row injects its keys before the modal call and compares the button id that WinMessageBox
// returns. No script is needed, because the input does not depend on the box's window handle.
TEST_F(MessageBoxTest, KeysGiveTheirAnswers) {
    const Input enter{host::Key::Enter, nullptr}, esc{host::Key::Escape, nullptr},
        tab{host::Key::Tab, nullptr};
    // The letters leave key at None, since the loop below looks at text first and uses key only
    // when text is null.
    const Input y{host::Key::None, "y"}, n{host::Key::None, "n"}, r{host::Key::None, "r"};
    struct Case {
        const char* what;
        ULONG style;
        // Played in order, and the last one has to end the box, because the modal call returns
        // only then. With {esc, n} on MB_YESNO, Esc must leave the box open so that n can still
        // answer MBID_NO; with {tab, enter} the focus starts on Yes, moves to No, and Enter gives
        // MBID_NO.
        std::vector<Input> keys;
        ULONG result;
    } cases[] = {
        {"Enter: Yes is the default", MB_YESNO | MB_ICONQUESTION, {enter}, MBID_YES},
        {"Y picks Yes", MB_YESNO | MB_ICONQUESTION, {y}, MBID_YES},
        {"N picks No", MB_YESNO | MB_ICONQUESTION, {n}, MBID_NO},
        {"Esc does nothing without Cancel", MB_YESNO, {esc, n}, MBID_NO},
        {"Tab moves to No, Enter pushes it", MB_YESNO, {tab, enter}, MBID_NO},
        {"second default button", MB_YESNO | MB_DEFBUTTON2, {enter}, MBID_NO},
        {"third default button", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {enter}, MBID_IGNORE},
        {"a default beyond the buttons is the first",
         MB_OKCANCEL | MB_DEFBUTTON3,
         {enter},
         MBID_OK},
        {"Esc cancels where there is Cancel", MB_OKCANCEL, {esc}, MBID_CANCEL},
        {"Esc in Yes/No/Cancel", MB_YESNOCANCEL, {esc}, MBID_CANCEL},
        {"R picks Retry", MB_RETRYCANCEL, {r}, MBID_RETRY},
        {"Esc closes a box with OK alone", MB_OK | MB_ICONEXCLAMATION, {esc}, MBID_OK},
        {"Esc closes a box with Enter alone", MB_ENTER, {esc}, MBID_ENTER},
        {"Enter box", MB_ENTER, {enter}, MBID_ENTER},
    };
    HWND frame = makeOwner();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row starts with the focus on the frame, whatever the box before it left behind.
        WinSetFocus(HWND_DESKTOP, frame);
        // Typed ahead: the keys wait in the queue until the box takes them.
        for (const Input& in : c.keys)
            in.text ? type(in.text) : press(in.key);
        EXPECT_EQ(WinMessageBox(HWND_DESKTOP, frame, kQuestion, kCaption, 0, c.style), c.result);
        t::pump();
    }
}

// A click needs the button's place on the screen, which exists only once the box is up, so it
// comes from a script step that runs inside the box's loop.
TEST_F(MessageBoxTest, AClickPicksTheButton) {
    struct Case {
        ULONG style;
        // Serves both as the window id used to find the button and as the expected result: a push
        // button's id in the box is the answer it gives.
        ULONG button;
    } cases[] = {
        {MB_YESNO, MBID_YES},
        {MB_YESNO, MBID_NO},
        {MB_YESNOCANCEL, MBID_CANCEL},
        {MB_OKCANCEL, MBID_OK},
    };
    HWND frame = makeOwner();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Script script;
        script.then([&] { clickMiddle(WinWindowFromID(activeWindow(), c.button)); });
        script.start();
        EXPECT_EQ(WinMessageBox(HWND_DESKTOP, frame, kQuestion, kCaption, 0, c.style), c.button);
    }
}

// The two rows swap the roles of frame and desktop as parent and owner, which shows that being the
// parent alone does not disable a window.
TEST_F(MessageBoxTest, OnlyTheOwnerIsDisabledWhileTheBoxIsOpen) {
    HWND frame = makeOwner();
    struct Case {
        const char* what;
        HWND parent, owner;
        BOOL frameEnabledInside;
    } cases[] = {
        {"close confirmation: owned by the frame", HWND_DESKTOP, frame, FALSE},
        {"interpreter exited: the frame is only the parent", frame, HWND_DESKTOP, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WinSetFocus(HWND_DESKTOP, frame);
        // Neither TRUE nor FALSE, so a step that never ran fails the comparison below instead of
        // passing by chance.
        BOOL enabledInside = -1;
        HWND box = NULLHANDLE;
        Script script;
        script.then([&] {
            // The handle has to be taken while the box is open; after the call it serves only to
            // check that the window is gone.
            box = activeWindow();
            enabledInside = WinIsWindowEnabled(frame);
            press(host::Key::Enter);
        });
        script.start();
        EXPECT_EQ(WinMessageBox(c.parent, c.owner, "Tcl interpreter exited", kCaption, 0,
                                MB_OK | MB_ICONASTERISK),
                  MBID_OK);
        // Guards the checks around it: had the frame still been the active window, the step would
        // have looked at the wrong window.
        EXPECT_NE(box, frame);
        EXPECT_EQ(enabledInside, c.frameEnabledInside);
        EXPECT_TRUE(WinIsWindowEnabled(frame));
        EXPECT_FALSE(WinIsWindow(hab, box));
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), frame); // back where it was
        t::pump();
    }
}

TEST_F(MessageBoxTest, TheBoxIsTitledSizedToItsTextAndCentredOverItsOwner) {
    HWND frame = makeOwner(300, 200, 600, 400);
    const std::string longText(600, 'x');
    struct Seen {
        std::string title;
        host::WindowKind kind;
        SWP pos;
    };
    // Opens a box with the given text, records its title, kind and position from inside the modal
    // loop, then ends it with Enter. The result is a copy, so it stays valid after the box has
    // closed.
    auto look = [&](const std::string& text) {
        Seen seen{};
        Script script;
        script.then([&] {
            HWND box = activeWindow();
            seen = {windowTextOf(box), hostKindOf(box), {}};
            WinQueryWindowPos(box, &seen.pos);
            press(host::Key::Enter);
        });
        script.start();
        WinMessageBox(HWND_DESKTOP, frame, text.c_str(), "Help", 0, MB_OK);
        return seen;
    };
    Seen small = look("Help not yet implemented!");
    // Mixes a word of wide letters, a long run of narrow ones and 600 letters without a blank, so
    // wrapping cannot rely on blanks alone to keep the width below 1000.
    Seen large = look(std::string(60, 'w') + " " + std::string(300, 'i') + " " + longText);
    EXPECT_EQ(small.title, "Help");
    EXPECT_EQ(small.kind, host::WindowKind::Dialog);
    EXPECT_GT(large.pos.cy, small.pos.cy); // long text wraps onto more lines
    EXPECT_LT(large.pos.cx, 1000);         // at a readable width
    SWP f;
    WinQueryWindowPos(frame, &f);
    for (const Seen& s : {small, large}) {
        // Halving whole numbers can put the middles one unit apart. With the frame at x 300 and
        // 600 wide, its middle is 600; a box 301 wide at x 449 has its middle at 449 + 150 = 599,
        // which still counts as centred.
        EXPECT_LE(std::abs((s.pos.x + s.pos.cx / 2) - (f.x + f.cx / 2)), 1);
        EXPECT_LE(std::abs((s.pos.y + s.pos.cy / 2) - (f.y + f.cy / 2)), 1);
    }
}

// A close command names no button, so the answer depends on the set: Cancel where there is one,
// otherwise the id of the single button.
TEST_F(MessageBoxTest, ClosingTheWindowCancelsOrTakesTheOnlyAnswer) {
    struct Case {
        ULONG style;
        ULONG result;
    } cases[] = {{MB_OKCANCEL, MBID_CANCEL}, {MB_OK, MBID_OK}, {MB_ENTER, MBID_ENTER}};
    HWND frame = makeOwner();
    for (const Case& c : cases) {
        Script script;
        script.then([] {
            // Posted, not sent, so the step returns first and the box's own loop then takes the
            // close command from the queue.
            WinPostMsg(activeWindow(), WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE),
                       MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        });
        script.start();
        EXPECT_EQ(WinMessageBox(HWND_DESKTOP, frame, "Close me", kCaption, 0, c.style), c.result);
    }
}

// The modal loop must stop on WM_QUIT without swallowing it: the box reports MBID_ERROR, the owner
// is enabled again, and the message can still be read afterwards.
TEST_F(MessageBoxTest, QuittingUnderTheBoxEndsItWithAnError) {
    HWND frame = makeOwner();
    Script script;
    script.then([] { WinPostMsg(NULLHANDLE, WM_QUIT, nullptr, nullptr); });
    script.start();
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, frame, kQuestion, kCaption, 0, MB_YESNO), MBID_ERROR);
    EXPECT_TRUE(WinIsWindowEnabled(frame));
    // The WM_QUIT is still there for the program's own loop.
    bool quit = false;
    QMSG q;
    // Other messages may lie ahead of WM_QUIT, so they are dispatched on the way. An empty queue
    // ends the loop with quit still false, which fails the test instead of waiting forever.
    while (!quit && WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE)) {
        quit = q.msg == WM_QUIT;
        if (!quit)
            WinDispatchMsg(hab, &q);
    }
    EXPECT_TRUE(quit);
}

// A plain TEST without the fixture, since the child process has to set up its own queue after the
// display settings are gone.
TEST(MessageBoxWithoutDisplay, WritesCaptionAndTextAndAnswersTheDefault) {
    // In this style the child runs the test binary afresh instead of going on from a fork of a
    // process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        ULONG style;
        int result;
    } cases[] = {{MB_YESNO, MBID_YES}, {MB_YESNO | MB_DEFBUTTON2, MBID_NO}, {MB_OK, MBID_OK}};
    for (const Case& c : cases) {
        // The statement runs in the child, so clearing the variables does not touch the tests that
        // follow. The answer comes back as the exit code, and the pattern is matched against the
        // child's stderr, with the dots escaped to match only real dots.
        EXPECT_EXIT(
            {
                unsetenv("PM_DRIVER");
                unsetenv("DISPLAY");
                unsetenv("WAYLAND_DISPLAY");
                unsetenv("SDL_VIDEODRIVER");
                HAB hab = WinInitialize(0);
                WinCreateMsgQueue(hab, 0);
                std::exit(static_cast<int>(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP,
                                                         "Window creation error...", "Quorvex/2", 0,
                                                         c.style)));
            },
            ::testing::ExitedWithCode(c.result), "Quorvex/2: Window creation error\\.\\.\\.");
    }
}

} // namespace
