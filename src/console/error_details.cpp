/* The box that shows a failed command's errorInfo, as the interpreter had
   it when the command failed: a window of its own over the frame, with the
   text in a read-only multi-line edit from which it can be selected and
   copied. Escape or its Close button closes it and gives the pane back the
   focus; the pane is never touched. */
#include "console.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#define DETAILS_TITLE "Quorvex/2: errorInfo"
#define DETAILS_LINES_MAX 24
#define DETAILS_LINE_HEIGHT 17
#define DETAILS_MARGIN 60

/* The box's window and its text both lead back to the session. */
static PCONSOLE DetailsOwner(HWND hwnd) {
    HWND hwndFrame = WinQueryWindow(hwnd, QW_OWNER);
    return hwndFrame != NULLHANDLE ? ConsoleOf(hwndFrame) : NULL;
}

void ErrorDetailsClose(PCONSOLE pcs) {
    HWND hwnd = pcs->colour.hwndDetails;
    if (hwnd == NULLHANDLE)
        return;
    pcs->colour.hwndDetails = NULLHANDLE;
    WinDestroyWindow(hwnd);
    if (pcs->hwndPane != NULLHANDLE)
        WinSetFocus(HWND_DESKTOP, pcs->hwndPane);
}

static MRESULT EXPENTRY DetailsFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PCONSOLE pcs = DetailsOwner(hwnd);
    if (pcs == NULL)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    PFNWP pfnNext = pcs->colour.pfnDetailsFrame;
    /* Closed, it goes; the program does not. */
    if (msg == WM_CLOSE) {
        ErrorDetailsClose(pcs);
        return 0;
    }
    /* The keys its text does not use (Enter released, say) stay here. */
    if (msg == WM_CHAR)
        return MRFROMSHORT(TRUE);
    return pfnNext(hwnd, msg, mp1, mp2);
}

static MRESULT EXPENTRY DetailsTextProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PCONSOLE pcs = DetailsOwner(WinQueryWindow(hwnd, QW_PARENT));
    if (pcs == NULL)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    if (msg == WM_CHAR) {
        USHORT fs = CHARMSG_FS(mp1);
        if ((fs & KC_VIRTUALKEY) && !(fs & (KC_KEYUP | KC_SHIFT | KC_CTRL | KC_ALT)) &&
            CHARMSG_VKEY(mp2) == VK_ESC) {
            ErrorDetailsClose(pcs);
            return MRFROMSHORT(TRUE);
        }
    }
    return pcs->colour.pfnDetailsText(hwnd, msg, mp1, mp2);
}

void ErrorDetailsShow(PCONSOLE pcs, const std::string& strInfo) {
    ErrorDetailsClose(pcs);
    ULONG flCreate = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_NOBYTEALIGN;
    HWND hwndText = NULLHANDLE;
    HWND hwnd = WinCreateStdWindow(HWND_DESKTOP, 0, &flCreate, WC_MLE, DETAILS_TITLE,
                                   MLS_READONLY | MLS_HSCROLL | MLS_VSCROLL | WS_VISIBLE,
                                   NULLHANDLE, 0, &hwndText);
    if (hwnd == NULLHANDLE)
        return;
    pcs->colour.hwndDetails = hwnd;
    /* Owned by the frame: above it, and how it finds the session. */
    WinSetOwner(hwnd, pcs->hwndFrame);
    pcs->colour.pfnDetailsFrame = WinSubclassWindow(hwnd, DetailsFrameProc);
    pcs->colour.pfnDetailsText = WinSubclassWindow(hwndText, DetailsTextProc);
    /* The pane's text size, and its colours in the dark. */
    char achFont[32];
    snprintf(achFont, sizeof achFont, "%ld.System VIO", (long)pcs->zoom.lPoints);
    WinSetPresParam(hwndText, PP_FONTNAMESIZE, (ULONG)strlen(achFont) + 1, achFont);
    if (pcs->colour.fDarkSet) {
        ULONG clrBack = pcs->colour.ppal->clrBackground, clrText = pcs->colour.ppal->clrText;
        WinSetPresParam(hwndText, PP_BACKGROUNDCOLOR, sizeof clrBack, &clrBack);
        WinSetPresParam(hwndText, PP_FOREGROUNDCOLOR, sizeof clrText, &clrText);
    }
    WinSendMsg(hwndText, MLM_INSERT, MPFROMP(strInfo.c_str()), 0);
    WinSendMsg(hwndText, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(0));
    WinSendMsg(hwndText, MLM_SETFIRSTCHAR, MPFROMLONG(0), 0);
    /* Over the middle of the frame, as tall as the text up to a limit. */
    SWP swp;
    WinQueryWindowPos(pcs->hwndFrame, &swp);
    LONG cLines = (LONG)std::count(strInfo.begin(), strInfo.end(), '\n') + 1;
    LONG cy = std::min<LONG>(cLines, DETAILS_LINES_MAX) * DETAILS_LINE_HEIGHT * pcs->zoom.lPoints /
                  ZOOM_DEFAULT +
              DETAILS_MARGIN;
    LONG cx = std::max<LONG>(swp.cx * 9 / 10, 200);
    cy = std::min<LONG>(cy, std::max<LONG>(swp.cy - 40, 120));
    WinSetWindowPos(hwnd, HWND_TOP, swp.x + (swp.cx - cx) / 2, swp.y + (swp.cy - cy) / 2, cx, cy,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    WinSetFocus(HWND_DESKTOP, hwndText);
}
