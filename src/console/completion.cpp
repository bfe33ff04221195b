/* Tab in the entry field completes the word before the caret. The
   interpreter answers between commands over the interrupt link, so the
   window never waits for it: a timer looks for the answer, and one that
   comes too late, for another request or in a shape it should not have is
   dropped. While the interpreter runs a command, or when nothing answers
   on the link, the window completes file names itself. A second Tab lists
   the candidates when the first could not decide. */
#include "console.h"

#include <algorithm>
#include <cstring>

#define TID_COMPLETION 0x7C01
#define COMPLETION_POLL_MS 10
/* An interpreter that says nothing this long is busy after all: its answer
   would come after the command, when the text may have changed, so the
   window completes file names itself. */
#define COMPLETION_WAIT_MS 500
/* The window's own look-up of file names. */
#define FILE_WAIT_MS 2000
/* An answer line longer than this is nothing the launcher would send. */
#define COMPLETION_LINE_MAX (1024 * 1024)

static ULONG ulLastRequest;
static BOOL fAwaiting;     /* the interpreter's answer */
static BOOL fAwaitingFile; /* the window's own file names */
static ULONG msWaited;
/* The candidates of the last completion that could not decide, and the
   word as it then stood: what a second Tab lists. */
static BOOL fListable;
static std::string strListWord;
static CANDIDATES candListable;
static std::string strBefore, strAfter; /* the field around the caret at Tab */
static std::string strUnread;           /* answer bytes not yet a whole line */
static BOOL fDropping;                  /* inside an over-long line */

BOOL ConsoleIsCompleteKey(MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    return (fs & KC_VIRTUALKEY) && CHARMSG_VKEY(mp2) == VK_TAB &&
           !(fs & (KC_KEYUP | KC_SHIFT | KC_CTRL | KC_ALT));
}

static std::string HexEncode(const std::string& str) {
    static const char achDigits[] = "0123456789abcdef";
    std::string strHex;
    for (unsigned char c : str) {
        strHex += achDigits[c >> 4];
        strHex += achDigits[c & 15];
    }
    return strHex;
}

static BOOL HexDecode(const std::string& strHex, std::string& str) {
    if (strHex.size() % 2)
        return FALSE;
    str.clear();
    for (size_t i = 0; i < strHex.size(); i += 2) {
        int n = 0;
        for (size_t k = i; k < i + 2; k++) {
            char c = strHex[k];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0)
                return FALSE;
            n = n * 16 + d;
        }
        str += (char)n;
    }
    return TRUE;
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

static void Apply(HWND hwnd, const std::string& strWord, const CANDIDATES& cand) {
    if (cand.vstr.empty() || ConsoleFieldText(hwnd) != strBefore + strAfter)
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
    std::string strText = strHead + strAfter;
    if (strText.size() > RECALL_MAX)
        return;
    if (strNew != strWord) {
        WinSetWindowText(hwnd, strText.c_str());
        WinSendMsg(hwnd, EM_SETSEL, MPFROM2SHORT((USHORT)strHead.size(), (USHORT)strHead.size()),
                   0);
        strBefore = strHead;
    }
    fListable = cand.cTotal > 1;
    if (fListable) {
        strListWord = strNew;
        candListable = cand;
    }
}

void ConsoleCompletionPick(HWND hwnd, const std::string& strCandidate) {
    const std::vector<std::string>& vstr = candListable.vstr;
    /* Only a candidate: the list's last line may say that it was cut. */
    if (fListable && std::binary_search(vstr.begin(), vstr.end(), strCandidate)) {
        CANDIDATES cand;
        cand.vstr = {strCandidate};
        cand.cTotal = 1;
        Apply(hwnd, strListWord, cand);
    }
    fListable = FALSE;
}

static void StopWaiting(HWND hwnd) {
    fAwaiting = FALSE;
    fAwaitingFile = FALSE;
    WinStopTimer(NULLHANDLE, hwnd, TID_COMPLETION);
}

/* The interpreter cannot answer: the window looks for file names. */
static void CompleteFilesHere(HWND hwnd) {
    fAwaiting = FALSE;
    fAwaitingFile = FileCompletionStart(ulLastRequest, strBefore);
    msWaited = 0;
    if (!fAwaitingFile)
        StopWaiting(hwnd);
}

