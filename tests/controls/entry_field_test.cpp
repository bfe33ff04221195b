// The entry field through its messages and through input as a user gives it.
#include "controls_fixture.h"
#include "core/window_system.h"

#include <cstring>

using namespace ctltest;
namespace t = pm::testing;
using host::Key;

namespace {

// Drives one entry field in two ways, by window messages and by simulated keys, mouse, clipboard
// and input method, and checks the text, the selection and the notifications that come out. SetUp
// gives the field the focus and then empties the record of seen messages, so each test starts
// counting from nothing. Simulated input has to be pumped before its effect can be read; type()
// and key() do that themselves, while the mouse and composition tests pump by hand. Offsets and
// limits are in bytes of UTF-8, not in characters.
class EntryFieldTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        field = entryField();
        ASSERT_NE(field, NULLHANDLE);
        WinSetFocus(HWND_DESKTOP, field);
        t::pump();
        seen().clear();
    }
    void setText(const std::string& s) { WinSetWindowText(field, s.c_str()); }
    // The reply holds two 16-bit offsets, the start in the low half and the end in the high half.
    std::pair<USHORT, USHORT> sel() {
        MRESULT r = WinSendMsg(field, EM_QUERYSEL, nullptr, nullptr);
        return {SHORT1FROMMR(r), SHORT2FROMMR(r)};
    }
    void setSel(USHORT first, USHORT end) {
        WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(first, end), nullptr);
    }
    void type(const std::string& utf8) {
        t::typeText(utf8);
        t::pump();
    }
    // Named keys leave ch at 0; a shortcut such as Ctrl+V passes Key::Character together with its
    // letter.
    void key(Key k, t::Mods mods = {}, char32_t ch = 0) {
        t::tap(k, mods, ch);
        t::pump();
    }
    // Counts since the last seen().clear(), so a test that loops over cases must clear the record
    // for each one.
    int overflows() {
        int n = 0;
        for (USHORT code : notifications())
            n += code == EN_OVERFLOW;
        return n;
    }

    HWND field = NULLHANDLE;
};

TEST_F(EntryFieldTest, QuerySelPacksFirstAndEndInThatOrder) {
    setText("hello world");
    setSel(9, 2); // a selection made backwards still reports first <= end
    EXPECT_EQ(LONGFROMMR(WinSendMsg(field, EM_QUERYSEL, nullptr, nullptr)),
              LONGFROMMR(MRFROM2SHORT(2, 9)));
    setSel(0, 200); // clamped to the text
    EXPECT_EQ(sel(), std::make_pair(USHORT{0}, USHORT{11}));
    // Bytes: a at 0, é at 1 and 2, z at 3. Offset 2 is therefore the second byte of é and both
    // ends move back to 1.
    setText("a\xC3\xA9z");
    setSel(2, 2); // inside é: moved to its start
    EXPECT_EQ(sel(), std::make_pair(USHORT{1}, USHORT{1}));
}

TEST_F(EntryFieldTest, DefaultLimitIs32BytesAndSetTextCutsOnACharacter) {
    setText(std::string(40, 'x'));
    EXPECT_EQ(WinQueryWindowTextLength(field), 32);
    std::string accents;
    for (int i = 0; i < 20; ++i)
        accents += "\xC3\xA9"; // 40 bytes of é
    setText(accents);
    // 32 bytes hold 16 of the two-byte characters, and the 4 left over are dropped.
    EXPECT_EQ(textOf(field), accents.substr(0, 32));
    send(field, EM_SETTEXTLIMIT, MPFROMSHORT(300));
    setText(std::string(300, 'y'));
    EXPECT_EQ(WinQueryWindowTextLength(field), 300);
}

TEST_F(EntryFieldTest, TypingBeyondTheLimitIsRefusedWholeAndNotified) {
    struct Case {
        const char* ch;
        std::size_t fits; // characters that fit in 7 bytes
    } cases[] = {{"\xC3\xA9", 3}, {"\xE4\xB8\xAD", 2}, {"\xF0\x9F\x98\x80", 1}, {"a", 7}};
    // 7 is no multiple of 2, 3 or 4, so each multi-byte case leaves bytes free that are too few
    // for another character: 3 x 2 = 6, 2 x 3 = 6 and 1 x 4 = 4.
    send(field, EM_SETTEXTLIMIT, MPFROMSHORT(7));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ch);
        setText("");
        // Without this the overflows of the previous case would be counted again, giving 4 instead
        // of 2 in the second round.
        seen().clear();
        std::string typed;
        // Two characters more than fit are typed, and each refused one sends its own EN_OVERFLOW,
        // which makes the 2 expected below.
        for (std::size_t i = 0; i < c.fits + 2; ++i)
            typed += c.ch;
        type(typed);
        std::string expected;
        for (std::size_t i = 0; i < c.fits; ++i)
            expected += c.ch;
        EXPECT_EQ(textOf(field), expected);
        EXPECT_EQ(overflows(), 2);
    }
}

