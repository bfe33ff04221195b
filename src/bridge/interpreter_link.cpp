/* The console launcher's private link. The window makes two named pipes in
   a folder of its own, quorvex-<pid> in the user's runtime folder, where the
   launcher it starts finds them by its parent's process id: "interrupt",
   which the launcher reads and the window writes one request line to at a
   time, and "answers", which the window reads. Nothing goes through the
   environment, the interpreter's pipes or the network, and programs the
   interpreter starts do not inherit either end.

   Requests: "interrupt", and "complete <n> <hex of the text before the
   caret>". Messages from the launcher are lines too; a reader thread frames
   them and posts WM_LINKMESSAGES to the window, which takes them all at
   once, in order, as the output pane takes output. With each goes a count
   of the output pump's bytes that were all written before the line was:
   what the line says of output the launcher writes next lies beyond them. */
#include "quorvex.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#define LINK_PREFIX "quorvex"
/* Longer than any line the launcher sends: such a line is dropped whole. */
#define LINK_LINE_MAX (1024 * 1024)
/* Lines the window has not taken yet; past this the reader waits. */
#define LINK_PENDING_MAX (8 * 1024 * 1024)
#define LINK_READ_CHUNK 65536

typedef struct _LINK {
    std::string strFolder;
    std::string strRequests; /* read by the launcher */
    std::string strAnswers;  /* read here */
    HPIPE hpipeAnswers;
    HWND hwndTarget;
    HEV hevTaken;
    std::mutex mtx; /* guards what follows */
    std::deque<std::string> vstrPending;
    std::deque<std::uint64_t> vcbOutputBefore; /* one for each pending line */
    size_t cbPending;
    BOOL fPosted; /* a WM_LINKMESSAGES is on its way */
} LINK;

/* Never destroyed: the reader may still run while the program exits. */
static LINK& link = *new LINK();

/* Links of windows that are gone: one killed outright cannot remove its
   own. */
