// One table of keys for both text controls: on one line the entry field and
// an editable multi-line edit answer every key alike, because one engine
// edits both. The keys where a one-line field differs come after.
#include "controls/clipboard_text.h"
#include "controls/utf8_caret.h"
#include "controls_fixture.h"
#include "core/window_system.h"

using namespace ctltest;
namespace t = pm::testing;
using host::Key;

namespace {

// "héllo wörld": é and ö are two bytes each, 13 bytes in all.
const std::string kText = "h\xC3\xA9llo w\xC3\xB6rld";

struct Case {
    const char* name;
    std::string text;
    LONG anchor, cursor; // the selection before the key
    Key key;
    t::Mods mods;
    char32_t ch;
    std::string after;               // the text after the key
    LONG first, end;                 // the selection after it
    const char* clipboard = nullptr; // what the clipboard then holds, if it matters
};

const Case kCases[] = {
    {"right", kText, 0, 0, Key::Right, {}, 0, kText, 1, 1},
    {"right over two bytes", kText, 1, 1, Key::Right, {}, 0, kText, 3, 3},
    {"shift+right selects", kText, 1, 1, Key::Right, {.shift = true}, 0, kText, 1, 3},
    {"right collapses at the end", kText, 1, 3, Key::Right, {}, 0, kText, 3, 3},
    {"left collapses at the start", kText, 1, 3, Key::Left, {}, 0, kText, 1, 1},
    {"ctrl+right to the next word", kText, 0, 0, Key::Right, {.ctrl = true}, 0, kText, 7, 7},
    {"ctrl+left to the word", kText, 13, 13, Key::Left, {.ctrl = true}, 0, kText, 7, 7},
    {"home", kText, 5, 5, Key::Home, {}, 0, kText, 0, 0},
    {"shift+end", kText, 5, 5, Key::End, {.shift = true}, 0, kText, 5, 13},
    {"ctrl+shift+home", kText, 5, 5, Key::Home, {.shift = true, .ctrl = true}, 0, kText, 0, 5},
    {"ctrl+a", kText, 4, 4, Key::Character, {.ctrl = true}, U'a', kText, 0, 13},
    {"backspace over two bytes", kText, 3, 3, Key::Backspace, {}, 0, "hllo w\xC3\xB6rld", 1, 1},
    {"backspace at the start", kText, 0, 0, Key::Backspace, {}, 0, kText, 0, 0},
    {"delete", kText, 1, 1, Key::Delete, {}, 0, "hllo w\xC3\xB6rld", 1, 1},
    {"delete at the end", kText, 13, 13, Key::Delete, {}, 0, kText, 13, 13},
    {"delete takes the selection", kText, 13, 7, Key::Delete, {}, 0, "h\xC3\xA9llo ", 7, 7},
    {"ctrl+backspace", kText, 13, 13, Key::Backspace, {.ctrl = true}, 0, "h\xC3\xA9llo ", 7, 7},
    {"ctrl+backspace takes the selection",
     kText,
     0,
     3,
     Key::Backspace,
     {.ctrl = true},
     0,
     "llo w\xC3\xB6rld",
     0,
     0},
    {"typing", kText, 0, 0, Key::Character, {}, U'x', "xh\xC3\xA9llo w\xC3\xB6rld", 1, 1},
    {"typing replaces the selection",
     kText,
     7,
     13,
     Key::Character,
     {},
     U'\u00DF',
     "h\xC3\xA9llo \xC3\x9F",
     9,
     9},
    {"ctrl+c copies",
     kText,
     7,
     13,
     Key::Character,
     {.ctrl = true},
     U'c',
     kText,
     7,
     13,
     "w\xC3\xB6rld"},
    {"ctrl+insert copies", kText, 0, 1, Key::Insert, {.ctrl = true}, 0, kText, 0, 1, "h"},
    {"shift+delete cuts",
     kText,
     0,
     1,
     Key::Delete,
     {.shift = true},
     0,
     "\xC3\xA9llo w\xC3\xB6rld",
     0,
     0,
     "h"},
    {"ctrl+x cuts",
     kText,
     7,
     13,
     Key::Character,
     {.ctrl = true},
     U'x',
     "h\xC3\xA9llo ",
     7,
     7,
     "w\xC3\xB6rld"},
    {"ctrl+v pastes over the selection",
     kText,
     0,
     1,
     Key::Character,
     {.ctrl = true},
     U'v',
     "clip\xC3\xA9llo w\xC3\xB6rld",
     4,
     4},
    {"shift+insert pastes", "", 0, 0, Key::Insert, {.shift = true}, 0, "clip", 4, 4},
};

// Whether the key asks for a change of the text, which read-only text refuses.
bool asksForChange(const Case& c) {
    switch (c.key) {
    case Key::Backspace:
    case Key::Delete:
        return true;
    case Key::Insert:
        return c.mods.shift;
    case Key::Character:
        return !c.mods.ctrl || c.ch == U'x' || c.ch == U'v';
    default:
        return false;
    }
}

class EditEngineTest : public ControlsTest {
protected:
    // Gives the control the case's text and selection, then the key.
    void press(HWND hwnd, ULONG setSel, const Case& c) {
        WinSetWindowText(hwnd, c.text.c_str());
        if (setSel == EM_SETSEL)
            WinSendMsg(hwnd, EM_SETSEL,
                       MPFROM2SHORT(static_cast<USHORT>(c.anchor), static_cast<USHORT>(c.cursor)),
                       nullptr);
        else
            sendL(hwnd, MLM_SETSEL, c.anchor, c.cursor);
        pm::controls::copyToClipboard("clip");
        WinSetFocus(HWND_DESKTOP, hwnd);
        t::pump();
        seen().clear();
        if (c.key == Key::Character && !c.mods.ctrl)
            t::typeText(pm::controls::utf8Of(c.ch)); // typed text comes apart from its key
        else
            t::tap(c.key, c.mods, c.ch);
        t::pump();
    }
    static std::pair<LONG, LONG> fieldSel(HWND field) {
        MRESULT r = WinSendMsg(field, EM_QUERYSEL, nullptr, nullptr);
        return {SHORT1FROMMR(r), SHORT2FROMMR(r)};
    }
    static std::pair<LONG, LONG> paneSel(HWND pane) {
        return {send(pane, MLM_QUERYSEL, MPFROMSHORT(MLFQS_MINSEL)),
                send(pane, MLM_QUERYSEL, MPFROMSHORT(MLFQS_MAXSEL))};
    }
    // Whether the key's press reached the owner, not only its release.
    static bool passedUp() {
        for (const Seen& s : seenOf(WM_CHAR))
            if (!(CHARMSG_FS(s.mp1) & KC_KEYUP))
                return true;
        return false;
    }
};

TEST_F(EditEngineTest, BothControlsAnswerEveryKeyAlikeOnOneLine) {
    HWND field = entryField();
    HWND pane = mle();
    send(field, EM_SETTEXTLIMIT, MPFROMSHORT(100));
    send(pane, MLM_SETREADONLY, MPFROMSHORT(FALSE));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::pair<LONG, LONG> expected{c.first, c.end};
        press(field, EM_SETSEL, c);
        EXPECT_EQ(textOf(field), c.after) << "entry field";
        EXPECT_EQ(fieldSel(field), expected) << "entry field";
        EXPECT_FALSE(passedUp()) << "entry field";
        if (c.clipboard) {
            EXPECT_EQ(pm::clipboardText(), std::optional<std::string>(c.clipboard));
        }
        press(pane, MLM_SETSEL, c);
        EXPECT_EQ(textOf(pane), c.after) << "multi-line edit";
        EXPECT_EQ(paneSel(pane), expected) << "multi-line edit";
        EXPECT_FALSE(passedUp()) << "multi-line edit";
        if (c.clipboard) {
            EXPECT_EQ(pm::clipboardText(), std::optional<std::string>(c.clipboard));
        }
    }
}

