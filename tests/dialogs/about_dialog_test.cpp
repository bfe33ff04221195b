// The About dialog from the program's own resources, run by the dialog
// manager: results, modality, and what it looks like.
#include "dialog_test_support.h"

#include <cstdlib>

using namespace dlgtest;

namespace {

constexpr ULONG kAboutId = 100;
constexpr ULONG kRuleId = 102;

MRESULT EXPENTRY AboutDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

bool isRed(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) > 200 && ((rgb >> 8) & 0xFF) < 90 && (rgb & 0xFF) < 90;
}

// Whether any pixel of the control's area satisfies pred.
template <class Pred> bool anyPixel(HWND dlg, HWND control, Pred pred) {
    RECTL r = rectInParent(control);
    for (LONG y = r.yBottom; y < r.yTop; ++y)
        for (LONG x = r.xLeft; x < r.xRight; ++x)
            if (pred(pixelAt(dlg, x, y)))
                return true;
    return false;
}

class AboutDialogTest : public DialogTest {};

TEST_F(AboutDialogTest, KeysEndItWithTheirResult) {
    struct Case {
        const char* what;
        host::Key key;
        ULONG result;
    } cases[] = {
        {"Enter pushes the default button", host::Key::Enter, DID_OK},
        {"Space pushes the focused button", host::Key::Space, DID_OK},
        {"Esc cancels", host::Key::Escape, DID_CANCEL},
    };
    HWND owner = makeOwner();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WinSetFocus(HWND_DESKTOP, owner);
        // Typed before the box is up, as a quick user does: meant for the box.
        press(c.key);
        EXPECT_EQ(WinDlgBox(HWND_DESKTOP, owner, AboutDlgProc, NULLHANDLE, kAboutId, nullptr),
                  c.result);
        t::pump();
    }
}

TEST_F(AboutDialogTest, ClickingOkEndsIt) {
    HWND owner = makeOwner();
    Script script;
    script.then([] { clickMiddle(WinWindowFromID(activeWindow(), DID_OK)); });
    script.start();
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, owner, AboutDlgProc, NULLHANDLE, kAboutId, nullptr), DID_OK);
}

TEST_F(AboutDialogTest, AnUnknownDialogIsAnError) {
    HWND owner = makeOwner();
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, owner, AboutDlgProc, NULLHANDLE, 4242, nullptr), DID_ERROR);
    EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, owner, AboutDlgProc, NULLHANDLE, 4242, nullptr), NULLHANDLE);
    EXPECT_TRUE(WinIsWindowEnabled(owner));
}

TEST_F(AboutDialogTest, TheOwnerIsDisabledOnlyWhileItIsOpen) {
    HWND frame = makeOwner();
    struct Case {
        const char* what;
        HWND owner;
        BOOL frameEnabledInside;
    } cases[] = {
        {"owned by the frame", frame, FALSE},
        {"owned by the desktop", HWND_DESKTOP, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WinSetFocus(HWND_DESKTOP, frame);
        BOOL enabledInside = -1;
        Script script;
        script.then([&] {
            enabledInside = WinIsWindowEnabled(frame);
            press(host::Key::Enter);
        });
        script.start();
        EXPECT_EQ(WinDlgBox(HWND_DESKTOP, c.owner, AboutDlgProc, NULLHANDLE, kAboutId, nullptr),
                  DID_OK);
        EXPECT_EQ(enabledInside, c.frameEnabledInside);
        EXPECT_TRUE(WinIsWindowEnabled(frame));
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), frame);
        t::pump();
    }
}

TEST_F(AboutDialogTest, LooksLikeItsTemplate) {
    HWND owner = makeOwner(100, 80, 640, 480);
    HWND dlg = WinLoadDlg(HWND_DESKTOP, owner, AboutDlgProc, NULLHANDLE, kAboutId, nullptr);
    ASSERT_NE(dlg, NULLHANDLE);
    EXPECT_EQ(hostKindOf(dlg), host::WindowKind::Borderless); // no title bar at all
    EXPECT_TRUE(WinIsWindowVisible(dlg));

    // The OK button is the only control that takes the focus, and has it.
    HWND ok = WinWindowFromID(dlg, DID_OK);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), ok);
    for (HWND c = WinQueryWindow(dlg, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT))
        EXPECT_EQ((WinQueryWindowULong(c, QWL_STYLE) & WS_TABSTOP) != 0, c == ok);

    // Centred over the frame that owns it.
    SWP d, o;
    WinQueryWindowPos(dlg, &d);
    WinQueryWindowPos(owner, &o);
    EXPECT_LE(std::abs((d.x + d.cx / 2) - (o.x + o.cx / 2)), 1);
    EXPECT_LE(std::abs((d.y + d.cy / 2) - (o.y + o.cy / 2)), 1);

    WinUpdateWindow(dlg);
    EXPECT_TRUE(t::snapshot(dlg, "about_dialog.png"));

    HWND title = WinQueryWindow(dlg, QW_TOP); // the first control of the template
    RECTL tr = rectInParent(title);
    EXPECT_EQ(pixelAt(dlg, tr.xLeft + 1, (tr.yBottom + tr.yTop) / 2), 0xBE7DBEu); // mauve band
    RECTL rule = rectInParent(WinWindowFromID(dlg, kRuleId));
    EXPECT_EQ(pixelAt(dlg, (rule.xLeft + rule.xRight) / 2, rule.yBottom), 0x000000u);
    EXPECT_EQ(pixelAt(dlg, (rule.xLeft + rule.xRight) / 2, rule.yTop), 0xCCCCCCu);
    HWND warning = WinQueryWindow(title, QW_NEXT);
    EXPECT_TRUE(anyPixel(dlg, warning, isRed)); // the warranty line in red
    HWND icon = NULLHANDLE;
    for (HWND c = WinQueryWindow(dlg, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT))
        if ((WinQueryWindowULong(c, QWL_STYLE) & 0x3F) == SS_ICON)
            icon = c;
    ASSERT_NE(icon, NULLHANDLE);
    EXPECT_TRUE(anyPixel(dlg, icon, isRed)); // the red knife
    // The dialog border is raised: light at the top left, dark at the bottom right.
    EXPECT_EQ(pixelAt(dlg, d.cx / 2, d.cy - 2), 0xFFFFFFu);
    EXPECT_EQ(pixelAt(dlg, d.cx / 2, 1), 0x808080u);
    WinDestroyWindow(dlg);
}

} // namespace
