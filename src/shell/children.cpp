/* The two child controls of the frame and their layout. */
#include "quorvex.h"

HWND hwndEntry;
HWND hwndOutput;

static PFNWP pfnOutputProc;

#define ENTRY_HEIGHT 15
#define ENTRY_GAP 5

/* Runs the three-step append on the pane's own thread, so that nothing can
   come between taking the length and inserting there. */
static void AppendText(HWND hwndPane, const char* pszText) {
    LONG lLength = LONGFROMMR(WinSendMsg(hwndPane, MLM_QUERYTEXTLENGTH, 0, 0));
    WinSendMsg(hwndPane, MLM_SETSEL, MPFROMLONG(lLength), MPFROMLONG(lLength));
    WinSendMsg(hwndPane, MLM_INSERT, MPFROMP(pszText), 0);
}

/* Output already read goes in first, so that what the interpreter printed
   before a line was typed stays above the line's echo. */
static void AppendPendingOutput(HWND hwndPane) {
    static std::string strTaken;
    TakePendingOutput(strTaken);
    if (!strTaken.empty())
        AppendText(hwndPane, strTaken.c_str());
}

void AppendToPane(HWND hwndPane, const char* pszText) {
    AppendPendingOutput(hwndPane);
    AppendText(hwndPane, pszText);
}

static MRESULT EXPENTRY OutputPaneProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_APPENDOUTPUT) {
        AppendPendingOutput(hwnd);
        return 0;
    }
    return pfnOutputProc(hwnd, msg, mp1, mp2);
}

BOOL CreateChildren(HWND hwnd) {
    hwndEntry = WinCreateWindow(hwnd, WC_ENTRYFIELD, "",
                                WS_VISIBLE | WS_PARENTCLIP | ES_MARGIN | ES_AUTOSCROLL, 0, 0, 10,
                                10, hwnd, HWND_TOP, 1, NULL, NULL);
    hwndOutput = WinCreateWindow(hwnd, WC_MLE, "",
                                 WS_VISIBLE | WS_PARENTCLIP | MLS_READONLY | MLS_HSCROLL |
                                     MLS_VSCROLL | MLS_BORDER,
                                 0, 0, 10, 10, hwnd, HWND_TOP, 1, NULL, NULL);
    /* The pane takes the pump's output whenever it exists, with or without
       an entry field. */
    if (hwndOutput != NULLHANDLE)
        pfnOutputProc = WinSubclassWindow(hwndOutput, OutputPaneProc);
    if (hwndEntry == NULLHANDLE || hwndOutput == NULLHANDLE)
        return FALSE;
    WinSendMsg(hwndEntry, EM_SETTEXTLIMIT, MPFROMSHORT(300), 0);
    return TRUE;
}

void LayoutChildren(USHORT cx, USHORT cy) {
    LONG lWidth = cx, lHeight = cy;
    if (lWidth == 0 && lHeight == 0)
        return;
    WinSetWindowPos(hwndEntry, HWND_TOP, cxSizeBorder, cySizeBorder, lWidth - 2 * cxSizeBorder,
                    ENTRY_HEIGHT, SWP_SIZE | SWP_MOVE);
    WinSetWindowPos(hwndOutput, HWND_TOP, cxSizeBorder + 3, cySizeBorder + ENTRY_HEIGHT + ENTRY_GAP,
                    lWidth - 2 * cxSizeBorder - 6,
                    lHeight - 2 * cySizeBorder - cyTitleBar - cyMenu - ENTRY_HEIGHT - 9,
                    SWP_SIZE | SWP_MOVE);
}