TEST_F(EntryFieldTest, PasteIsCutAtTheLastWholeCharacterThatFits) {
    send(field, EM_SETTEXTLIMIT, MPFROMSHORT(8));
    // Each clip is longer than the room it gets. In the first case the four-byte character would
    // make 10 bytes of 6; in the second, "xy" leaves 6 bytes, enough for one four-byte character
    // but not two.
    struct Case {
        const char* before;
        USHORT selFirst, selEnd;
        const char* clip;
        const char* after;
    } cases[] = {
        {"", 0, 0, "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", "a\xC3\xA9\xE4\xB8\xAD"}, // 1+2+3 fit
        {"xy", 1, 1, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "x\xF0\x9F\x98\x80y"},
        {"abcdefgh", 2, 6, "\xE4\xB8\xAD\xE4\xB8\xAD",
         "ab\xE4\xB8\xAD"
         "gh"}, // 4 bytes free
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        setText(c.before);
        // The selected bytes count as room, since the paste replaces them: taking 2 to 6 out of
        // "abcdefgh" leaves 4 of 8 bytes, so one three-byte character goes in and the second does
        // not.
        setSel(c.selFirst, c.selEnd);
        pm::clipboardSetText(c.clip);
        // A paste that is cut short still reports success.
        EXPECT_TRUE(send(field, EM_PASTE));
        EXPECT_EQ(textOf(field), c.after);
    }
}

TEST_F(EntryFieldTest, PastedLinesBecomeOneLine) {
    send(field, EM_SETTEXTLIMIT, MPFROMSHORT(300));
    // One break of each kind: CR LF, LF alone and CR alone. Each turns into a single space, the
    // pair included, and so does the one at the very end.
    pm::clipboardSetText("puts a\r\nputs b\nputs c\r");
    key(Key::Character, {.ctrl = true}, U'v');
    EXPECT_EQ(textOf(field), "puts a puts b puts c ");
}

TEST_F(EntryFieldTest, QueryWindowTextNeverSplitsACharacter) {
    setText("a\xC3\xA9\xE4\xB8\xAD"); // 1 + 2 + 3 bytes
    // The buffer size includes the terminating NUL. A size of 3 leaves 2 bytes for text, which is
    // "a" and half of é, so just "a" is copied; a size of 6 leaves 5, two short of nothing but one
    // short of the last character.
    struct Case {
        LONG buffer;
        const char* expected;
    } cases[] = {{1, ""},          {2, "a"},         {3, "a"},
                 {4, "a\xC3\xA9"}, {6, "a\xC3\xA9"}, {7, "a\xC3\xA9\xE4\xB8\xAD"}};
    for (const Case& c : cases) {
        char buf[16];
        // The filler makes a missing terminator show: the string would run on into '#' and differ
        // from the expected one.
        std::memset(buf, '#', sizeof buf);
        LONG n = WinQueryWindowText(field, c.buffer, buf);
        EXPECT_STREQ(buf, c.expected) << "buffer " << c.buffer;
        EXPECT_EQ(n, static_cast<LONG>(std::strlen(c.expected)));
    }
    EXPECT_EQ(WinQueryWindowTextLength(field), 6);
}

TEST_F(EntryFieldTest, ChangesAreNotifiedAndClearingWorks) {
    type("ab");
    setText("");
    EXPECT_EQ(textOf(field), "");
    // One change for each of the two typed characters and one for setting the empty text.
    EXPECT_EQ(notifications(), (std::vector<USHORT>{EN_CHANGE, EN_CHANGE, EN_CHANGE}));
    seen().clear();
    setText(""); // no change, no notification
    EXPECT_TRUE(notifications().empty());
}

