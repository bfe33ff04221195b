/* The exit watcher: reports the end of the interpreter to the frame. */
#include "quorvex.h"

void ExitWatcherThread(void* pArg) {
    SESSIONPARMS parms = *(PSESSIONPARMS)pArg;

    DosPostEventSem(parms.hevStarted);
    wait(NULL);
    if (!InterpreterStopRequested())
        WinPostMsg(parms.hwndTarget, WM_INTERPEXITED, 0, 0);
}
