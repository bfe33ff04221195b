/* Tab in the entry field completes the word before the caret. The
   interpreter answers between commands over the launcher's link, so the
   window never waits for it: the answer comes as a message, and one that
   comes too late, for another request or in a shape it should not have is
   dropped. While the interpreter runs a command, or when nothing answers
   on the link, the window completes file names itself. A second Tab lists
   the candidates when the first could not decide. */
#include "console.h"

#include <algorithm>
#include <cstring>

#define TID_COMPLETION 0x7C01
/* An interpreter that says nothing this long is busy after all: its answer
   would come after the command, when the text may have changed, so the
   window completes file names itself. */
#define COMPLETION_WAIT_MS 500
/* The window's own look-up of file names. */
#define FILE_WAIT_MS 2000

BOOL ConsoleIsCompleteKey(MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    return (fs & KC_VIRTUALKEY) && CHARMSG_VKEY(mp2) == VK_TAB &&
           !(fs & (KC_KEYUP | KC_SHIFT | KC_CTRL | KC_ALT));
}

/* A common beginning cut back to whole escapes: "\u00" of "\u000A" and
   "\u000B", or a lone backslash, would read as other characters. */
static std::string WholeEscapes(const std::string& str) {
    size_t i = 0;
    while (i < str.size()) {
        if (str[i] != '\\') {
            i++;
            continue;
        }
        size_t cch = i + 1 < str.size() && str[i + 1] == 'u' ? 6 : 2;
        if (i + cch > str.size())
            return str.substr(0, i);
        i += cch;
    }
    return str;
}

/* Text the field can hold as typed: no control characters, which would
   end the line or hide what it runs. */
static BOOL IsFieldText(const std::string& str) {
    for (unsigned char c : str)
        if (c < 0x20 || c == 0x7F)
            return FALSE;
    return TRUE;
}

static void Apply(PCONSOLE pcs, const std::string& strWord, const CANDIDATES& cand) {
    HWND hwnd = pcs->hwndEntry;
    COMPLETION& c = pcs->cmpl;
    std::string& strBefore = c.strBefore;
    if (cand.vstr.empty() || ConsoleFieldText(hwnd) != strBefore + c.strAfter)
        return;
    /* The user moved the caret or selected since Tab (Ctrl+A to clear the
       field, say): the answer is for a field that is no longer there. */
    MRESULT mrSel = WinSendMsg(hwnd, EM_QUERYSEL, 0, 0);
    if (SHORT1FROMMR(mrSel) != strBefore.size() || SHORT2FROMMR(mrSel) != strBefore.size())
        return;
    if (strBefore.size() < strWord.size() ||
        strBefore.compare(strBefore.size() - strWord.size(), strWord.size(), strWord) != 0)
        return;
    std::string strNew = cand.cTotal == 1 ? cand.vstr[0] : WholeEscapes(cand.strCommon);
    /* Several candidates that share no more than the word leave it as it is. */
    if (cand.cTotal > 1 &&
        (strNew.size() < strWord.size() || strNew.compare(0, strWord.size(), strWord) != 0))
        strNew = strWord;
    std::string strHead = strBefore.substr(0, strBefore.size() - strWord.size()) + strNew;
    std::string strText = strHead + c.strAfter;
    if (strText.size() > RECALL_MAX)
        return;
    if (strNew != strWord) {
        WinSetWindowText(hwnd, strText.c_str());
        WinSendMsg(hwnd, EM_SETSEL, MPFROM2SHORT((USHORT)strHead.size(), (USHORT)strHead.size()),
                   0);
        strBefore = strHead;
    }
    c.fListable = cand.cTotal > 1;
    if (c.fListable) {
        c.strListWord = strNew;
        c.candListable = cand;
    }
}

void ConsoleCompletionPick(PCONSOLE pcs, const std::string& strCandidate) {
    COMPLETION& c = pcs->cmpl;
    const std::vector<std::string>& vstr = c.candListable.vstr;
    /* Only a candidate: the list's last line may say that it was cut. */
    if (c.fListable && std::binary_search(vstr.begin(), vstr.end(), strCandidate)) {
        CANDIDATES cand;
        cand.vstr = {strCandidate};
        cand.cTotal = 1;
        Apply(pcs, c.strListWord, cand);
    }
    c.fListable = FALSE;
}

static void StopWaiting(PCONSOLE pcs) {
    pcs->cmpl.fAwaiting = FALSE;
    pcs->cmpl.fAwaitingFile = FALSE;
    WinStopTimer(NULLHANDLE, pcs->hwndEntry, TID_COMPLETION);
}