TEST_F(EditEngineTest, ReadOnlyTextMovesAndCopiesButTakesNoChange) {
    HWND field = entryField();
    HWND pane = mle(); // the pane's own style is read-only
    send(field, EM_SETREADONLY, MPFROMSHORT(TRUE));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        for (HWND hwnd : {field, pane}) {
            press(hwnd, hwnd == field ? EM_SETSEL : MLM_SETSEL, c);
            EXPECT_EQ(textOf(hwnd), c.text);
            // A key that asks for a change goes to the owner instead.
            EXPECT_EQ(passedUp(), asksForChange(c));
            if (c.clipboard && !asksForChange(c)) {
                EXPECT_EQ(pm::clipboardText(), std::optional<std::string>(c.clipboard));
            }
        }
    }
}

// The mouse over the text, one table for both controls: the same presses
// select the same spans, the control pressed takes the focus, and the mouse
// is let go on the release.
TEST_F(EditEngineTest, BothControlsAnswerTheMouseAlikeOnOneLine) {
    const std::string text = "alpha beta gamma";
    HWND field = entryField();
    HWND pane = mle();
    send(field, EM_SETTEXTLIMIT, MPFROMSHORT(100));
    struct Control {
        const char* name;
        HWND hwnd;
        gfx::Font font;
        int y; // the middle of the first line
    } controls[] = {
        {"entry field", field, gfx::Font::defaultUi(), 12},
        {"multi-line edit", pane, gfx::Font::monospace(), 239 - 17 / 2},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        WinSetWindowText(c.hwnd, text.c_str());
        // Both start their text 3 pixels in: a 1-pixel border, a 2-pixel margin.
        auto xAfter = [&](const char* prefix) { return 3 + gfx::textWidth(prefix, c.font); };
        auto selection = [&]() -> std::pair<LONG, LONG> {
            if (c.hwnd == field)
                return fieldSel(field);
            return paneSel(pane);
        };
        WinSetFocus(HWND_DESKTOP, c.hwnd == field ? pane : field);
        t::pump();
        t::click(c.hwnd, xAfter("alpha be") - 1, c.y);
        t::pump();
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), c.hwnd);
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
        EXPECT_EQ(selection(), std::make_pair(LONG{8}, LONG{8}));
        t::drag(c.hwnd, xAfter("al") + 1, c.y, xAfter("alpha beta g") + 1, c.y);
        t::pump();
        EXPECT_EQ(selection(), std::make_pair(LONG{2}, LONG{12}));
        t::doubleClick(c.hwnd, xAfter("alpha b") + 1, c.y);
        t::pump();
        EXPECT_EQ(selection(), std::make_pair(LONG{6}, LONG{10}));
        t::tripleClick(c.hwnd, xAfter("alpha b") + 1, c.y);
        t::pump();
        EXPECT_EQ(selection(), std::make_pair(LONG{0}, LONG{16}));
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    }
}

