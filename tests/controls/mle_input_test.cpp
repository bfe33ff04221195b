// The multi-line edit control under keyboard and mouse.
#include "controls/scroll_bar.h"
#include "controls_fixture.h"
#include "core/window_system.h"

using namespace ctltest;
namespace t = pm::testing;
using host::Key;

namespace {

// The pane is 400 x 240 with a 1-pixel border and 16-pixel scroll bars; its
// monospace font is 8 pixels wide and 17 high, and text starts 2 pixels
// inside the border.
constexpr int kCell = 8, kLine = 17;
// Gives the left edge of a column's cell: 1 pixel of border and 2 of margin, then 8 per column, so
// column 3 is at 27. It holds while the view isn't scrolled sideways.
int xOfColumn(int column) {
    return 3 + column * kCell;
}
int yOfLine(int line) {
    return 239 - line * kLine - kLine / 2;
}

// Holds a focused multi-line pane that starts out read-only; tests that edit by keyboard call
// editable() first, while append works either way. Keys the pane doesn't use appear in the owner's
// record as WM_CHAR, which keysAtOwner reads back.
class MleInputTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        pane = mle();
        ASSERT_NE(pane, NULLHANDLE);
        WinSetFocus(HWND_DESKTOP, pane);
        t::pump();
    }
    void editable() { send(pane, MLM_SETREADONLY, MPFROMSHORT(FALSE)); }
    void key(Key k, t::Mods mods = {}, char32_t ch = 0) {
        t::tap(k, mods, ch);
        t::pump();
    }
    // Anchor and cursor are not sorted: a selection extended backwards gives an anchor greater
    // than the cursor, such as 17 and 2.
    std::pair<LONG, LONG> sel() {
        return {send(pane, MLM_QUERYSEL, MPFROMSHORT(MLFQS_ANCHORSEL)),
                send(pane, MLM_QUERYSEL, MPFROMSHORT(MLFQS_CURSORSEL))};
    }
    // The pane reports its first visible character as a text offset, which a second query turns
    // into a line index counted from 0.
    LONG firstLine() {
        return send(pane, MLM_LINEFROMCHAR, MPFROMLONG(send(pane, MLM_QUERYFIRSTCHAR)));
    }
    // Returns either the presses or the releases, in order of arrival. The flag is compared with 0
    // first because the masked bits have to become a bool before they can be matched with
    // releases.
    std::vector<USHORT> keysAtOwner(bool releases) {
        std::vector<USHORT> out;
        for (const Seen& s : seenOf(WM_CHAR))
            if (((CHARMSG_FS(s.mp1) & KC_KEYUP) != 0) == releases)
                out.push_back(CHARMSG_VKEY(s.mp2));
        return out;
    }

    HWND pane = NULLHANDLE;
};

TEST_F(MleInputTest, ReadOnlyPanePassesUnusedKeysToItsOwner) {
    append(pane, "output\n");
    seen().clear();
    for (Key k : {Key::Enter, Key::KeypadEnter, Key::Up, Key::Down, Key::Backspace, Key::Tab})
        key(k);
    std::vector<USHORT> expected{VK_NEWLINE, VK_ENTER, VK_UP, VK_DOWN, VK_BACKSPACE, VK_TAB};
    EXPECT_EQ(keysAtOwner(false), expected);
    EXPECT_EQ(keysAtOwner(true), expected);
    seen().clear();
    key(Key::Home); // used: only the release goes up
    key(Key::Up, {.shift = true});
    EXPECT_TRUE(keysAtOwner(false).empty());
    EXPECT_EQ(keysAtOwner(true).size(), 2u);
    // This adds one message to the two releases above, so it is the third in the record, at index
    // 2.
    t::typeText("x"); // typing is refused and handed up too
    t::pump();
    ASSERT_EQ(seenOf(WM_CHAR).size(), 3u);
    EXPECT_EQ(CHARMSG_CODEPOINT(seenOf(WM_CHAR)[2].mp1, seenOf(WM_CHAR)[2].mp2), ULONG{'x'});
    EXPECT_EQ(textOf(pane), "output\n");
}

TEST_F(MleInputTest, ReadOnlyPaneStillSelectsAndCopies) {
    append(pane, "first line\nsecond\n");
    // Appending left the cursor at the end, so it has to go to the top before the first line can
    // be selected. Shift+End then stops before the line break, which is why the copy has none.
    key(Key::Home, {.ctrl = true});
    key(Key::End, {.shift = true});
    key(Key::Insert, {.ctrl = true});
    EXPECT_EQ(pm::clipboardText(), std::optional<std::string>("first line"));
    key(Key::Character, {.ctrl = true}, U'a');
    EXPECT_EQ(sel(), std::make_pair(LONG{0}, LONG{18}));
    key(Key::Character, {.ctrl = true}, U'c');
    EXPECT_EQ(pm::clipboardText(), std::optional<std::string>("first line\nsecond\n"));
    seen().clear();
    key(Key::Character, {.ctrl = true}, U'v'); // paste is the user's edit: refused, passed up
    key(Key::Delete, {.shift = true});
    // Two refused keys, each with a press and a release.
    EXPECT_EQ(seenOf(WM_CHAR).size(), 4u);
    EXPECT_EQ(textOf(pane), "first line\nsecond\n");
}

