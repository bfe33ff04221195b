/* The console's hold on the shell window: the session record, a subclass of
   the entry field for Up, Down, Tab, paste and interrupt, one of the pane for
   interrupt (and the pane's flow beneath it), one of the frame to see what
   Enter submits and to take the launcher's messages, and the list of
   candidates. */
#include "console.h"

#include <cstring>

PCONSOLE ConsoleOf(HWND hwnd) {
    return (PCONSOLE)WinQueryWindowPtr(hwnd, QWL_USER);
}

void ConsoleSubmitLines(PCONSOLE pcs, const std::vector<std::string>& vstrLines, BOOL fSent) {
    if (!fSent) {
        /* One echo and one write for all of them: the same bytes, in the
           same order, as entering the lines one by one. */
        std::string strSend;
        for (const std::string& strLine : vstrLines)
            strSend += strLine + "\r\n";
        ColourEchoBegin(pcs);
        AppendToPane(pcs->hwndPane, strSend.c_str());
        ColourEchoEnd(pcs);
        QueueCommand(hpipeCmdWrite, strSend.data(), (ULONG)strSend.size());
    }
    ContinuationLinesSent(pcs, vstrLines);
}

void ConsoleHistoryStep(PCONSOLE pcs, const std::string& strShown, BOOL fBack) {
    std::string strOut;
    if (!HistoryWalk(&pcs->hist, strShown, fBack, RECALL_MAX, strOut))
        return;
    if (strOut.find('\n') != std::string::npos) {
        BlockEditorOpen(pcs, strOut);
        return;
    }
    BlockEditorClose(pcs);
    WinSetWindowText(pcs->hwndEntry, strOut.c_str());
}

std::string ConsoleFieldText(HWND hwnd) {
    LONG cb = WinQueryWindowTextLength(hwnd);
    std::string str((size_t)cb + 1, '\0');
    WinQueryWindowText(hwnd, cb + 1, &str[0]);
    str.resize(strlen(str.c_str()));
    return str;
}

void ConsoleLinkMessage(PCONSOLE pcs, const std::string& strLine, uint64_t cbOutputBefore) {
    /* Answers to completion requests begin with the request's number. */
    if (!strLine.empty() && strLine[0] >= '0' && strLine[0] <= '9') {
        ConsoleCompletionAnswer(pcs, strLine);
        return;
    }
    size_t iSpace = strLine.find(' ');
    std::string strWord = strLine.substr(0, iSpace);
    if (strWord == "pending" || strWord == "abandoned") {
        /* A long text comes in parts before it, which the colouring
           gathers for every message. */
        std::string strText = iSpace == std::string::npos ? "" : strLine.substr(iSpace + 1);
        strText = pcs->colour.strParts + strText;
        pcs->colour.strParts.clear();
        ContinuationMessage(pcs, strWord, strText);
        return;
    }
    ColourLinkMessage(pcs, strLine, cbOutputBefore);
}

static BOOL IsPasteKey(USHORT fs, MPARAM mp2) {
    if (fs & (KC_KEYUP | KC_ALT))
        return FALSE;
    if ((fs & KC_CHAR) && (fs & KC_CTRL) && (CHARMSG_CHR(mp2) | 0x20) == 'v')
        return TRUE;
    return (fs & KC_VIRTUALKEY) && CHARMSG_VKEY(mp2) == VK_INSERT && (fs & KC_SHIFT) &&
           !(fs & KC_CTRL);
}

