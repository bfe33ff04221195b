/* The output pump: everything written into the output pipe goes to the end
   of the output pane as it arrives. */
#include "quorvex.h"

#include <cerrno>
#include <cstring>

#define CHUNK_SIZE 999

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
        if (cb < 0) {
            WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, strerror(errno), "Error!", 0,
                          MB_OK | MB_ICONHAND);
            return;
        }
        /* The write end has gone: nothing more can come. */
        if (cb == 0)
            return;
        cb = DropNulBytes(achChunk, cb);
        achChunk[cb] = '\0';
        WinSendMsg(hwndPane, WM_APPENDOUTPUT, MPFROMP(achChunk), 0);
    }
}