// What the user selects in either control, with the keys or the mouse, is the
// desktop's primary selection; what the program selects is not. A middle
// click in the entry field pastes it as Ctrl+V pastes the clipboard.
TEST_F(EditEngineTest, TheUsersSelectionIsThePrimarySelectionAndAMiddleClickPastesIt) {
    HWND field = entryField();
    HWND pane = mle();
    send(field, EM_SETTEXTLIMIT, MPFROMSHORT(100));
    WinSetWindowText(field, "alpha beta gamma");
    WinSetWindowText(pane, "one two three");
    pm::primarySetText("before");
    send(field, EM_SETSEL, MPFROM2SHORT(0, 5));
    sendL(pane, MLM_SETSEL, 0, 3);
    t::pump();
    EXPECT_EQ(pm::primaryText(), std::optional<std::string>("before"));

    WinSetFocus(HWND_DESKTOP, field);
    send(field, EM_SETSEL, MPFROM2SHORT(16, 16));
    t::tap(Key::Home, {.shift = true});
    t::pump();
    EXPECT_EQ(pm::primaryText(), std::optional<std::string>("alpha beta gamma"));
    // A move that selects nothing leaves it as it was.
    t::tap(Key::End);
    t::pump();
    EXPECT_EQ(pm::primaryText(), std::optional<std::string>("alpha beta gamma"));

    const gfx::Font mono = gfx::Font::monospace();
    const int paneY = 239 - 17 / 2;
    t::doubleClick(pane, 3 + gfx::textWidth("one t", mono), paneY);
    t::pump();
    EXPECT_EQ(pm::primaryText(), std::optional<std::string>("two"));
    t::drag(pane, 3 + gfx::textWidth("o", mono) + 1, paneY, 3 + gfx::textWidth("one tw", mono) + 1,
            paneY);
    t::pump();
    EXPECT_EQ(pm::primaryText(), std::optional<std::string>("ne tw"));

    // Pasted where the caret is, the field's selection replaced as by Ctrl+V.
    send(field, EM_SETSEL, MPFROM2SHORT(5, 5));
    pm::primarySetText(" and");
    t::mouse(field, 40, 12, host::MouseAction::Down, host::MouseButton::Middle);
    t::mouse(field, 40, 12, host::MouseAction::Up, host::MouseButton::Middle);
    t::pump();
    EXPECT_EQ(textOf(field), "alpha and beta gamma");
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), field);
}

} // namespace