static MRESULT EXPENTRY EntryConsoleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PCONSOLE pcs = ConsoleOf(hwnd);
    if (msg == EM_PASTE && ConsolePasteLines(pcs, CF_TEXT))
        return MRFROMSHORT(TRUE);
    /* A middle click pastes the text selected last as Ctrl+V pastes the
       clipboard: lines one by one; a part of a line the field takes itself. */
    if (msg == WM_BUTTON3DOWN && ConsolePasteLines(pcs, CF_PRIMARYTEXT)) {
        WinSetFocus(HWND_DESKTOP, hwnd);
        return MRFROMSHORT(TRUE);
    }
    if (msg == WM_TIMER && ConsoleCompletionTimer(pcs, SHORT1FROMMP(mp1)))
        return 0;
    if (msg == WM_FILECANDIDATES) {
        PFILERESULT pfr = (PFILERESULT)PVOIDFROMMP(mp2);
        ConsoleCompletionFiles(pcs, LONGFROMMP(mp1), pfr->strWord, pfr->cand);
        delete pfr;
        return 0;
    }
    if (msg == WM_CONTROL && (CandidateListControl(pcs, mp1) || FindBarControl(pcs, mp1)))
        return 0;
    if (msg == WM_CHAR &&
        (CandidateListSwallowsKey(pcs, mp1, mp2) || BlockEditorSwallowsKey(pcs, mp1, mp2)))
        return MRFROMSHORT(TRUE);
    /* The wheel over any part of the window scrolls the pane (with Ctrl:
       sizes its text). */
    if (msg == WM_VSCROLL && pcs->hwndPane != NULLHANDLE)
        return WinSendMsg(pcs->hwndPane, msg, mp1, mp2);
    if (msg == WM_CHAR) {
        USHORT fs = CHARMSG_FS(mp1);
        USHORT vk = CHARMSG_VKEY(mp2);
        if (PaneFlowEntryKey(pcs, mp1, mp2))
            return MRFROMSHORT(TRUE);
        if (ConsoleIsInterruptKey(hwnd, mp1, mp2)) {
            ConsoleInterrupt(pcs);
            return MRFROMSHORT(TRUE);
        }
        if (ConsoleIsCompleteKey(mp1, mp2)) {
            ConsoleComplete(pcs);
            return MRFROMSHORT(TRUE);
        }
        if (IsPasteKey(fs, mp2) && ConsolePasteLines(pcs, CF_TEXT))
            return MRFROMSHORT(TRUE);
        if ((fs & KC_VIRTUALKEY) && !(fs & (KC_KEYUP | KC_SHIFT | KC_CTRL | KC_ALT)) &&
            (vk == VK_UP || vk == VK_DOWN)) {
            ConsoleHistoryStep(pcs, ConsoleFieldText(hwnd), vk == VK_UP);
            return MRFROMSHORT(TRUE);
        }
        /* Ctrl+E: the field's text goes to the block editor, to be made a
           command of several lines before any of it is sent (Enter with
           any key held sends the line, as it always has). */
        if ((fs & KC_CHAR) && (fs & KC_CTRL) && !(fs & (KC_KEYUP | KC_ALT | KC_SHIFT)) &&
            (CHARMSG_CHR(mp2) | 0x20) == 'e') {
            BlockEditorOpen(pcs, ConsoleFieldText(hwnd));
            return MRFROMSHORT(TRUE);
        }
    }
    return pcs->pfnEntryNext(hwnd, msg, mp1, mp2);
}

static MRESULT EXPENTRY PaneConsoleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PCONSOLE pcs = ConsoleOf(hwnd);
    switch (msg) {
    case WM_CHAR:
        if (ConsoleIsInterruptKey(hwnd, mp1, mp2)) {
            ConsoleInterrupt(pcs);
            return MRFROMSHORT(TRUE);
        }
        break;
    case WM_VSCROLL:
        if (ZoomWheel(pcs, mp1, mp2))
            return 0;
        break;
    case WM_BUTTON2DOWN:
        /* The context menu, where the pointer is; the selection stays. */
        PaneMenuShow(pcs, FALSE, (SHORT)SHORT1FROMMP(mp1), (SHORT)SHORT2FROMMP(mp1));
        return MRFROMSHORT(TRUE);
    case WM_INITMENU:
        if (PaneMenuInit(pcs, mp2))
            return 0;
        break;
    case WM_COMMAND:
        if (PaneMenuCommand(pcs, SHORT1FROMMP(mp1)))
            return 0;
        break;
    }
    return pcs->pfnPaneNext(hwnd, msg, mp1, mp2);
}

/* Enter's release submits the field (with the entry field or the pane
   focused); the line it submits goes into the history. */