TEST_F(EntryFieldTest, EditingKeysOverMultiByteText) {
    // The rows are one continuous session: each key acts on the text and selection the row before
    // it left, so rows can't be reordered or removed alone.
    struct Step {
        Key key;
        t::Mods mods;
        const char* text;
        USHORT first, end;
    };
    // "héllo wörld": é and ö are two bytes each.
    const Step steps[] = {
        {Key::Home, {}, "h\xC3\xA9llo w\xC3\xB6rld", 0, 0},
        {Key::Right, {}, "h\xC3\xA9llo w\xC3\xB6rld", 1, 1},
        {Key::Right, {.shift = true}, "h\xC3\xA9llo w\xC3\xB6rld", 1, 3},
        {Key::Right, {}, "h\xC3\xA9llo w\xC3\xB6rld", 3, 3}, // collapses to the edge
        {Key::Right, {.ctrl = true}, "h\xC3\xA9llo w\xC3\xB6rld", 7, 7},
        {Key::End, {.shift = true}, "h\xC3\xA9llo w\xC3\xB6rld", 7, 13},
        {Key::Backspace, {}, "h\xC3\xA9llo ", 7, 7},
        {Key::Left, {.ctrl = true}, "h\xC3\xA9llo ", 0, 0},
        {Key::Delete, {}, "\xC3\xA9llo ", 0, 0},
        {Key::Delete, {}, "llo ", 0, 0},
        {Key::End, {}, "llo ", 4, 4},
        {Key::Backspace, {.ctrl = true}, "", 0, 0},
    };
    // By bytes, é is at 1 and 2, the space at 6, w at 7, and the text ends at 13. Ctrl+Right from
    // 3 therefore stops at 7, the start of the next word.
    setText("h\xC3\xA9llo w\xC3\xB6rld");
    for (const Step& s : steps) {
        key(s.key, s.mods);
        EXPECT_EQ(textOf(field), s.text);
        EXPECT_EQ(sel(), std::make_pair(s.first, s.end));
    }
}

TEST_F(EntryFieldTest, ClipboardKeysAndMessages) {
    send(field, EM_SETTEXTLIMIT, MPFROMSHORT(300));
    setText("copy this");
    setSel(0, 4);
    key(Key::Insert, {.ctrl = true}); // copy
    EXPECT_EQ(pm::clipboardText(), std::optional<std::string>("copy"));
    // Moving to the end drops the selection; otherwise the paste would replace "copy" with itself
    // instead of adding to the text.
    key(Key::End);
    key(Key::Insert, {.shift = true}); // paste
    EXPECT_EQ(textOf(field), "copy thiscopy");
    setSel(4, 9);
    key(Key::Delete, {.shift = true}); // cut
    EXPECT_EQ(textOf(field), "copycopy");
    EXPECT_EQ(pm::clipboardText(), std::optional<std::string>(" this"));
    key(Key::Character, {.ctrl = true}, U'a');
    EXPECT_EQ(sel(), std::make_pair(USHORT{0}, USHORT{8}));
    key(Key::Character, {.ctrl = true}, U'x');
    EXPECT_EQ(textOf(field), "");
    EXPECT_EQ(pm::clipboardText(), std::optional<std::string>("copycopy"));

    setText("one two");
    setSel(0, 3);
    EXPECT_TRUE(send(field, EM_COPY));
    // This works on the same selection as the copy before it, so EM_COPY must leave the selection
    // in place.
    EXPECT_TRUE(send(field, EM_CUT));
    EXPECT_EQ(textOf(field), " two");
    setSel(0, 1);
    EXPECT_TRUE(send(field, EM_CLEAR));
    EXPECT_EQ(textOf(field), "two");
    EXPECT_FALSE(send(field, EM_CLEAR)); // nothing selected
    // Still the text from EM_CUT: EM_CLEAR deletes the selected space without putting it on the
    // clipboard.
    EXPECT_EQ(pm::clipboardText(), std::optional<std::string>("one"));
}

