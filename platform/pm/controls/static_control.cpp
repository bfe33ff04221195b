/*
 * Handles the messages of static windows. Creation lets an icon static grow to its icon, painting
 * is passed to paintStatic, and mnemonic queries are compared with the window text. Nothing is
 * stored between messages: style and text are read from the window again when needed.
 */
#include "controls/static_control.h"

#include "controls/control_text.h"
#include "controls/static_icon.h"
#include "controls/static_paint.h"
#include "core/paint_scope.h"
#include "core/window_system.h"

namespace pm::dialogs {

namespace {

ULONG kindOf(HWND hwnd) {
    return WinQueryWindowULong(hwnd, QWL_STYLE) & 0x3F;
}

MRESULT EXPENTRY staticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE:
        if (kindOf(hwnd) == SS_ICON)
            fitIconControl(hwnd);
        return nullptr;
    case WM_PAINT: {
        PaintScope paint(hwnd);
        if (gfx::Painter* p = paint.painter())
            paintStatic(hwnd, *p, paint.window());
        return nullptr;
    }
    case WM_QUERYDLGCODE:
        return MRFROMLONG(DLGC_STATIC);
    case WM_MATCHMNEMONIC: {
        ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
        bool text = kindOf(hwnd) == SS_TEXT || kindOf(hwnd) == SS_GROUPBOX;
        // Just text and group boxes can match, and they need DT_MNEMONIC; the "#n" text of an icon
        // is not a caption.
        if (!text || !(style & DT_MNEMONIC))
            return MRFROMSHORT(FALSE);
        return MRFROMSHORT(mnemonicMatches(windowText(hwnd), LONGFROMMP(mp1)));
    }
    case WM_ENABLE:
        // Text is drawn grey while the window is disabled, so a change of state needs a repaint.
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
        // Clicking a static activates its window but moves no focus.
        WinSetActiveWindow(HWND_DESKTOP, hwnd);
        return MRFROMSHORT(TRUE);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace

void registerStaticClass() {
    WinRegisterClass(NULLHANDLE, WC_STATIC, staticProc, CS_PARENTCLIP | CS_SIZEREDRAW, 0);
}

} // namespace pm::dialogs
