/* The output pump: everything written into the output pipe goes to the end
   of the output pane as it arrives.

   The pump gathers what it reads in one buffer and asks the pane's thread to
   take it only when no such request is outstanding. A flood of small writes
   (one per `puts`) then costs one thread wake-up per batch rather than one
   per read, and the pump keeps reading while the pane appends. The buffer is
   bounded: when it is full the pump waits for the pane to take it. */
#include "quorvex.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <string>

#define CHUNK_SIZE 999
#define PENDING_LIMIT 65536
#define POST_BATCH 16384

static std::mutex mtxPending;
/* Read, not yet taken by the pane. Never destroyed: the pump may still be
   running while the program exits. */
static std::string& strPending = *new std::string;
static bool fTakePosted = false; /* a WM_APPENDOUTPUT is on its way */

/* Whether the pipe holds more to read right now; never waits. */
static bool MoreWaiting(HFILE hpipe) {
    struct pollfd pfd = {(int)hpipe, POLLIN, 0};
    return poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLIN) != 0;
}

/* NUL bytes would end the text early; everything else is kept. */
static int DropNulBytes(char* pch, int cb) {
    char* pchEnd = pch + cb;
    char* pchTo = (char*)memchr(pch, '\0', (size_t)cb);
    if (pchTo == NULL)
        return cb;
    for (char* pchFrom = pchTo; pchFrom < pchEnd; pchFrom++)
        if (*pchFrom != '\0')
            *pchTo++ = *pchFrom;
    return (int)(pchTo - pch);
}

void TakePendingOutput(std::string& strOut) {
    strOut.clear();
    std::lock_guard<std::mutex> lock(mtxPending);
    /* Swapping hands the pump back an emptied buffer with its capacity. */
    strOut.swap(strPending);
    fTakePosted = false;
}

void OutputPumpThread(void* pArg) {
    PSESSIONPARMS pparms = (PSESSIONPARMS)pArg;
    HAB habPump;
    HMQ hmqPump;
    HWND hwndPane;
    HFILE hpipe;
    char achChunk[CHUNK_SIZE + 1];
    int cb;

    habPump = WinInitialize(0);
    hmqPump = WinCreateMsgQueue(habPump, 0);
    (void)hmqPump;

    hwndPane = pparms->hwndTarget;
    hpipe = pparms->ulData;
    DosPostEventSem(pparms->hevStarted);

    for (;;) {
        cb = read(hpipe, achChunk, CHUNK_SIZE);
        if (cb <= 0) {
            /* Whatever was read is in the pane before anything else happens. */
            WinSendMsg(hwndPane, WM_APPENDOUTPUT, 0, 0);
            if (cb < 0)
                WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, strerror(errno), "Error!", 0,
                              MB_OK | MB_ICONHAND);
            /* cb == 0: the write end has gone, nothing more can come. */
            return;
        }
        cb = DropNulBytes(achChunk, cb);
        if (cb == 0)
            continue;
        bool fFull, fPost;
        {
            std::lock_guard<std::mutex> lock(mtxPending);
            strPending.append(achChunk, (size_t)cb);
            fFull = strPending.size() >= PENDING_LIMIT;
            /* More output already waiting in the pipe joins this batch first
               (read at once, never waited for): fewer, larger appends mean
               fewer repaints of a pane that follows the output. */
            fPost =
                !fTakePosted && !fFull && (strPending.size() >= POST_BATCH || !MoreWaiting(hpipe));
            if (fPost)
                fTakePosted = true;
        }
        if (fFull) {
            WinSendMsg(hwndPane, WM_APPENDOUTPUT, 0, 0);
            /* A pane that took nothing is gone: what it cannot show is not
               kept. */
            std::lock_guard<std::mutex> lock(mtxPending);
            if (strPending.size() >= PENDING_LIMIT)
                strPending.clear();
        } else if (fPost)
            WinPostMsg(hwndPane, WM_APPENDOUTPUT, 0, 0);
    }
}
