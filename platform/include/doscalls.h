// Control-program services: pipes, program execution, event semaphores,
// process and thread control.
#pragma once

#include "os2def.h"

// Error codes.
#define NO_ERROR 0
#define ERROR_INVALID_FUNCTION 1
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_TOO_MANY_OPEN_FILES 4
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_BAD_FORMAT 11
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INTERRUPT 95
#define ERROR_SEM_TIMEOUT 121
#define ERROR_INVALID_NAME 123
#define ERROR_WAIT_NO_CHILDREN 128
#define ERROR_CHILD_NOT_COMPLETE 129
#define ERROR_FILENAME_EXCED_RANGE 206
#define ERROR_TOO_MANY_HANDLES 290
#define ERROR_TOO_MANY_POSTS 298
#define ERROR_ALREADY_POSTED 299
#define ERROR_ALREADY_RESET 300
#define ERROR_SEM_BUSY 301
#define ERROR_INVALID_PROCID 303
#define ERROR_INVALID_THREADID 309
#define ERROR_NO_THREADS 164
#define ERROR_TIMEOUT 640
#define ERROR_BROKEN_PIPE 109
#define ERROR_NO_DATA 232
#define ERROR_PIPE_NOT_CONNECTED 233

// DosExecPgm.
#define EXEC_SYNC 0
#define EXEC_ASYNC 1
#define EXEC_ASYNCRESULT 2
#define EXEC_TRACE 3
#define EXEC_BACKGROUND 4

typedef struct _RESULTCODES {
    ULONG codeTerminate;
    ULONG codeResult;
} RESULTCODES, *PRESULTCODES;

// RESULTCODES.codeTerminate of a child that has ended: how it ended.
#define TC_EXIT 0
#define TC_HARDERROR 1
#define TC_TRAP 2
#define TC_KILLPROCESS 3
#define TC_EXCEPTION 4

// DosKillProcess.
#define DKP_PROCESSTREE 0
#define DKP_PROCESS 1

// DosWaitChild.
#define DCWA_PROCESS 0
#define DCWA_PROCESSTREE 1
#define DCWW_WAIT 0
#define DCWW_NOWAIT 1

// Semaphores.
#define SEM_INDEFINITE_WAIT ((ULONG)-1)
#define SEM_IMMEDIATE_RETURN 0UL
#define DC_SEM_SHARED 0x01

APIRET DosCreatePipe(PHFILE phfRead, PHFILE phfWrite, ULONG cb);

// DosPeekPipe: what the read end of a pipe holds, waiting up to ulTimeout
// milliseconds for it to hold anything (SEM_IMMEDIATE_RETURN: only look,
// SEM_INDEFINITE_WAIT: without limit). A wait, but not a look, ends when the
// calling thread is killed. ERROR_INVALID_HANDLE for a handle not open.
#define PIPE_EMPTY 0  // nothing yet (the time ran out)
#define PIPE_DATA 1   // bytes to read, whether or not the writers are gone
#define PIPE_CLOSED 2 // nothing left and every write end closed
APIRET DosPeekPipe(HFILE hfRead, ULONG ulTimeout, PULONG pulState);

APIRET DosExecPgm(PCHAR pObjname, LONG cbObjname, ULONG execFlag, PCSZ pArg, PCSZ pEnv,
                  PRESULTCODES pRes, PCSZ pName);
APIRET DosWaitChild(ULONG action, ULONG option, PRESULTCODES pres, PPID ppid, PID pid);
APIRET DosKillProcess(ULONG action, PID pid);
APIRET DosKillThread(TID tid);
// Gives up the processor for msec milliseconds (0: for the rest of the time
// slice). A kill of the thread ends the sleep.
APIRET DosSleep(ULONG msec);

APIRET DosCreateEventSem(PCSZ pszName, PHEV phev, ULONG flAttr, BOOL32 fState);
APIRET DosWaitEventSem(HEV hev, ULONG ulTimeout);
APIRET DosResetEventSem(HEV hev, PULONG pulPostCt);
APIRET DosPostEventSem(HEV hev);
APIRET DosQueryEventSem(HEV hev, PULONG pulPostCt);
APIRET DosCloseEventSem(HEV hev);

// The interrupt link: a private way for this process to ask a console
// launcher it started to interrupt the command it is running. A FIFO in a
// folder only this user can reach ($XDG_RUNTIME_DIR, else /tmp/quorvex-<uid>),
// named after this process, where the launcher finds it by its parent's
// process id; nothing goes through the environment, the child's handles or
// the network. Made before the launcher starts; removed when the process ends.
APIRET DosCreateInterruptLink(void);
// ERROR_PIPE_NOT_CONNECTED when no launcher listens (another interpreter, or
// one without the means to interrupt), ERROR_BROKEN_PIPE when the request
// could not be written.
APIRET DosSendInterrupt(void);
// Any other request, one line (without its line end), and the launcher's
// answers: whatever has arrived, without waiting (ERROR_NO_DATA when
// nothing has).
APIRET DosSendLinkRequest(PCSZ pszLine);
APIRET DosReadLinkAnswers(PVOID pBuffer, ULONG cbBuffer, PULONG pcbActual);
