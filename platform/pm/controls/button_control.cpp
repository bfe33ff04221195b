#include "controls/button_control.h"

#include "controls/button_paint.h"
#include "controls/button_state.h"
#include "controls/control_text.h"
#include "controls/control_window.h"
#include "core/paint_scope.h"
#include "core/window_system.h"

#include <vector>

namespace pm::dialogs {

namespace {

// One button: its state and the messages it answers.
class Button {
public:
    Button(HWND hwnd, const CREATESTRUCT&) : hwnd_(hwnd) {}
    void destroy() {}
    MRESULT proc(ULONG msg, MPARAM mp1, MPARAM mp2);

    ButtonState state;

private:
    HWND hwnd_;
};

ButtonState* stateOf(HWND hwnd) {
    auto* button = static_cast<Button*>(WinQueryWindowPtr(hwnd, controls::kControlWord));
    return button ? &button->state : nullptr;
}

ULONG styleOf(HWND hwnd) {
    return WinQueryWindowULong(hwnd, QWL_STYLE);
}

// Notifications go to the owner, and to the parent when the window has no owner.
HWND notifyTarget(HWND hwnd) {
    HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    return owner != NULLHANDLE ? owner : WinQueryWindow(hwnd, QW_PARENT);
}

void setPressed(HWND hwnd, ButtonState& st, bool pressed) {
    // Mouse moves call this over and over during a drag, so an unchanged state must not cause a
    // repaint.
    if (st.pressed == pressed)
        return;
    st.pressed = pressed;
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void setCheck(HWND hwnd, ULONG check) {
    // Works on any button of a group, not just the caller's own, hence the lookup by window
    // handle.
    if (ButtonState* st = stateOf(hwnd); st && st->check != check) {
        st->check = check;
        WinInvalidateRect(hwnd, nullptr, FALSE);
    }
}

// The radio buttons of the group hwnd belongs to: from the last WS_GROUP
// sibling at or before it up to the next one.
std::vector<HWND> radioGroup(HWND hwnd) {
    std::vector<HWND> all;
    HWND parent = WinQueryWindow(hwnd, QW_PARENT);
    for (HWND c = WinQueryWindow(parent, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT))
        all.push_back(c);
    std::vector<HWND> group;
    // Each WS_GROUP sibling starts a new group, unless the one collected so far already holds
    // hwnd. With siblings A (WS_GROUP), B, C (WS_GROUP), D, asking for B stops at C with A and B;
    // asking for D drops A and B at C and ends with C and D.
    for (HWND c : all) {
        if (styleOf(c) & WS_GROUP) {
            bool done = false;
            for (HWND g : group)
                done = done || g == hwnd;
            if (done)
                break;
            group.clear();
        }
        group.push_back(c);
    }
    // A group may hold other controls too, so each member is asked for its dialog code and only
    // radio buttons stay.
    std::vector<HWND> radios;
    for (HWND c : group)
        if (LONGFROMMR(WinSendMsg(c, WM_QUERYDLGCODE, nullptr, nullptr)) & DLGC_RADIOBUTTON)
            radios.push_back(c);
    return radios;
}

// Acts as the button was pushed. Nothing of the button is touched after the
// owner has been told, as the owner may destroy it.
void click(HWND hwnd) {
    // Style, id and target are read up front, so that the final send needs nothing more from the
    // window.
    ULONG style = styleOf(hwnd);
    ULONG kind = buttonKind(style);
    USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    HWND target = notifyTarget(hwnd);
    // The marks change before the owner is told, so an owner that queries the check in its handler
    // gets the new value. Only the auto kinds change here; a three-state box goes 0, 1, 2 and back
    // to 0.
    if (ButtonState* st = stateOf(hwnd)) {
        if (kind == BS_AUTOCHECKBOX)
            setCheck(hwnd, st->check ? 0 : 1);
        else if (kind == BS_AUTO3STATE)
            setCheck(hwnd, (st->check + 1) % 3);
        else if (kind == BS_AUTORADIOBUTTON)
            for (HWND r : radioGroup(hwnd))
                setCheck(r, r == hwnd ? 1 : 0);
    }
    if (isCheckKind(kind) || isRadioKind(kind)) {
        WinSendMsg(target, WM_CONTROL, MPFROM2SHORT(id, BN_CLICKED), MPFROMHWND(hwnd));
        return;
    }
    // BS_HELP wins over BS_SYSCOMMAND if both are set.
    ULONG msg = (style & BS_HELP) ? WM_HELP : (style & BS_SYSCOMMAND) ? WM_SYSCOMMAND : WM_COMMAND;
    WinSendMsg(target, msg, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

// radioGroup relies on the DLGC_RADIOBUTTON bit of this answer to find the members of a group.
MRESULT dlgCode(ULONG style) {
    ULONG kind = buttonKind(style);
    if (isCheckKind(kind))
        return MRFROMLONG(DLGC_BUTTON | DLGC_CHECKBOX);
    if (isRadioKind(kind))
        return MRFROMLONG(DLGC_BUTTON | DLGC_RADIOBUTTON);
    if (kind == BS_USERBUTTON)
        return MRFROMLONG(DLGC_BUTTON);
    return MRFROMLONG(DLGC_BUTTON | DLGC_PUSHBUTTON | ((style & BS_DEFAULT) ? DLGC_DEFAULT : 0));
}

bool insideButton(HWND hwnd, MPARAM mp1) {
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    // Positions are signed: with the mouse captured, the pointer can be left of or below the
    // window, and 0xFFFF then means -1. The right and top edges count as outside.
    auto x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
}

MRESULT mouse(HWND hwnd, ButtonState& st, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_BUTTON1DOWN:
        if (!(styleOf(hwnd) & BS_NOPOINTERFOCUS))
            WinSetFocus(HWND_DESKTOP, hwnd);
        // The capture brings the release here even when it happens outside the window.
        WinSetCapture(HWND_DESKTOP, hwnd);
        st.tracking = true;
        setPressed(hwnd, st, true);
        return MRFROMSHORT(TRUE);
    case WM_MOUSEMOVE:
        // Dragging out lifts the button and dragging back in presses it again; tracking stays set
        // all the while.
        if (st.tracking)
            setPressed(hwnd, st, insideButton(hwnd, mp1));
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1UP: {
        if (!st.tracking)
            return MRFROMSHORT(TRUE);
        // Tracking, capture and pressed look are all reset before click(), since the owner may
        // destroy the button there and st would be gone.
        st.tracking = false;
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        bool inside = insideButton(hwnd, mp1);
        setPressed(hwnd, st, false);
        if (inside)
            click(hwnd);
        return MRFROMSHORT(TRUE);
    }
    default: // the double-click: its press already started the push
        return MRFROMSHORT(TRUE);
    }
}

MRESULT key(HWND hwnd, ButtonState& st, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    bool space = (fs & KC_VIRTUALKEY) && CHARMSG_VKEY(mp2) == VK_SPACE;
    bool plain = !(fs & (KC_ALT | KC_CTRL));
    if (space && plain) {
        if (!(fs & KC_KEYUP)) {
            // Auto-repeat sends further key-downs with KC_PREVDOWN set; they are swallowed without
            // restarting the push.
            if (!(fs & KC_PREVDOWN)) {
                st.spaceDown = true;
                setPressed(hwnd, st, true);
            }
        } else if (st.spaceDown) {
            // As with the mouse, the state is cleared before click() and not touched after it.
            st.spaceDown = false;
            setPressed(hwnd, st, false);
            click(hwnd);
        }
        return MRFROMSHORT(TRUE);
    }
    // The text that Space types as well belongs to the same push.
    if ((fs & KC_CHAR) && !(fs & KC_VIRTUALKEY) && CHARMSG_CODEPOINT(mp1, mp2) == ' ')
        return MRFROMSHORT(TRUE);
    return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

MRESULT Button::proc(ULONG msg, MPARAM mp1, MPARAM mp2) {
    HWND hwnd = hwnd_;
    ButtonState* st = &state;
    switch (msg) {
    case WM_PAINT: {
        PaintScope paint(hwnd);
        if (gfx::Painter* p = paint.painter())
            paintButton(hwnd, *st, *p, paint.window());
        return nullptr;
    }
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
    case WM_BUTTON1DBLCLK:
    case WM_MOUSEMOVE:
        return mouse(hwnd, *st, msg, mp1, mp2);
    case WM_CHAR:
        return key(hwnd, *st, mp1, mp2);
    case WM_SETFOCUS:
        // A zero in mp2 means the focus is being lost. The key-up would then go to another window,
        // so a push begun with Space is dropped without a click.
        if (!SHORT1FROMMP(mp2) && st->spaceDown) {
            st->spaceDown = false;
            setPressed(hwnd, *st, false);
        }
        // Needed on gain and loss alike, as the focus rectangle is drawn only while the button has
        // the focus.
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_ENABLE:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case BM_CLICK:
        click(hwnd);
        return MRFROMSHORT(TRUE);
    case BM_QUERYHILITE:
        return MRFROMSHORT(st->pressed);
    case BM_SETHILITE: {
        bool old = st->pressed;
        setPressed(hwnd, *st, SHORT1FROMMP(mp1) != 0);
        return MRFROMSHORT(old);
    }
    case BM_QUERYCHECK:
        return MRFROMSHORT(st->check);
    case BM_SETCHECK: {
        ULONG old = st->check;
        setCheck(hwnd, SHORT1FROMMP(mp1));
        return MRFROMSHORT(old);
    }
    // The answer is the zero-based place among the group's radio buttons: 2 if the third one is
    // checked.
    case BM_QUERYCHECKINDEX: {
        SHORT index = 0;
        for (HWND r : radioGroup(hwnd)) {
            if (WinSendMsg(r, BM_QUERYCHECK, nullptr, nullptr))
                return MRFROMSHORT(index);
            ++index;
        }
        return MRFROMSHORT(0xFFFF); // none checked
    }
    case BM_SETDEFAULT: {
        ULONG style = styleOf(hwnd);
        // The default mark lives in the window style, not in ButtonState, so dlgCode and the
        // painting both pick it up from there.
        ULONG wanted = SHORT1FROMMP(mp1) ? (style | BS_DEFAULT) : (style & ~BS_DEFAULT);
        WinSetWindowULong(hwnd, QWL_STYLE, wanted);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMSHORT(TRUE);
    }
    case WM_QUERYDLGCODE:
        return dlgCode(styleOf(hwnd));
    case WM_MATCHMNEMONIC:
        return MRFROMSHORT(mnemonicMatches(windowText(hwnd), LONGFROMMP(mp1)));
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace

void registerButtonClass() {
    WinRegisterClass(NULLHANDLE, WC_BUTTON, controls::controlProc<Button>,
                     CS_PARENTCLIP | CS_SIZEREDRAW, controls::kControlWindowData);
}

} // namespace pm::dialogs