TEST_F(EntryFieldTest, UnusedKeysReachTheOwnerOnPressAndRelease) {
    // The two Enter keys arrive under different codes: the main one as VK_NEWLINE, the keypad one
    // as VK_ENTER.
    struct Case {
        Key key;
        USHORT vk;
    } cases[] = {{Key::Enter, VK_NEWLINE}, {Key::KeypadEnter, VK_ENTER},
                 {Key::Up, VK_UP},         {Key::Down, VK_DOWN},
                 {Key::PageUp, VK_PAGEUP}, {Key::Escape, VK_ESC},
                 {Key::Tab, VK_TAB},       {Key::F1, VK_F1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        seen().clear();
        key(c.key);
        auto chars = seenOf(WM_CHAR);
        // One tap makes two messages, the press first and the release second; the checks below
        // index both, so a wrong count has to stop the test here.
        ASSERT_EQ(chars.size(), 2u);
        EXPECT_EQ(CHARMSG_VKEY(chars[0].mp2), c.vk);
        EXPECT_FALSE(CHARMSG_FS(chars[0].mp1) & KC_KEYUP);
        EXPECT_TRUE(CHARMSG_FS(chars[1].mp1) & KC_KEYUP);
    }
    seen().clear();
    key(Key::Left); // used: only its release goes up
    auto chars = seenOf(WM_CHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_TRUE(CHARMSG_FS(chars[0].mp1) & KC_KEYUP);
}

TEST_F(EntryFieldTest, MousePlacesSelectsAndPicksWords) {
    setText("alpha beta gamma");
    gfx::Font font = gfx::Font::defaultUi();
    // The text starts 3 pixels in: a 1-pixel border and a 2-pixel margin.
    auto xAfter = [&](const char* prefix) { return 3 + gfx::textWidth(prefix, font); };
    // One pixel short of the edge after "alpha be" is nearest to that edge, so the caret goes to
    // offset 8.
    t::click(field, xAfter("alpha be") - 1, 12);
    t::pump();
    EXPECT_EQ(sel(), std::make_pair(USHORT{8}, USHORT{8}));
    t::drag(field, xAfter("al") + 1, 12, 290, 12);
    t::pump();
    EXPECT_EQ(sel(), std::make_pair(USHORT{2}, USHORT{16}));
    t::doubleClick(field, xAfter("alpha b") + 1, 12);
    t::pump();
    EXPECT_EQ(sel(), std::make_pair(USHORT{6}, USHORT{10}));
    t::tripleClick(field, xAfter("alpha b") + 1, 12);
    t::pump();
    EXPECT_EQ(sel(), std::make_pair(USHORT{0}, USHORT{16})); // the whole line
    // A double-click following a triple one must start a new count and pick the word "beta", 6 to
    // 10, again.
    t::doubleClick(field, xAfter("alpha b") + 1, 12);
    t::pump();
    EXPECT_EQ(sel(), std::make_pair(USHORT{6}, USHORT{10}));
    // The fixed end is 6, where the word picked before began. Extending to offset 1 gives 1 to 6
    // and lets go of "beta" itself.
    WinSendMsg(field, WM_BUTTON1DOWN, MPFROM2SHORT(static_cast<USHORT>(xAfter("a")), 12),
               MPFROM2SHORT(HT_NORMAL, KC_SHIFT)); // Shift+click extends
    WinSendMsg(field, WM_BUTTON1UP, MPFROM2SHORT(0, 12), nullptr);
    EXPECT_EQ(sel(), std::make_pair(USHORT{1}, USHORT{6}));
}

// A font given to a field too low for it shows at the largest size of its
// face that fits the field, whole: in the program's 15-pixel field a pane's
// font of 20 points is drawn as large as fits, and as wide as that size is.
TEST_F(EntryFieldTest, AFontTooTallForTheFieldStepsDownUntilItFits) {
    // The limit of 13 is the 15-pixel field less a border pixel above and below.
    int fits = 20;
    while (fits > 6 && gfx::Font::fromName(std::to_string(fits) + ".System VIO").height() > 13)
        --fits;
    // If 20 points already fitted, the comparison below would set a size against itself and prove
    // nothing.
    ASSERT_LT(fits, 20);
    // How far a long typed line scrolls the field shows how wide its letters are.
    auto scrolledBy = [&](const std::string& font, LONG cy) {
        HWND f = entryField(kEntryStyle, 10, 40, 300, cy);
        send(f, EM_SETTEXTLIMIT, MPFROMSHORT(300));
        // The length passed counts the terminating NUL.
        WinSetPresParam(f, PP_FONTNAMESIZE, static_cast<ULONG>(font.size() + 1),
                        const_cast<char*>(font.c_str()));
        WinSetFocus(HWND_DESKTOP, f);
        type(std::string(120, 'w'));
        LONG first = send(f, EM_QUERYFIRSTCHAR);
        WinDestroyWindow(f);
        return first;
    };
    const LONG asLarge = scrolledBy("20.System VIO", 15);
    EXPECT_EQ(asLarge, scrolledBy(std::to_string(fits) + ".System VIO", 15));
    // In the 40-pixel field the full size is used; its wider letters push more of the 120 out of
    // view, so the first visible offset is larger.
    EXPECT_GT(scrolledBy("20.System VIO", 40), asLarge); // room for it: used as it is
}

TEST_F(EntryFieldTest, ScrollsToKeepTheCaretInView) {
    // The default limit of 32 bytes would refuse most of the 120 letters.
    send(field, EM_SETTEXTLIMIT, MPFROMSHORT(300));
    type(std::string(120, 'w'));
    EXPECT_GT(send(field, EM_QUERYFIRSTCHAR), 0);
    key(Key::Home);
    EXPECT_EQ(send(field, EM_QUERYFIRSTCHAR), 0);
}

TEST_F(EntryFieldTest, AnInputMethodsCompositionShowsAtTheCaretUntilCommitted) {
    // A narrow field: a long composition scrolls it, which shows that the
    // composition takes room at the caret without being part of the text.
    HWND narrow = entryField(kEntryStyle, 10, 40, 120, 24);
    send(narrow, EM_SETTEXTLIMIT, MPFROMSHORT(300));
    WinSetWindowText(narrow, "abc");
    WinSetFocus(HWND_DESKTOP, narrow);
    t::pump();
    const std::string composing(40, 'w');
    auto firstChar = [&] { return send(narrow, EM_QUERYFIRSTCHAR); };
    // The later checks read scrolling as a sign of the composition, so the bare "abc" must start
    // unscrolled.
    ASSERT_EQ(firstChar(), 0);

    t::compose(composing, composing.size()); // the caret after it: scrolled
    t::pump();
    EXPECT_EQ(textOf(narrow), "abc");
    // The first visible offset counts text alone. The view begins somewhere within the 40 composed
    // letters, which have no offsets of their own, so the caret's offset 3 is reported.
    EXPECT_EQ(firstChar(), 3); // inside the composition, which stands at the caret
    t::compose(composing, 0);  // the caret at its start: back in view
    t::pump();
    EXPECT_EQ(firstChar(), 0);

    t::compose("", 0); // committed: the method drops it and types the text
    t::typeText("\xE4\xBD\xA0\xE5\xA5\xBD");
    t::pump();
    EXPECT_EQ(textOf(narrow), "abc\xE4\xBD\xA0\xE5\xA5\xBD");

    t::compose(composing, composing.size());
    t::pump();
    EXPECT_GT(firstChar(), 0);
    // The half-made composition is discarded, not committed: the view scrolls back and the text
    // stays as it was.
    WinSetFocus(HWND_DESKTOP, field); // leaving the field drops the composition
    t::pump();
    EXPECT_EQ(firstChar(), 0);
    EXPECT_EQ(textOf(narrow), "abc\xE4\xBD\xA0\xE5\xA5\xBD");

    send(narrow, EM_SETREADONLY, MPFROMSHORT(TRUE)); // nothing to compose into
    WinSetFocus(HWND_DESKTOP, narrow);
    t::compose(composing, composing.size());
    t::pump();
    EXPECT_EQ(firstChar(), 0);
}

// QWL_USER is the application's on every control, as on any window: what it
// keeps there never disturbs the control.
TEST_F(ControlsTest, QwlUserOfEveryControlIsTheApplications) {
    HWND list = WinCreateWindow(owner, WC_LISTBOX, "", WS_VISIBLE, 10, 10, 100, 100, owner,
                                HWND_TOP, 2, nullptr, nullptr);
    HWND button = WinCreateWindow(owner, WC_BUTTON, "OK", WS_VISIBLE, 120, 10, 60, 24, owner,
                                  HWND_TOP, 3, nullptr, nullptr);
    // Only the address matters, as a value to recognise when it is read back.
    int anchor = 0;
    for (HWND hwnd : {entryField(), mle(), list, button}) {
        ASSERT_NE(hwnd, NULLHANDLE);
        ASSERT_TRUE(WinSetWindowPtr(hwnd, QWL_USER, &anchor));
        EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), &anchor);
        // Setting the text after the pointer is stored shows that the control still works with the
        // application's value in QWL_USER; the list is then tried with an item as well.
        WinSetWindowText(hwnd, "kept");
        EXPECT_EQ(textOf(hwnd), "kept");
    }
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT((USHORT)LIT_END), MPFROMP("item"));
    EXPECT_EQ(send(list, LM_QUERYITEMCOUNT), 1);
    ULONG flCreate = FCF_TITLEBAR;
    HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, 0, &flCreate, nullptr, "Frame", 0, NULLHANDLE, 0, nullptr);
    ASSERT_NE(frame, NULLHANDLE);
    EXPECT_TRUE(WinSetWindowPtr(frame, QWL_USER, &anchor));
    EXPECT_EQ(WinQueryWindowPtr(frame, QWL_USER), &anchor);
    WinDestroyWindow(frame);
}

} // namespace
