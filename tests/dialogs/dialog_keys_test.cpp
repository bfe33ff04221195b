// The dialog manager's keyboard on a dialog made from a template in memory:
// tab stops, groups, Enter, Esc and mnemonics.
#include "dialog_test_support.h"

#include "dialogs/manager/dialog_loader.h"

#include <vector>

using namespace dlgtest;
namespace res = pm::resources;

namespace {

// The enum is unscoped so that its values convert directly to the USHORT and ULONG parameters and
// fields used below.
enum : USHORT {
    kLabel = 10,
    kAlpha = 11,
    kBeta = 12,
    kGamma = 13,
    kRadio1 = 14,
    kRadio2 = 15,
    kRadio3 = 16
};

// Low words of the WM_COMMAND messages received, in order. Global, like initAnswer, because
// RecordingDlgProc is a plain function; SetUp resets both.
std::vector<ULONG> commands;
// What WM_INITDLG answers. It has to be set before load(), since the dialog procedure reads it
// while the dialog is being created.
BOOL initAnswer = FALSE;

MRESULT EXPENTRY RecordingDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        // TRUE tells the dialog manager that the procedure has placed the focus itself, so it
        // really does so before answering.
        if (initAnswer)
            WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, kBeta));
        return MRFROMSHORT(initAnswer);
    case WM_COMMAND:
        // WinDefDlgProc would dismiss the dialog on a command; keeping the message here lets one
        // dialog serve a whole table of cases.
        commands.push_back(SHORT1FROMMP(mp1)); // recorded, not dismissed
        return nullptr;
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

// Builds one visible control. The default class is the one the BS_ styles below go with; the label
// passes its own. y stays unset here because keyboardTemplate() stacks the rows.
res::WindowTemplate control(const char* text, USHORT id, std::uint32_t style,
                            std::uint32_t cls = 0xFFFF0003) {
    res::WindowTemplate w;
    w.classId = cls;
    w.text = text;
    w.id = id;
    w.x = 10;
    w.cx = 80;
    w.cy = 12;
    w.style = WS_VISIBLE | style;
    return w;
}

// Each WS_GROUP starts a group that runs to the next one: the label, Alpha with Beta, Gamma, the
// three radio buttons, OK. Arrows move inside a group, Tab between tab stops. Changing a style or
// the order here changes the expected results in the tables below.
res::DialogTemplate keyboardTemplate() {
    res::DialogTemplate t;
    t.frame.classId = 0xFFFF0001;
    t.frame.text = "Keys";
    t.frame.cx = 200;
    t.frame.cy = 160;
    t.frame.style = WS_VISIBLE | FS_DLGBORDER;
    t.frame.frameFlags = FCF_TITLEBAR;
    t.controls = {
        control("~Name:", kLabel, SS_TEXT | DT_MNEMONIC | WS_GROUP, 0xFFFF0005),
        control("~Alpha", kAlpha, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP),
        control("~Beta", kBeta, BS_PUSHBUTTON | WS_TABSTOP),
        control("~Gamma", kGamma, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP),
        control("Radio ~1", kRadio1, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        control("Radio ~2", kRadio2, BS_AUTORADIOBUTTON),
        control("Radio ~3", kRadio3, BS_AUTORADIOBUTTON | WS_DISABLED),
        control("OK", DID_OK, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP),
    };
    // Rows go down the dialog in list order: the label gets y 126, Alpha 112, and so on to OK at
    // 28. A step of 14 leaves 2 units between controls 12 high.
    std::int16_t y = 140;
    for (res::WindowTemplate& c : t.controls)
        c.y = y -= 14;
    return t;
}

class DialogKeysTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        commands.clear();
        initAnswer = FALSE;
        owner = makeOwner();
    }
    // Creates the dialog without running a modal loop, so the test keeps control and sends keys
    // itself. It returns NULLHANDLE on failure, which callers check first.
    HWND load() {
        return pm::dialogs::createDialogFromTemplate(HWND_DESKTOP, owner, RecordingDlgProc,
                                                     keyboardTemplate(), nullptr);
    }
    HWND owner = NULLHANDLE;
};

// A keystroke in one of two forms: with text set, the other three fields are ignored.
struct Key {
    host::Key key;
    t::Mods mods;
    char32_t ch;
    const char* text; // typed text instead of a key when set
};

// Pumps before returning, so the caller can check the focus and the commands at once.
void send(const Key& k) {
    if (k.text)
        type(k.text);
    else
        t::tap(k.key, k.mods, k.ch);
    t::pump();
}

const Key kTab{host::Key::Tab, {}, 0, nullptr};
const Key kBackTab{host::Key::Tab, {.shift = true}, 0, nullptr};
const Key kDown{host::Key::Down, {}, 0, nullptr};
const Key kRight{host::Key::Right, {}, 0, nullptr};
const Key kEnter{host::Key::Enter, {}, 0, nullptr};
const Key kEsc{host::Key::Escape, {}, 0, nullptr};
const Key kSpace{host::Key::Space, {}, 0, nullptr};
// Alt with a letter goes as a key event carrying the character, while the plain letters below go
// as typed text.
const Key kAltB{host::Key::Character, {.alt = true}, U'b', nullptr};
const Key kLetterB{host::Key::None, {}, 0, "b"};
const Key kLetterN{host::Key::None, {}, 0, "n"};

