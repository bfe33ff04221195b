/*
 * Gives meaning to keys that reach the dialog. processDialogKey tries a virtual key as navigation,
 * Enter or Esc first, and then a character as a mnemonic. The search for a target is left to the
 * navigation functions; the code here moves the focus and sends the clicks or commands that
 * follow.
 */
#include "dialogs/manager/dialog_keys.h"

#include "dialogs/manager/dialog_navigation.h"
#include "dialogs/manager/window_tree.h"

namespace pm::dialogs {

namespace {

// Arrow keys pass selectRadio so that reaching a radio button also picks it; Tab only moves the
// focus.
void moveFocus(HWND to, bool selectRadio) {
    if (to == NULLHANDLE)
        return;
    WinSetFocus(HWND_DESKTOP, to);
    if (selectRadio && (dialogCode(to) & DLGC_RADIOBUTTON))
        WinSendMsg(to, BM_CLICK, MPFROMSHORT(FALSE), nullptr);
}

// A focused push button is preferred to the default one, so Enter presses the button the user is
// on.
bool pushDefault(HWND dlg, HWND focus) {
    HWND button =
        focus != NULLHANDLE && (dialogCode(focus) & DLGC_PUSHBUTTON) ? focus : defaultButton(dlg);
    if (button == NULLHANDLE)
        return false;
    WinSendMsg(button, BM_CLICK, MPFROMSHORT(FALSE), nullptr);
    return true;
}

bool mnemonic(HWND dlg, HWND focus, ULONG ch) {
    HWND target = mnemonicTarget(dlg, focus, ch);
    if (target == NULLHANDLE)
        return false;
    WinSetFocus(HWND_DESKTOP, target);
    // A button is clicked as well as focused; other controls just get the focus.
    if (dialogCode(target) & DLGC_BUTTON)
        WinSendMsg(target, BM_CLICK, MPFROMSHORT(FALSE), nullptr);
    return true;
}

bool virtualKey(HWND dlg, HWND focus, USHORT vk, USHORT fs) {
    bool shift = (fs & KC_SHIFT) != 0;
    switch (vk) {
    case VK_TAB:
    case VK_BACKTAB:
        moveFocus(nextTabStop(dlg, focus, vk == VK_BACKTAB || shift), false);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        // Without a focused control there is no group to move in, so the arrow stays unused.
        if (focus == NULLHANDLE)
            return false;
        moveFocus(nextInGroup(dlg, focus, vk == VK_LEFT || vk == VK_UP), true);
        return true;
    case VK_NEWLINE:
    case VK_ENTER:
        return pushDefault(dlg, focus);
    case VK_ESC:
        // Sent as a command, not a dismissal, so the dialog's procedure decides what cancelling
        // does.
        WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return true;
    default:
        return false;
    }
}

} // namespace

bool processDialogKey(HWND dlg, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    if (fs & KC_KEYUP)
        return false;
    HWND focus = focusIn(dlg);
    // The dialog itself is not one of its controls; treating this as no focus makes Tab start at
    // the first or last tab stop.
    if (focus == dlg)
        focus = NULLHANDLE;
    if ((fs & KC_VIRTUALKEY) && virtualKey(dlg, focus, CHARMSG_VKEY(mp2), fs))
        return true;
    if (!(fs & KC_CHAR) || (fs & KC_CTRL))
        return false;
    // Letters belong to a control that takes text unless Alt is held.
    bool takesText = focus != NULLHANDLE && (dialogCode(focus) & (DLGC_ENTRYFIELD | DLGC_MLE));
    if (takesText && !(fs & KC_ALT))
        return false;
    return mnemonic(dlg, focus, CHARMSG_CODEPOINT(mp1, mp2));
}

} // namespace pm::dialogs
