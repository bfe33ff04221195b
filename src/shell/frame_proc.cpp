/* The frame window procedure, installed by subclassing the standard frame. */
#include "quorvex.h"

#include <cstdio>

// Handles what the shell adds to a standard frame window: child creation and layout, the menu,
// Enter, and shutdown. A message either ends in FrameWndProc with a result or goes on through
// pfnFrameProc to the standard procedure. WM_SHELLINIT fills that pointer, so it has to arrive
// before any message that is passed on. Exit in the menu goes through WM_CLOSE, so it asks the
// same question as closing the window.
PFNWP pfnFrameProc;

ULONG ConfirmClose(HWND hwnd) {
    return WinMessageBox(HWND_DESKTOP, hwnd, "Really want to close Quorvex ?", szCaption, 0,
                         MB_YESNO | MB_ICONQUESTION);
}

MRESULT EXPENTRY AboutDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

/* Sends an editing message to whichever child control has the focus. */
static void EditCommand(ULONG msgEntry, ULONG msgOutput) {
    HWND hwndFocus = WinQueryFocus(HWND_DESKTOP);
    // The null test keeps a missing focus window from matching a child that was not created.
    if (hwndFocus == hwndEntry && hwndEntry != NULLHANDLE)
        WinSendMsg(hwndEntry, msgEntry, 0, 0);
    else if (hwndFocus == hwndOutput && hwndOutput != NULLHANDLE)
        WinSendMsg(hwndOutput, msgOutput, 0, 0);
}

static MRESULT InitMenu(HWND hwndMenu) {
    ULONG ulInfo;
    BOOL fText = WinQueryClipbrdFmtInfo(hab, CF_TEXT, &ulInfo);
    WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(IDM_PASTE, TRUE),
               MPFROM2SHORT(MIA_DISABLED, fText ? 0 : MIA_DISABLED));

    MRESULT mrSel = WinSendMsg(hwndEntry, EM_QUERYSEL, 0, 0);
    // The two offsets are equal when nothing is selected: 3 and 3 disable the items, 3 and 7
    // enable them.
    BOOL fSelection = SHORT1FROMMR(mrSel) != SHORT2FROMMR(mrSel);
    static const USHORT aidSel[] = {IDM_CUT, IDM_COPY, IDM_DELETE};
    for (USHORT id : aidSel)
        WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
                   MPFROM2SHORT(MIA_DISABLED, fSelection ? 0 : MIA_DISABLED));
    return 0;
}

static MRESULT Command(HWND hwnd, USHORT id) {
    switch (id) {
    case IDM_EXIT:
        WinSendMsg(hwnd, WM_CLOSE, 0, 0);
        break;
    case IDM_CUT:
        EditCommand(EM_CUT, MLM_CUT);
        break;
    case IDM_COPY:
        EditCommand(EM_COPY, MLM_COPY);
        break;
    case IDM_PASTE:
        // Once the console is installed, the entry field's subclass sees EM_PASTE first and
        // submits complete lines itself; text without a line end gets the ordinary paste.
        EditCommand(EM_PASTE, MLM_PASTE);
        break;
    case IDM_DELETE:
        EditCommand(EM_CLEAR, MLM_CLEAR);
        break;
    case IDM_HELP:
        WinMessageBox(HWND_DESKTOP, hwnd, "Help not yet implemented!", szCaption, 0,
                      MB_OK | MB_ICONEXCLAMATION);
        break;
    case IDM_SOURCE:
        SourceFileCommand(hwnd, hpipeCmdWrite);
        break;
    case IDM_ABOUT:
        if (WinDlgBox(HWND_DESKTOP, hwnd, AboutDlgProc, NULLHANDLE, IDD_ABOUT, NULL) == DID_ERROR) {
            puts("Errore!");
            fflush(stdout);
        }
        break;
    }
    return 0;
}

MRESULT EXPENTRY FrameWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_SHELLINIT:
        pfnFrameProc = (PFNWP)PVOIDFROMMP(mp1);
        CreateChildren(hwnd);
        return 0;

    case WM_INTERPEXITED:
        WinMessageBox(hwnd, HWND_DESKTOP, "Tcl interpreter exited", szCaption, 0,
                      MB_OK | MB_ICONASTERISK);
        WinPostMsg(hwnd, WM_QUIT, 0, 0);
        return 0;

    case WM_WINDOWPOSCHANGED: {
        PSWP pswp = (PSWP)PVOIDFROMMP(mp1);
        LayoutChildren((USHORT)pswp[0].cx, (USHORT)pswp[0].cy);
        break;
    }

    case WM_INITMENU:
        if (mp2 == 0)
            break;
        return InitMenu(HWNDFROMMP(mp2));

    case WM_CHAR: {
        HWND hwndFocus = WinQueryFocus(HWND_DESKTOP);
        USHORT fs = SHORT1FROMMP(mp1);
        USHORT vk = SHORT2FROMMP(mp2);
        // Acting on the release submits once, however long the key is held. FrameConsoleProc tests
        // the same condition to record the line, so the two must change together.
        if ((hwndFocus == hwndEntry || hwndFocus == hwndOutput) && (fs & KC_VIRTUALKEY) &&
            (fs & KC_KEYUP) && (vk == VK_ENTER || vk == VK_NEWLINE))
            SubmitLine();
        break;
    }

    case WM_COMMAND:
        return Command(hwnd, SHORT1FROMMP(mp1));

    case WM_CLOSE:
        // Returning here keeps the message from the standard procedure, so the window stays open
        // and the interpreter runs on.
        if (ConfirmClose(hwnd) != MBID_YES)
            return 0;
        StopInterpreter();
        break;

    case WM_DESTROY:
        // After a confirmed close this can be the second call, so StopInterpreter has to bear
        // being repeated.
        StopInterpreter();
        break;
    }
    return pfnFrameProc(hwnd, msg, mp1, mp2);
}
