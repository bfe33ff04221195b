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

// DosRead: up to cbRead bytes, raw, waiting until there are some (0 at the
// end); a kill of the calling thread ends the wait.
APIRET DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual);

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

// The calling thread's and process's information blocks: its own thread id
// (0 for a thread the platform did not start) and the ids of the process and
// its parent.
typedef struct _TIB {
    TID tib_ordinal;
} TIB, *PTIB;
typedef struct _PIB {
    PID pib_ulpid;
    PID pib_ulppid;
} PIB, *PPIB;
APIRET DosGetInfoBlocks(PTIB* pptib, PPIB* pppib);

// Whether a process (tid 0) or one of its threads exists: NO_ERROR, else
// ERROR_INVALID_PROCID (or ERROR_INVALID_THREADID). It need not be ours.
APIRET DosVerifyPidTid(PID pid, TID tid);

// Exit list: routines run once when the process ends, by exit() or by one of
// the signals the platform ends its children on (then with TC_KILLPROCESS,
// after the children are ended); never in a forked copy of the process. For
// files of ours that only this process can remove.
#define EXLST_ADD 1
#define EXLST_REMOVE 2
typedef void (*PFNEXITLIST)(ULONG ulTermCode);
APIRET DosExitList(ULONG ulOrderCode, PFNEXITLIST pfn);

// Files and folders. Folders are made for this user alone (mode 0700);
// ERROR_ACCESS_DENIED when the name is taken or cannot be made.
APIRET DosCreateDir(PCSZ pszDirName, PVOID pEABuf);
APIRET DosDeleteDir(PCSZ pszDirName);
APIRET DosDelete(PCSZ pszFileName);

// The names in a folder that match the last part of pszFileSpec (`*` and `?`
// wild), one a call, never "." or "..". MUST_HAVE_DIRECTORY in flAttribute:
// folders only (no symbolic link to one). ERROR_NO_MORE_FILES when none is
// (left).
#define CCHMAXPATHCOMP 256
#define FILE_NORMAL 0x0000
#define FILE_DIRECTORY 0x0010
#define MUST_HAVE_DIRECTORY 0x1000
#define FIL_STANDARD 1
#define HDIR_CREATE ((HDIR)-1)
#define ERROR_NO_MORE_FILES 18
typedef LHANDLE HDIR;
typedef HDIR* PHDIR;
typedef struct _FILEFINDBUF {
    ULONG oNextEntryOffset; // 0: one name a call
    ULONG attrFile;
    UCHAR cchName;
    CHAR achName[CCHMAXPATHCOMP];
} FILEFINDBUF, *PFILEFINDBUF;
APIRET DosFindFirst(PCSZ pszFileSpec, PHDIR phdir, ULONG flAttribute, PVOID pfindbuf, ULONG cbBuf,
                    PULONG pcFileNames, ULONG ulInfoLevel);
APIRET DosFindNext(HDIR hdir, PVOID pfindbuf, ULONG cbBuf, PULONG pcFileNames);
APIRET DosFindClose(HDIR hdir);

// A folder for this user's runtime files (named pipes, sockets) that no other
// user can reach: $XDG_RUNTIME_DIR when it is this user's and private, else
// <pszPrefix>-<uid> in the temporary folder ($TMPDIR, else /tmp), made if
// need be. Anyone may make that name first: when it is not this user's own
// private folder (no link, no file), a private <pszPrefix>-<uid>.XXXXXX
// beside it is used, the same one each time while it stays so.
APIRET DosQueryRuntimeDir(PCSZ pszPrefix, PSZ pszDir, ULONG cbDir);

// Named pipes between processes of this user, opened by name: a FIFO in the
// file system that only this user can open. DosCreateNPipe makes it; with
// NP_ACCESS_INBOUND it also opens the end this process reads, which never
// reaches its end (a read waits until a writer comes, and a kill of the
// thread ends the wait). DosWriteNPipe writes one message of at most
// NP_MESSAGE_MAX bytes, whole, to the process that reads the pipe:
// ERROR_PIPE_NOT_CONNECTED when none reads it, ERROR_BROKEN_PIPE when the
// message could not go whole; it never waits for the reader.
#define NP_ACCESS_INBOUND 0x0000
#define NP_ACCESS_OUTBOUND 0x0001
#define NP_MESSAGE_MAX 4096
typedef HFILE HPIPE;
typedef HPIPE* PHPIPE;
APIRET DosCreateNPipe(PCSZ pszName, PHPIPE phpipe, ULONG fsOpenMode);
APIRET DosWriteNPipe(PCSZ pszName, const void* pBuffer, ULONG cbBuffer);