/* One answer line: the request's number, the word and the candidates. */
static void TakeAnswer(HWND hwnd, const std::string& strLine) {
    std::vector<std::string> vstrFields;
    size_t i = 0;
    while (i <= strLine.size()) {
        size_t j = strLine.find(' ', i);
        if (j == std::string::npos)
            j = strLine.size();
        vstrFields.push_back(strLine.substr(i, j - i));
        i = j + 1;
    }
    if (vstrFields.size() < 2 || vstrFields[0] != std::to_string(ulLastRequest) || !fAwaiting)
        return;
    if (vstrFields.size() == 2 && vstrFields[1] == "busy") {
        CompleteFilesHere(hwnd);
        return;
    }
    /* The word, how many candidates there are, their common beginning,
       and the candidates sent. */
    std::string strWord;
    CANDIDATES cand;
    if (vstrFields.size() < 4 || !HexDecode(vstrFields[1], strWord) || vstrFields[2].empty() ||
        vstrFields[2].size() > 9 ||
        vstrFields[2].find_first_not_of("0123456789") != std::string::npos ||
        !HexDecode(vstrFields[3], cand.strCommon) || !IsFieldText(cand.strCommon))
        return;
    cand.cTotal = (size_t)std::stoul(vstrFields[2]);
    for (size_t k = 4; k < vstrFields.size(); k++) {
        std::string str;
        if (!HexDecode(vstrFields[k], str) || str.empty() || !IsFieldText(str))
            return;
        cand.vstr.push_back(str);
    }
    if (cand.cTotal < cand.vstr.size() || cand.vstr.size() > CANDIDATES_SHOWN)
        return;
    std::sort(cand.vstr.begin(), cand.vstr.end());
    StopWaiting(hwnd);
    Apply(hwnd, strWord, cand);
}

/* Reads what has arrived; whole lines are taken, an over-long one dropped. */
static void ReadAnswers(HWND hwnd) {
    char achBuf[65536];
    ULONG cb;
    while (DosReadLinkAnswers(achBuf, sizeof achBuf, &cb) == NO_ERROR && cb > 0) {
        for (ULONG i = 0; i < cb; i++) {
            if (achBuf[i] == '\n') {
                if (!fDropping)
                    TakeAnswer(hwnd, strUnread);
                strUnread.clear();
                fDropping = FALSE;
            } else if (!fDropping) {
                strUnread += achBuf[i];
                if (strUnread.size() > COMPLETION_LINE_MAX) {
                    strUnread.clear();
                    fDropping = TRUE;
                }
            }
        }
    }
}

void ConsoleComplete(HWND hwnd) {
    std::string strText = ConsoleFieldText(hwnd);
    MRESULT mr = WinSendMsg(hwnd, EM_QUERYSEL, 0, 0);
    size_t cbCaret = SHORT2FROMMR(mr);
    if (cbCaret > strText.size())
        cbCaret = strText.size();
    if (fListable && strText == strBefore + strAfter && cbCaret == strBefore.size()) {
        CandidateListShow(candListable);
        return;
    }
    fListable = FALSE;
    /* What an earlier request left unanswered is stale now. */
    ReadAnswers(hwnd);
    strBefore = strText.substr(0, cbCaret);
    strAfter = strText.substr(cbCaret);
    ulLastRequest++;
    std::string strRequest =
        "complete " + std::to_string(ulLastRequest) + " " + HexEncode(strBefore);
    msWaited = 0;
    WinStartTimer(NULLHANDLE, hwnd, TID_COMPLETION, COMPLETION_POLL_MS);
    fAwaiting = DosSendLinkRequest(strRequest.c_str()) == NO_ERROR;
    if (!fAwaiting)
        CompleteFilesHere(hwnd);
}

BOOL ConsoleCompletionTimer(HWND hwnd, ULONG idTimer) {
    if (idTimer != TID_COMPLETION)
        return FALSE;
    ReadAnswers(hwnd);
    msWaited += COMPLETION_POLL_MS;
    std::string strWord;
    CANDIDATES cand;
    if (fAwaitingFile && FileCompletionResult(ulLastRequest, strWord, cand)) {
        StopWaiting(hwnd);
        Apply(hwnd, strWord, cand);
    } else if (fAwaiting && msWaited >= COMPLETION_WAIT_MS) {
        CompleteFilesHere(hwnd);
    } else if (fAwaitingFile && msWaited >= FILE_WAIT_MS) {
        StopWaiting(hwnd);
    }
    if (!fAwaiting && !fAwaitingFile)
        WinStopTimer(NULLHANDLE, hwnd, TID_COMPLETION);
    return TRUE;
}