TEST_F(MleInputTest, EditingKeysWorkLineByLine) {
    editable();
    t::typeText("ab\xC3\xA9");
    t::pump();
    key(Key::Enter);
    t::typeText("xyz");
    t::pump();
    // The first line takes bytes 0 to 4, é being two of them, the break is byte 4, and the second
    // line runs from 5 to 8. The offsets in the steps below follow from this.
    EXPECT_EQ(textOf(pane), "ab\xC3\xA9\nxyz");
    struct Step {
        Key key;
        t::Mods mods;
        LONG anchor, cursor;
    } steps[] = {
        {Key::Up, {}, 4, 4},   // the column is kept: after é
        {Key::Left, {}, 2, 2}, // over é, two bytes
        {Key::Down, {.shift = true}, 2, 7},
        {Key::Right, {}, 7, 7}, // collapses at the selection's end
        {Key::Home, {.ctrl = true}, 0, 0},
        {Key::End, {.shift = true, .ctrl = true}, 0, 8},
        {Key::Left, {}, 0, 0},
        {Key::End, {}, 4, 4},
        {Key::Right, {}, 5, 5}, // the line break is one step
        {Key::Left, {}, 4, 4},
    };
    // Each step starts from the selection the one before left. The last leaves the cursor at 4,
    // just before the break, where the Delete after the loop needs it.
    for (const Step& s : steps) {
        key(s.key, s.mods);
        EXPECT_EQ(sel(), std::make_pair(s.anchor, s.cursor)) << static_cast<int>(s.key);
    }
    key(Key::Delete); // joins the lines
    EXPECT_EQ(textOf(pane), "ab\xC3\xA9xyz");
    key(Key::Backspace);
    EXPECT_EQ(textOf(pane), "abxyz");
    key(Key::Tab);
    EXPECT_EQ(textOf(pane), "ab\txyz");
}

TEST_F(MleInputTest, BackspaceTakesACrLfBreakWhole) {
    editable();
    append(pane, "one\r\ntwo");
    // Offset 5 is just after the break, whose CR is byte 3 and LF byte 4. Removing the LF alone
    // would leave a stray CR in the text.
    sendL(pane, MLM_SETSEL, 5, 5);
    key(Key::Backspace);
    EXPECT_EQ(textOf(pane), "onetwo");
}

TEST_F(MleInputTest, MouseSelectsByClickDragDoubleClickAndShiftClick) {
    append(pane, "alpha beta\ngamma delta\n");
    t::click(pane, xOfColumn(3), yOfLine(1));
    t::pump();
    EXPECT_EQ(sel(), std::make_pair(LONG{14}, LONG{14}));
    t::drag(pane, xOfColumn(6), yOfLine(0), xOfColumn(5), yOfLine(1));
    t::pump();
    EXPECT_EQ(sel(), std::make_pair(LONG{6}, LONG{16}));
    t::doubleClick(pane, xOfColumn(8) + 2, yOfLine(1));
    t::pump();
    EXPECT_EQ(sel(), std::make_pair(LONG{17}, LONG{22})); // "delta"
    t::tripleClick(pane, xOfColumn(2), yOfLine(0));
    t::pump();
    EXPECT_EQ(sel(), std::make_pair(LONG{0}, LONG{11})); // the line with its line end
    t::doubleClick(pane, xOfColumn(8) + 2, yOfLine(1));  // two double-clicks are no triple
    t::pump();
    EXPECT_EQ(sel(), std::make_pair(LONG{17}, LONG{22}));
    WinSendMsg(pane, WM_BUTTON1DOWN,
               MPFROM2SHORT(static_cast<USHORT>(xOfColumn(2)), static_cast<USHORT>(yOfLine(0))),
               MPFROM2SHORT(HT_NORMAL, KC_SHIFT));
    WinSendMsg(pane, WM_BUTTON1UP, MPFROM2SHORT(0, 0), nullptr);
    EXPECT_EQ(sel(), std::make_pair(LONG{17}, LONG{2}));
    t::click(pane, xOfColumn(30), yOfLine(7)); // below the text: the last line
    t::pump();
    EXPECT_EQ(sel(), std::make_pair(LONG{23}, LONG{23}));
}