TEST_F(DialogKeysTest, KeysMoveTheFocus) {
    struct Case {
        const char* what;
        USHORT from;
        Key key;
        USHORT to;
    } cases[] = {
        {"Tab goes to the next tab stop", kAlpha, kTab, kBeta},
        {"Tab leaves a group", kBeta, kTab, kGamma},
        {"Tab wraps around", DID_OK, kTab, kAlpha},
        {"Shift+Tab goes back", kAlpha, kBackTab, DID_OK},
        {"an arrow stays in the group", kAlpha, kRight, kBeta},
        {"an arrow wraps in the group", kBeta, kRight, kAlpha},
        {"an arrow skips a disabled control", kRadio2, kDown, kRadio1},
    };
    HWND dlg = load();
    ASSERT_NE(dlg, NULLHANDLE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case sets its own starting focus, so none depends on where the one before ended.
        // From OK, the last control, Tab wraps to Alpha because the label is no tab stop. From
        // Radio 2, Down passes the disabled Radio 3 and wraps to Radio 1.
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, c.from));
        send(c.key);
        EXPECT_EQ(WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID), c.to);
    }
    // Moving the focus, even onto a push button, must not push it.
    EXPECT_TRUE(commands.empty());
}

TEST_F(DialogKeysTest, KeysPushButtons) {
    struct Case {
        const char* what;
        USHORT from;
        Key key;
        ULONG command;
    } cases[] = {
        {"Enter pushes the focused push button", kAlpha, kEnter, kAlpha},
        {"Enter elsewhere pushes the default button", kGamma, kEnter, DID_OK},
        {"Space pushes the focused button", kBeta, kSpace, kBeta},
        {"Esc asks to cancel", kAlpha, kEsc, DID_CANCEL},
        {"Alt and a mnemonic", kGamma, kAltB, kBeta},
        {"a mnemonic alone while a button has the focus", kAlpha, kLetterB, kBeta},
        {"a static's mnemonic is for the control after it", kGamma, kLetterN, kAlpha},
    };
    HWND dlg = load();
    ASSERT_NE(dlg, NULLHANDLE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case because the comparison below wants exactly one command: a key that
        // pushed two buttons, or one button twice, fails too.
        commands.clear();
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, c.from));
        send(c.key);
        EXPECT_EQ(commands, std::vector<ULONG>{c.command});
    }
}

TEST_F(DialogKeysTest, ArrowsAndMnemonicsSelectRadioButtonsAndCheckBoxes) {
    HWND dlg = load();
    ASSERT_NE(dlg, NULLHANDLE);
    auto checked = [&](USHORT id) {
        return SHORT1FROMMR(WinSendMsg(WinWindowFromID(dlg, id), BM_QUERYCHECK, nullptr, nullptr));
    };
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, kRadio1));
    // The arrow does more than move the focus: it checks Radio 2 and unchecks Radio 1. The
    // mnemonic then reverses that.
    send(kDown);
    EXPECT_EQ(checked(kRadio1), 0);
    EXPECT_EQ(checked(kRadio2), 1);
    send(Key{host::Key::Character, {.alt = true}, U'1', nullptr});
    EXPECT_EQ(checked(kRadio1), 1);
    EXPECT_EQ(checked(kRadio2), 0);
    // On a check box the mnemonic both toggles it and brings the focus to it, out of the radio
    // group.
    send(Key{host::Key::Character, {.alt = true}, U'g', nullptr});
    EXPECT_EQ(checked(kGamma), 1);
    EXPECT_EQ(WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID), kGamma);
}

// Beta is neither the first tab stop nor the default button, so finding the focus there shows that
// the procedure's choice was kept.
TEST_F(DialogKeysTest, TheFocusGoesToTheFirstTabStopUnlessTheProcedureSetsIt) {
    struct Case {
        BOOL answer;
        USHORT focus;
    } cases[] = {{FALSE, kAlpha}, {TRUE, kBeta}};
    for (const Case& c : cases) {
        initAnswer = c.answer;
        HWND dlg = load();
        ASSERT_NE(dlg, NULLHANDLE);
        EXPECT_EQ(WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID), c.focus);
        WinDestroyWindow(dlg);
    }
}

// Class id 0 goes with a class named by text, here one that is not registered. A single bad
// control after eight good ones must make the whole call return NULLHANDLE, not a dialog with a
// gap.
TEST_F(DialogKeysTest, AControlThatCannotBeCreatedFailsTheDialog) {
    res::DialogTemplate t = keyboardTemplate();
    t.controls.push_back(control("?", 99, 0, 0));
    t.controls.back().className = "NoSuchClass";
    EXPECT_EQ(
        pm::dialogs::createDialogFromTemplate(HWND_DESKTOP, owner, RecordingDlgProc, t, nullptr),
        NULLHANDLE);
}

} // namespace
