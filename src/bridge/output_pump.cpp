/* The output pump: everything written into the output pipe goes to the end
   of the output pane as it arrives.

   The pump gathers what it reads in one buffer and asks the pane's thread to
   take it only when no such request is outstanding. A flood of small writes
   (one per `puts`) then costs one thread wake-up per batch rather than one
   per read, and the pump keeps reading while the pane appends. The buffer is
   bounded: when it is full the pump waits for the pane to take it.

   While output streams in, the pump naps a millisecond each time it has
   emptied the pipe, so that it takes the next stretch in whole chunks instead
   of waking for every line the interpreter writes. Output is streaming while
   STREAMING_BYTES or more arrive within STREAMING_WINDOW_MS; answers and
   prompts, even in quick succession, come far slower and are read the moment
   they arrive. */
#include "quorvex.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>

#define CHUNK_SIZE 999
#define PENDING_LIMIT 65536
#define POST_BATCH 16384
#define STREAMING_WINDOW_MS 2
#define STREAMING_BYTES 4096

static std::mutex mtxPending;
/* Read, not yet taken by the pane. Never destroyed: the pump may still be
   running while the program exits. */
static std::string& strPending = *new std::string;
static bool fTakePosted = false; /* a WM_APPENDOUTPUT is on its way */
/* Every byte handed to the pane so far, read by other threads: all of them
   were written before the count was read. */
static std::atomic<std::uint64_t> cbPumped{0};

/* Whether the pipe holds more to read right now; never waits. */
static bool MoreWaiting(HFILE hpipe) {
    ULONG ulState;
    return DosPeekPipe(hpipe, SEM_IMMEDIATE_RETURN, &ulState) == NO_ERROR && ulState == PIPE_DATA;
}

typedef struct _STREAMWATCH {
    std::chrono::steady_clock::time_point tWindow; /* start of the current window */
    size_t cbWindow;                               /* bytes read in it */
    bool fFastBefore;                              /* the window before was a stream */
} STREAMWATCH;

/* Counts a read of cb bytes; true when the pump should nap before the next
   one. A full chunk means more is waiting: read on at once. */
static bool OutputIsStreaming(STREAMWATCH* psw, int cb) {
    const std::chrono::milliseconds msWindow(STREAMING_WINDOW_MS);
    std::chrono::steady_clock::time_point tNow = std::chrono::steady_clock::now();
    if (tNow - psw->tWindow >= msWindow) {
        /* A window stretched by a pause tells of no stream. */
        psw->fFastBefore = psw->cbWindow >= STREAMING_BYTES && tNow - psw->tWindow < 2 * msWindow;
        psw->tWindow = tNow;
        psw->cbWindow = 0;
    }
    psw->cbWindow += (size_t)cb;
    return cb < CHUNK_SIZE && (psw->fFastBefore || psw->cbWindow >= STREAMING_BYTES);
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

std::uint64_t OutputPumpedBytes(void) {
    return cbPumped.load(std::memory_order_acquire);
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

    STREAMWATCH sw = {};
    bool fStreaming = false;
    for (;;) {
        if (fStreaming)
            DosSleep(1);
        cb = read(hpipe, achChunk, CHUNK_SIZE);
        if (cb <= 0) {
            /* The send below may change errno: keep the read's own. */
            int iReadError = errno;
            /* Whatever was read is in the pane before anything else happens. */
            WinSendMsg(hwndPane, WM_APPENDOUTPUT, 0, 0);
            if (cb < 0)
                WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, strerror(iReadError), "Error!", 0,
                              MB_OK | MB_ICONHAND);
            /* cb == 0: the write end has gone, nothing more can come. */
            return;
        }
        fStreaming = OutputIsStreaming(&sw, cb);
        cb = DropNulBytes(achChunk, cb);
        if (cb == 0)
            continue;
        bool fFull, fPost;
        {
            std::lock_guard<std::mutex> lock(mtxPending);
            strPending.append(achChunk, (size_t)cb);
            cbPumped.fetch_add((std::uint64_t)cb, std::memory_order_release);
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