static void SweepStaleLinks(const std::string& strBase) {
    FILEFINDBUF ffb;
    HDIR hdir = HDIR_CREATE;
    ULONG cFound = 1;
    std::string strSpec = strBase + "/" LINK_PREFIX "-*";
    APIRET rc = DosFindFirst(strSpec.c_str(), &hdir, MUST_HAVE_DIRECTORY, &ffb, sizeof ffb, &cFound,
                             FIL_STANDARD);
    for (; rc == NO_ERROR; rc = DosFindNext(hdir, &ffb, sizeof ffb, &cFound)) {
        std::string strName = ffb.achName;
        std::string strPid = strName.substr(sizeof LINK_PREFIX);
        if (strPid.empty() || strPid.size() > 9 ||
            strPid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        PID pid = (PID)std::stoul(strPid);
        if (pid == 0 || DosVerifyPidTid(pid, 0) == NO_ERROR)
            continue;
        std::string strFolder = strBase + "/" + strName;
        DosDelete((strFolder + "/interrupt").c_str());
        DosDelete((strFolder + "/answers").c_str());
        DosDeleteDir(strFolder.c_str());
    }
    if (hdir != HDIR_CREATE)
        DosFindClose(hdir);
}

static void RemoveLink(ULONG ulTermCode) {
    (void)ulTermCode;
    DosDelete(link.strRequests.c_str());
    DosDelete(link.strAnswers.c_str());
    DosDeleteDir(link.strFolder.c_str());
}

BOOL OpenInterpreterLink(void) {
    char achBase[CCHMAXPATH * 4];
    if (!link.strFolder.empty())
        return TRUE;
    if (DosQueryRuntimeDir(LINK_PREFIX, achBase, sizeof achBase) != NO_ERROR)
        return FALSE;
    std::string strBase = achBase;
    SweepStaleLinks(strBase);
    PPIB ppib;
    DosGetInfoBlocks(NULL, &ppib);
    std::string strFolder = strBase + "/" LINK_PREFIX "-" + std::to_string(ppib->pib_ulpid);
    std::string strRequests = strFolder + "/interrupt";
    std::string strAnswers = strFolder + "/answers";
    /* Left by an earlier process of the same number that did not end
       cleanly. */
    DosDelete(strRequests.c_str());
    DosDelete(strAnswers.c_str());
    DosDeleteDir(strFolder.c_str());
    HPIPE hpipe = NULLHANDLE;
    if (DosCreateDir(strFolder.c_str(), NULL) != NO_ERROR)
        return FALSE;
    if (DosCreateNPipe(strRequests.c_str(), NULL, NP_ACCESS_OUTBOUND) != NO_ERROR ||
        DosCreateNPipe(strAnswers.c_str(), &hpipe, NP_ACCESS_INBOUND) != NO_ERROR ||
        DosCreateEventSem(NULL, &link.hevTaken, 0, FALSE) != NO_ERROR) {
        DosDelete(strRequests.c_str());
        DosDelete(strAnswers.c_str());
        DosDeleteDir(strFolder.c_str());
        return FALSE;
    }
    link.strFolder = strFolder;
    link.strRequests = strRequests;
    link.strAnswers = strAnswers;
    link.hpipeAnswers = hpipe;
    DosExitList(EXLST_ADD, RemoveLink);
    return TRUE;
}

APIRET SendLinkRequest(const std::string& strLine) {
    if (link.strFolder.empty())
        return ERROR_PIPE_NOT_CONNECTED;
    if (strLine.find('\n') != std::string::npos)
        return ERROR_INVALID_PARAMETER;
    std::string strRequest = strLine + "\n";
    if (strRequest.size() > NP_MESSAGE_MAX)
        return ERROR_BROKEN_PIPE;
    return DosWriteNPipe(link.strRequests.c_str(), strRequest.data(), (ULONG)strRequest.size());
}

APIRET SendInterruptRequest(void) {
    return SendLinkRequest("interrupt");
}

std::string LinkHexEncode(const std::string& str) {
    static const char achDigits[] = "0123456789abcdef";
    std::string strHex;
    for (unsigned char c : str) {
        strHex += achDigits[c >> 4];
        strHex += achDigits[c & 15];
    }
    return strHex;
}

BOOL LinkHexDecode(const std::string& strHex, std::string& str) {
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

APIRET SendCompletionRequest(ULONG ulRequest, const std::string& strBefore) {
    return SendLinkRequest("complete " + std::to_string(ulRequest) + " " +
                           LinkHexEncode(strBefore));
}

/* A whole line for the window; it is told once until it takes them. */
static void QueueLinkLine(std::string& strLine, std::uint64_t cbOutputBefore) {
    BOOL fPost = FALSE, fFull;
    {
        std::lock_guard<std::mutex> lock(link.mtx);
        link.cbPending += strLine.size();
        link.vstrPending.push_back(std::move(strLine));
        link.vcbOutputBefore.push_back(cbOutputBefore);
        fFull = link.cbPending > LINK_PENDING_MAX;
        if (!link.fPosted)
            fPost = link.fPosted = TRUE;
    }
    strLine.clear();
    if (fPost)
        WinPostMsg(link.hwndTarget, WM_LINKMESSAGES, 0, 0);
    /* A window that does not keep up holds the launcher back, not memory. */
    while (fFull) {
        DosWaitEventSem(link.hevTaken, SEM_INDEFINITE_WAIT);
        ULONG ulPosts;
        DosResetEventSem(link.hevTaken, &ulPosts);
        std::lock_guard<std::mutex> lock(link.mtx);
        fFull = link.cbPending > LINK_PENDING_MAX;
    }
}

static void LinkReaderThread(void* pArg) {
    (void)pArg;
    std::vector<char> vchChunk(LINK_READ_CHUNK);
    std::string strLine;
    BOOL fDropping = FALSE; /* inside an over-long line */
    /* The pump's count when the pipe was last seen empty: whatever is read
       after that was written later, and so was the output it tells of. */
    std::uint64_t cbBeforeEmpty = 0;
    std::uint64_t cbLineBefore = 0; /* for the line being read */
    for (;;) {
        ULONG cb = 0;
        std::uint64_t cbBeforeRead = OutputPumpedBytes();
        if (DosRead(link.hpipeAnswers, vchChunk.data(), (ULONG)vchChunk.size(), &cb) != NO_ERROR ||
            cb == 0)
            return;
        for (ULONG i = 0; i < cb; i++) {
            char ch = vchChunk[(size_t)i];
            if (strLine.empty() && !fDropping)
                cbLineBefore = cbBeforeEmpty;
            if (ch == '\n') {
                if (!fDropping)
                    QueueLinkLine(strLine, cbLineBefore);
                strLine.clear();
                fDropping = FALSE;
            } else if (!fDropping) {
                strLine += ch;
                if (strLine.size() > LINK_LINE_MAX) {
                    strLine.clear();
                    fDropping = TRUE;
                }
            }
        }
        /* Less than asked for: the read took all there was. */
        if (cb < (ULONG)vchChunk.size())
            cbBeforeEmpty = cbBeforeRead;
    }
}

BOOL StartLinkReader(HWND hwndTarget) {
    if (link.strFolder.empty() || link.hwndTarget != NULLHANDLE)
        return FALSE;
    link.hwndTarget = hwndTarget;
    return _beginthread(LinkReaderThread, NULL, 65536, NULL) != -1;
}

void TakeLinkMessages(std::vector<std::string>& vstrLines,
                      std::vector<std::uint64_t>* pcbOutputBefore) {
    vstrLines.clear();
    {
        std::lock_guard<std::mutex> lock(link.mtx);
        vstrLines.assign(std::make_move_iterator(link.vstrPending.begin()),
                         std::make_move_iterator(link.vstrPending.end()));
        if (pcbOutputBefore != NULL)
            pcbOutputBefore->assign(link.vcbOutputBefore.begin(), link.vcbOutputBefore.end());
        link.vstrPending.clear();
        link.vcbOutputBefore.clear();
        link.cbPending = 0;
        link.fPosted = FALSE;
    }
    DosPostEventSem(link.hevTaken);
}
