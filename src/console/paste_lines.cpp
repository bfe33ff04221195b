/* Pasting text with line ends into the entry field: each complete line is
   submitted as if typed and entered, the rest stays in the field. */
#include "console.h"

#include <algorithm>

void SplitPastedText(std::string_view text, std::vector<std::string>& vstrLines,
                     std::string& strRest) {
    std::string strLine;
    for (size_t i = 0; i < text.size(); i++) {
        char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                i++;
            vstrLines.push_back(strLine);
            strLine.clear();
        } else if (ch != '\0') {
            strLine += ch;
        }
    }
    strRest = strLine;
}

static BOOL QueryClipboardText(ULONG fmt, std::string& strText) {
    if (!WinOpenClipbrd(hab))
        return FALSE;
    ULONG ulData = WinQueryClipbrdData(hab, fmt);
    PCSZ pszText = ulData != 0 ? WinQueryClipbrdText(ulData) : NULL;
    if (pszText != NULL)
        strText = pszText;
    WinCloseClipbrd(hab);
    return pszText != NULL;
}

/* The field's text with the selection taken out: what comes before the
   caret and what comes after it. */
static void SplitField(HWND hwnd, std::string& strLeft, std::string& strRight) {
    std::string strField = ConsoleFieldText(hwnd);
    MRESULT mrSel = WinSendMsg(hwnd, EM_QUERYSEL, 0, 0);
    size_t iFirst = SHORT1FROMMR(mrSel), iLast = SHORT2FROMMR(mrSel);
    if (iFirst > iLast)
        std::swap(iFirst, iLast);
    iFirst = std::min(iFirst, strField.size());
    iLast = std::min(iLast, strField.size());
    strLeft = strField.substr(0, iFirst);
    strRight = strField.substr(iLast);
}

BOOL ConsolePasteLines(PCONSOLE pcs, ULONG fmt) {
    std::string strText;
    if (!QueryClipboardText(fmt, strText) || strText.find_first_of("\r\n") == std::string::npos)
        return FALSE;

    std::vector<std::string> vstrLines;
    std::string strRest;
    SplitPastedText(strText, vstrLines, strRest);
    /* The first line is typed into the field at the caret, so it is entered
       together with what the field held. */
    std::string strLeft, strRight;
    SplitField(pcs->hwndEntry, strLeft, strRight);
    vstrLines[0] = strLeft + vstrLines[0] + strRight;

    /* Pasted lines go whole; the field's limit is for typing. */
    ConsoleSubmitLines(pcs, vstrLines, FALSE);
    WinSetWindowText(pcs->hwndEntry, strRest.c_str());
    return TRUE;
}