/* The interpreter cannot answer: the window looks for file names. */
static void CompleteFilesHere(PCONSOLE pcs) {
    COMPLETION& c = pcs->cmpl;
    c.fAwaiting = FALSE;
    c.fAwaitingFile = FileCompletionStart(pcs->hwndEntry, c.ulLastRequest, c.strBefore);
    if (c.fAwaitingFile)
        WinStartTimer(NULLHANDLE, pcs->hwndEntry, TID_COMPLETION, FILE_WAIT_MS);
    else
        StopWaiting(pcs);
}

/* One answer line: the request's number, the word and the candidates. */
void ConsoleCompletionAnswer(PCONSOLE pcs, const std::string& strLine) {
    COMPLETION& c = pcs->cmpl;
    std::vector<std::string> vstrFields;
    size_t i = 0;
    while (i <= strLine.size()) {
        size_t j = strLine.find(' ', i);
        if (j == std::string::npos)
            j = strLine.size();
        vstrFields.push_back(strLine.substr(i, j - i));
        i = j + 1;
    }
    if (vstrFields.size() < 2 || vstrFields[0] != std::to_string(c.ulLastRequest) || !c.fAwaiting)
        return;
    if (vstrFields.size() == 2 && vstrFields[1] == "busy") {
        CompleteFilesHere(pcs);
        return;
    }
    /* The word, how many candidates there are, their common beginning,
       and the candidates sent. */
    std::string strWord;
    CANDIDATES cand;
    if (vstrFields.size() < 4 || !LinkHexDecode(vstrFields[1], strWord) || vstrFields[2].empty() ||
        vstrFields[2].size() > 9 ||
        vstrFields[2].find_first_not_of("0123456789") != std::string::npos ||
        !LinkHexDecode(vstrFields[3], cand.strCommon) || !IsFieldText(cand.strCommon))
        return;
    cand.cTotal = (size_t)std::stoul(vstrFields[2]);
    for (size_t k = 4; k < vstrFields.size(); k++) {
        std::string str;
        if (!LinkHexDecode(vstrFields[k], str) || str.empty() || !IsFieldText(str))
            return;
        cand.vstr.push_back(str);
    }
    if (cand.cTotal < cand.vstr.size() || cand.vstr.size() > CANDIDATES_SHOWN)
        return;
    std::sort(cand.vstr.begin(), cand.vstr.end());
    StopWaiting(pcs);
    Apply(pcs, strWord, cand);
}

void ConsoleComplete(PCONSOLE pcs) {
    HWND hwnd = pcs->hwndEntry;
    COMPLETION& c = pcs->cmpl;
    std::string strText = ConsoleFieldText(hwnd);
    MRESULT mr = WinSendMsg(hwnd, EM_QUERYSEL, 0, 0);
    size_t cbCaret = SHORT2FROMMR(mr);
    if (cbCaret > strText.size())
        cbCaret = strText.size();
    if (c.fListable && strText == c.strBefore + c.strAfter && cbCaret == c.strBefore.size()) {
        CandidateListShow(pcs, c.candListable);
        return;
    }
    c.fListable = FALSE;
    c.strBefore = strText.substr(0, cbCaret);
    c.strAfter = strText.substr(cbCaret);
    c.ulLastRequest++;
    c.fAwaitingFile = FALSE;
    c.fAwaiting = SendCompletionRequest(c.ulLastRequest, c.strBefore) == NO_ERROR;
    if (c.fAwaiting)
        WinStartTimer(NULLHANDLE, hwnd, TID_COMPLETION, COMPLETION_WAIT_MS);
    else
        CompleteFilesHere(pcs);
}

void ConsoleCompletionFiles(PCONSOLE pcs, ULONG ulRequest, const std::string& strWord,
                            const CANDIDATES& cand) {
    /* A slower look-up for an older Tab never hides a newer one's. */
    if (!pcs->cmpl.fAwaitingFile || ulRequest != pcs->cmpl.ulLastRequest)
        return;
    StopWaiting(pcs);
    Apply(pcs, strWord, cand);
}

/* A deadline passed: the interpreter did not answer, or the window's own
   look-up did not end in time. */
BOOL ConsoleCompletionTimer(PCONSOLE pcs, ULONG idTimer) {
    if (idTimer != TID_COMPLETION)
        return FALSE;
    if (pcs->cmpl.fAwaiting)
        CompleteFilesHere(pcs);
    else
        StopWaiting(pcs);
    return TRUE;
}