TEST_F(MleInputTest, WheelAndScrollBarScrollTheView) {
    for (int i = 0; i < 100; ++i)
        append(pane, "line " + std::to_string(i) + "\n");
    // Appends follow the end: the last (empty) line is in view.
    const LONG visible = (240 - 2 - 16) / kLine;
    EXPECT_EQ(firstLine(), 101 - visible);
    t::wheel(pane, 100, 100, 1); // one notch: three lines
    t::pump();
    EXPECT_EQ(firstLine(), 101 - visible - 3);
    sendL(pane, MLM_SETSEL, 0, 0); // the cursor is scrolled into view
    EXPECT_EQ(firstLine(), 0);
    // The middle of the vertical scroll bar, which is 16 pixels wide and lies just inside the
    // right border.
    const int barX = 400 - 1 - 8;
    // The drag starts 5 pixels below the up arrow, which is on the thumb just because the view was
    // put back to the top first.
    t::drag(pane, barX, 239 - 16 - 5, barX, 0); // the thumb, from the top to the bottom
    t::pump();
    EXPECT_EQ(firstLine(), 101 - visible);
    sendL(pane, MLM_SETSEL, 0, 0);
    t::click(pane, barX, 1 + 16 + 4); // the down arrow
    t::pump();
    EXPECT_EQ(firstLine(), 1);
    t::click(pane, barX, 100); // the track below the thumb: a page
    t::pump();
    EXPECT_EQ(firstLine(), 1 + visible - 1);
}

TEST_F(MleInputTest, AFontPresentationParameterSetsTheLineHeight) {
    const char name[] = "20.System VIO";
    WinSetPresParam(pane, PP_FONTNAMESIZE, sizeof name, const_cast<char*>(name));
    for (int i = 0; i < 100; ++i)
        append(pane, "line " + std::to_string(i) + "\n");
    const LONG visible = (240 - 2 - 16) / gfx::Font::fromName(name).height();
    // Makes sure the larger font fits fewer lines; if it didn't, the last check would pass even
    // with the font ignored.
    ASSERT_LT(visible, (240 - 2 - 16) / kLine);
    EXPECT_EQ(firstLine(), 101 - visible);
}

TEST_F(MleInputTest, PageKeysMoveByAScreenful) {
    for (int i = 0; i < 60; ++i)
        append(pane, "line " + std::to_string(i) + "\n");
    const LONG visible = (240 - 2 - 16) / kLine;
    sendL(pane, MLM_SETSEL, 0, 0);
    key(Key::PageDown);
    // Passing -1 asks for the line the cursor is on.
    EXPECT_EQ(send(pane, MLM_LINEFROMCHAR, MPFROMLONG(static_cast<ULONG>(-1))), visible - 1);
    EXPECT_EQ(firstLine(), visible - 1);
    key(Key::PageDown, {.shift = true});
    EXPECT_EQ(sel().first, send(pane, MLM_CHARFROMLINE, MPFROMLONG(visible - 1)));
    EXPECT_EQ(sel().second, send(pane, MLM_CHARFROMLINE, MPFROMLONG(2 * (visible - 1))));
    key(Key::PageUp);
    EXPECT_EQ(send(pane, MLM_LINEFROMCHAR, MPFROMLONG(static_cast<ULONG>(-1))), visible - 1);
}

TEST_F(MleInputTest, AVeryLongLineScrollsSidewaysToItsEnd) {
    append(pane, std::string(1 << 20, 'x'));
    // No line break came before, so this continues the same line and the text ends at 1048581.
    append(pane, "<end>");
    key(Key::End, {.ctrl = true});
    // The caret is the text's end and in view: a click just left of it lands
    // right before "<end>"'s last character.
    RECTL r;
    WinQueryWindowRect(pane, &r);
    t::mouse(pane, r.xRight - 17 - 8 - 4, yOfLine(0), host::MouseAction::Down);
    t::mouse(pane, r.xRight - 17 - 8 - 4, yOfLine(0), host::MouseAction::Up);
    t::pump();
    LONG pos = send(pane, MLM_QUERYSEL, MPFROMSHORT(MLFQS_CURSORSEL));
    // A range is accepted because the exact pixel of the text's end isn't fixed here; what matters
    // is that the click lands within the final "<end>".
    EXPECT_GT(pos, (1 << 20) + 2);
    EXPECT_LE(pos, (1 << 20) + 5);
    key(Key::Home);
    EXPECT_EQ(sel().second, 0);
}

TEST(ScrollBarGeometry, AHugeRangeKeepsAThumbThatReachesBothEnds) {
    pm::controls::ScrollBar bar(true);
    bar.setRect(gfx::Rect{0, 0, 16, 300});
    // In proportion, a page of 20 out of fifty million would be far less than a pixel of the
    // 268-pixel track, so the minimum thumb size applies.
    bar.setRange(50'000'000, 20, 0);
    EXPECT_EQ(bar.thumbRect().height(), pm::controls::ScrollBar::kMinThumb);
    EXPECT_EQ(bar.thumbRect().yTop, 300 - 16); // just below the up arrow
    // The thumb's lowest place has to map to the very last position, or rounding over so large a
    // range would leave the end of the text out of reach.
    EXPECT_EQ(bar.posForThumbAt(300 - 16 - bar.thumbRect().height()), bar.maxPos());
    bar.setRange(50'000'000, 20, bar.maxPos());
    EXPECT_EQ(bar.thumbRect().yBottom, 16); // just above the down arrow
    // With 10 lines and a page of 20 there is nothing to scroll, so even the middle of the bar is
    // no part that can be hit.
    bar.setRange(10, 20, 0);
    EXPECT_FALSE(bar.active());
    EXPECT_EQ(bar.hit(8, 150), pm::controls::ScrollBar::Part::None);
}

} // namespace
