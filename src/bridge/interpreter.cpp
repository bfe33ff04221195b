/* Launching the interpreter with its two worker threads, and stopping it. */
#include "quorvex.h"

#include <atomic>
#include <cstring>

// Starts the interpreter process, a thread that waits for its end, a thread that pumps its output,
// and then the command writer. Both threads get the same stack-held parms in turn: each posts the
// event semaphore once it has read them, and only then are they refilled or let go. The ids kept
// here are what StopInterpreter kills by.
PID pidInterpreter;
LONG tidExitWatcher;
LONG tidOutputPump;

// Nine characters, two written NULs and the literal's own fill the 12 bytes: the program name,
// then an empty argument string.
static const char achArgBlock[12] = "tclsh.exe\0\0";

BOOL StartInterpreter(HWND hwndFrameWnd, HWND hwndOutputPane, HFILE hpipeRead) {
    SESSIONPARMS parms;
    char achArgs[sizeof achArgBlock];
    char achFailName[99];
    ULONG ulPostCount;

    memcpy(achArgs, achArgBlock, sizeof achArgs);
    memset(&parms, 0, sizeof parms);

    if (DosCreateEventSem(NULL, &parms.hevStarted, 0, FALSE) != NO_ERROR)
        return FALSE;

    if (DosExecPgm(achFailName, sizeof achFailName, EXEC_ASYNC, achArgs, NULL,
                   (PRESULTCODES)&parms.ulData, achArgs) == NO_ERROR)
        pidInterpreter = parms.ulData;

    parms.hwndTarget = hwndFrameWnd;
    tidExitWatcher = _beginthread(ExitWatcherThread, NULL, 4096, &parms);
    if (tidExitWatcher == -1) {
        if (pidInterpreter != 0)
            DosKillProcess(DKP_PROCESSTREE, pidInterpreter);
        return FALSE;
    }
    DosWaitEventSem(parms.hevStarted, SEM_INDEFINITE_WAIT);
    // The semaphore stays posted after the first wait; without the reset the second would return
    // before the pump had read parms.
    DosResetEventSem(parms.hevStarted, &ulPostCount);

    parms.hwndTarget = hwndOutputPane;
    parms.ulData = hpipeRead;
    tidOutputPump = _beginthread(OutputPumpThread, NULL, 8192, &parms);
    if (tidOutputPump == -1) {
        if (pidInterpreter != 0)
            DosKillProcess(DKP_PROCESSTREE, pidInterpreter);
        return FALSE;
    }
    DosWaitEventSem(parms.hevStarted, SEM_INDEFINITE_WAIT);
    DosCloseEventSem(parms.hevStarted);

    /* Commands reach the pipe through a writer of their own, so that a full
       pipe never stops the window. */
    if (!StartCommandWriter(hpipeCmdWrite)) {
        if (pidInterpreter != 0)
            DosKillProcess(DKP_PROCESSTREE, pidInterpreter);
        return FALSE;
    }
    return TRUE;
}

/* Set before the interpreter is killed. The kill ends it at once, and the
   exit watcher may see that end before its own kill reaches it: an end the
   program asked for is not reported. */
static std::atomic<bool> fStoppingInterpreter;

BOOL InterpreterStopRequested(void) {
    return fStoppingInterpreter;
}

void StopInterpreter(void) {
    fStoppingInterpreter = true;
    if (pidInterpreter != 0)
        DosKillProcess(DKP_PROCESSTREE, pidInterpreter);
    if (tidExitWatcher != -1 && tidExitWatcher != 0)
        DosKillThread((TID)tidExitWatcher);
    if (tidOutputPump != -1 && tidOutputPump != 0)
        DosKillThread((TID)tidOutputPump);
    if (tidCommandWriter != -1 && tidCommandWriter != 0)
        DosKillThread((TID)tidCommandWriter);
}
