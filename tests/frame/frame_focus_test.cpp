// Where the focus goes when a frame is activated.
#include "frame_fixture.h"

using namespace frametest;

namespace {

// A child that says it is an entry field; QWL_USER holds whether it is read-only.
MRESULT EXPENTRY FieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_QUERYDLGCODE:
        return MRFROMLONG(DLGC_ENTRYFIELD);
    case EM_QUERYREADONLY:
        // Any nonzero value counts as read-only; makeChild stores 1 for Kind::ReadOnlyField and
        // leaves the word alone for Kind::Field.
        return MRFROMSHORT(WinQueryWindowULong(hwnd, QWL_USER) != 0);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// A read-only multi-line edit look-alike.
MRESULT EXPENTRY PaneProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_QUERYDLGCODE:
        return MRFROMLONG(DLGC_MLE);
    case MLM_QUERYREADONLY:
        return MRFROMSHORT(TRUE);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

enum class Kind { Plain, Field, ReadOnlyField, Pane };

// The default style lets a table row give the kind alone; a row that gives a style must repeat
// WS_VISIBLE unless the child is to be hidden.
struct NewChild {
    Kind kind;
    ULONG style = WS_VISIBLE;
};

class FrameFocusTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Each class reserves four bytes per window, the room for the one ULONG at QWL_USER that
        // FieldProc reads.
        ASSERT_TRUE(WinRegisterClass(hab, "TestField", FieldProc, 0, 4));
        ASSERT_TRUE(WinRegisterClass(hab, "TestPane", PaneProc, 0, 4));
        ASSERT_TRUE(WinRegisterClass(hab, "TestPlain", WinDefWindowProc, 0, 4));
    }

    HWND makeChild(HWND frame, const NewChild& child, ULONG id) {
        const char* cls = child.kind == Kind::Plain  ? "TestPlain"
                          : child.kind == Kind::Pane ? "TestPane"
                                                     : "TestField";
        HWND c = WinCreateWindow(frame, cls, "", child.style, 0, 0, 50, 20, frame, HWND_TOP, id,
                                 nullptr, nullptr);
        // TestField serves both field kinds, so the difference is made here, before the caller
        // activates the frame.
        if (child.kind == Kind::ReadOnlyField)
            WinSetWindowULong(c, QWL_USER, 1);
        return c;
    }

    HWND otherFrame() {
        // This frame is not subclassed, so its messages stay out of subclass().seen. FCF_MENU
        // loads the menu with the id kMainId.
        ULONG flags = FCF_MENU;
        other_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, nullptr, "Other", 0, NULLHANDLE,
                                    kMainId, nullptr);
        return other_;
    }

    void TearDown() override {
        // The second frame must go while the queue still exists, since FrameTest::TearDown
        // destroys it.
        if (other_)
            WinDestroyWindow(other_);
        FrameTest::TearDown();
    }

    HWND other_ = NULLHANDLE;
};

} // namespace

// The expected index counts children in creation order. In the first row the plain child and the
// read-only pane are passed over for the field at 2; in the fourth the hidden field at 0 does not
// serve even as the fallback, which leaves the plain child at 1.
TEST_F(FrameFocusTest, ActivationFocusesTheFirstChildOneCanTypeInto) {
    struct Case {
        const char* name;
        std::vector<NewChild> children;
        int expected; // index into children, -1 for the frame itself
    } cases[] = {
        {"field after others", {{Kind::Plain}, {Kind::Pane}, {Kind::Field}}, 2},
        {"read-only field skipped", {{Kind::ReadOnlyField}, {Kind::Field}}, 1},
        {"disabled field skipped", {{Kind::Field, WS_VISIBLE | WS_DISABLED}, {Kind::Field}}, 1},
        {"hidden field skipped", {{Kind::Field, 0}, {Kind::Plain}}, 1},
        {"else the first usable child", {{Kind::Pane}, {Kind::Plain}}, 0},
        {"no children", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(createProgramFrame(), NULLHANDLE);
        std::vector<HWND> kids;
        for (size_t i = 0; i < c.children.size(); ++i)
            kids.push_back(makeChild(frame_, c.children[i], 100 + static_cast<ULONG>(i)));
        showAndActivate(frame_);
        // -1 has to be caught before the cast, which would turn it into a huge index.
        HWND want = c.expected < 0 ? frame_ : kids[static_cast<size_t>(c.expected)];
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), want);
        // Each row needs a frame that has not been active yet. Clearing frame_ keeps TearDown from
        // destroying the same window twice.
        WinDestroyWindow(frame_);
        frame_ = NULLHANDLE;
    }
}

TEST_F(FrameFocusTest, FocusReturnsWhereItWasWhenActivatedAgain) {
    ASSERT_NE(createProgramFrame(), NULLHANDLE);
    HWND field = makeChild(frame_, {Kind::Field}, 100);
    HWND pane = makeChild(frame_, {Kind::Pane}, 101);
    showAndActivate(frame_);
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), field);

    // The pane is read-only, so a fresh search would pick the field; only a remembered focus can
    // lead back to the pane.
    WinSetFocus(HWND_DESKTOP, pane);
    ASSERT_NE(otherFrame(), NULLHANDLE);
    showAndActivate(other_);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), other_);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), other_);

    WinSetActiveWindow(HWND_DESKTOP, frame_);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), pane);
}

TEST_F(FrameFocusTest, MenuModeGivesTheFocusBackToTheField) {
    ASSERT_NE(createProgramFrame(), NULLHANDLE);
    HWND field = makeChild(frame_, {Kind::Field}, 100);
    showAndActivate(frame_);
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), field);

    // Alt+F, typed in the field, reaches the frame through the owner.
    altLetter('f');
    EXPECT_TRUE(WinIsWindowVisible(pulldown(0)));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), bar());
    // One Escape is for the open pull-down and one for the bar, after which the focus goes back to
    // the field.
    key(host::Key::Escape);
    key(host::Key::Escape);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), field);

    // Leaving the frame while a pull-down is open closes it, and the field
    // gets the focus when the frame comes back.
    altLetter('e');
    ASSERT_NE(otherFrame(), NULLHANDLE);
    showAndActivate(other_);
    EXPECT_FALSE(WinIsWindowVisible(pulldown(1)));
    WinSetActiveWindow(HWND_DESKTOP, frame_);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), field);
}