static MRESULT EXPENTRY FrameConsoleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PCONSOLE pcs = ConsoleOf(hwnd);
    if (msg == WM_LINKMESSAGES) {
        std::vector<std::string> vstrLines;
        std::vector<uint64_t> vcbBefore;
        TakeLinkMessages(vstrLines, &vcbBefore);
        for (size_t i = 0; i < vstrLines.size(); i++)
            ConsoleLinkMessage(pcs, vstrLines[i], vcbBefore[i]);
        return 0;
    }
    /* The list of candidates is placed for the field as it was. */
    if (msg == WM_SIZE)
        CandidateListClose(pcs);
    if (msg == WM_WINDOWPOSCHANGED) {
        MRESULT mr = pcs->pfnFrameNext(hwnd, msg, mp1, mp2);
        BlockEditorPlace(pcs);
        ContinuationPlace(pcs);
        return mr;
    }
    if (msg == WM_VSCROLL && pcs->hwndPane != NULLHANDLE)
        return WinSendMsg(pcs->hwndPane, msg, mp1, mp2);
    if (msg != WM_CHAR)
        return pcs->pfnFrameNext(hwnd, msg, mp1, mp2);
    HWND hwndFocus = WinQueryFocus(HWND_DESKTOP);
    USHORT fs = SHORT1FROMMP(mp1);
    USHORT vk = SHORT2FROMMP(mp2);
    if (!((hwndFocus == pcs->hwndEntry || hwndFocus == pcs->hwndPane) && (fs & KC_VIRTUALKEY) &&
          (fs & KC_KEYUP) && (vk == VK_ENTER || vk == VK_NEWLINE)))
        return pcs->pfnFrameNext(hwnd, msg, mp1, mp2);
    std::string strLine = ConsoleFieldText(pcs->hwndEntry);
    ColourEchoBegin(pcs);
    MRESULT mr = pcs->pfnFrameNext(hwnd, msg, mp1, mp2);
    ColourEchoEnd(pcs);
    ConsoleSubmitLines(pcs, {strLine}, TRUE);
    return mr;
}

BOOL ConsoleInstall(HWND hwndFrameWnd, HWND hwndEntryField) {
    if (hwndFrameWnd == NULLHANDLE || hwndEntryField == NULLHANDLE)
        return FALSE;
    /* Lives as long as the process: messages for it may still be queued. */
    PCONSOLE pcs = new CONSOLE();
    pcs->hwndFrame = hwndFrameWnd;
    pcs->hwndEntry = hwndEntryField;
    pcs->hwndPane = hwndOutput;
    pcs->zoom.lPoints = ZOOM_DEFAULT;
    if (HistoryFilePath(pcs->strHistoryPath)) {
        std::vector<std::string> vstrRead;
        HISTFILE hf = HistoryFileLoad(pcs->strHistoryPath.c_str(), vstrRead);
        pcs->hist.vstrLines.assign(vstrRead.begin(), vstrRead.end());
        pcs->fHistoryWritable = hf != HF_UNUSABLE;
    }
    /* Before the interpreter starts, which looks for it once. */
    if (OpenInterpreterLink())
        StartLinkReader(hwndFrameWnd);
    WinSetWindowPtr(hwndFrameWnd, QWL_USER, pcs);
    WinSetWindowPtr(hwndEntryField, QWL_USER, pcs);
    pcs->pfnEntryNext = WinSubclassWindow(hwndEntryField, EntryConsoleProc);
    /* Before the pane's text size is set, which it takes too. */
    BlockEditorCreate(pcs);
    if (pcs->hwndPane != NULLHANDLE) {
        WinSetWindowPtr(pcs->hwndPane, QWL_USER, pcs);
        PaneFlowInstall(pcs);
        ZoomInstall(pcs);
        ColourInstall(pcs);
        pcs->pfnPaneNext = WinSubclassWindow(pcs->hwndPane, PaneConsoleProc);
    }
    pcs->pfnFrameNext = WinSubclassWindow(hwndFrameWnd, FrameConsoleProc);
    CandidateListCreate(pcs);
    ContinuationCreate(pcs);
    if (pcs->hwndPane != NULLHANDLE) {
        FindBarCreate(pcs);
        PaneMenuCreate(pcs);
    }
    return TRUE;
}
