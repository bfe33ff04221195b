/* Start-up and shutdown: the life of the main thread. */
#include "console/console.h"
#include "quorvex.h"

#include <cstdio>
#include <cstdlib>

// Creates the message queue, the frame window and the interpreter, then pumps messages until
// WM_QUIT arrives. The queue comes before the window because windows need one, and teardown runs
// in the reverse order. Failure to create the frame exits with -1 and failure to start the
// interpreter with -3, both without reaching the teardown at the end.
int main(int argc, char* argv[]) {
    QMSG qmsg;
    char szTitle[64];
    ULONG flCreate = FCF_STANDARD;
    int fMinimized = HasOption(argc, argv);
    const int versionMajor = 1;
    const int versionMinor = 0;

    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);

    cxSizeBorder = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    cySizeBorder = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
    cyTitleBar = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    cyMenu = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);

    snprintf(szTitle, sizeof szTitle, "%s %d.%d", szCaption, versionMajor, versionMinor);

    hwndFrame = WinCreateStdWindow(HWND_DESKTOP, WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_PARENTCLIP,
                                   &flCreate, NULL, szTitle, 0, NULLHANDLE, ID_MAINWND, NULL);
    if (hwndFrame == NULLHANDLE) {
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Window creation error...", szCaption, 0,
                      MB_OK | MB_ICONHAND);
        exit(-1);
    }

    // The argument is evaluated before the send, so FrameWndProc is already in place when
    // WM_SHELLINIT arrives, and mp1 hands it the previous window procedure.
    WinSendMsg(hwndFrame, WM_SHELLINIT, MPFROMP((void*)WinSubclassWindow(hwndFrame, FrameWndProc)),
               0);
    ConsoleInstall(hwndFrame, hwndEntry);

    WinSetWindowPos(hwndFrame, NULLHANDLE, 0, 0, 0, 0, fMinimized ? SWP_MINIMIZE : SWP_SHOW);

    RedirectStandardHandles();

    if (!StartInterpreter(hwndFrame, hwndOutput, hpipeOutRead)) {
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Interpreter creation error...", szCaption, 0,
                      MB_OK | MB_ICONHAND);
        exit(-3);
    }

    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0))
        WinDispatchMsg(hab, &qmsg);

    WinDestroyWindow(hwndFrame);
    WinDestroyMsgQueue(hmq);
    return WinTerminate(hab);
}
