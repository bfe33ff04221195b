/* The console launcher's guard: a small Tcl extension, loaded by tclsh.exe
 * when it is found beside it, that makes interrupting a command safe and
 * sure.
 *
 *   ::qv::console::guarded script   (the console's thread) evaluates script,
 *       the whole of the console's busy section. An interrupt is asked for
 *       only while it runs, and one asked for just as it ends is taken before
 *       it returns: a cancellation, even one that unwinds through every
 *       catch, never reaches the console's own code around it. An unwound
 *       evaluation gives the ordinary error "interrupted".
 *   ::qv::console::interruptRunning  (any thread) asks the running command
 *       to stop: the first time as `interp cancel` does, so that a catch may
 *       take it; again for the same command by unwinding, which no catch
 *       can stop. 0 when no command runs, 1 or 2 for the kind asked for.
 *   ::qv::console::running  (any thread) 1 while a command runs.
 *
 * A blocking read of stdin (gets, read, chan gets, chan read) waits in a
 * way an interrupt ends, so that the line typed next is the next command,
 * not the answer to a read that was given up.
 */
#include <tclInt.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <unistd.h>

#define INTERRUPT_MESSAGE "interrupted"

static Tcl_Mutex guardLock;
/* Under guardLock. */
static Tcl_Interp* consoleInterp; /* where the guarded command runs */
static int commandRunning;
static int interruptsAsked; /* for the command running */
/* A byte in it wakes a read of stdin that waits, to look for an interrupt. */
static int wakeFds[2] = {-1, -1};

/* The commands a read of stdin passes through when it need not wait. */
typedef struct {
    Tcl_ObjCmdProc* proc;
    ClientData clientData;
} Builtin;
static Builtin builtinGets, builtinChanGets, builtinRead, builtinChanRead;

/* Takes a cancellation that was asked for and not yet seen, and clears
   every trace of one, in this interpreter and those it made. Returns
   whether it was one that unwinds. */
static int ClearCancellation(Tcl_Interp* interp) {
    if (Tcl_AsyncReady())
        Tcl_AsyncInvoke(interp, TCL_OK);
    int fUnwound = Tcl_Canceled(interp, TCL_CANCEL_UNWIND) == TCL_ERROR;
    TclResetCancellation(interp, 1);
    TclSetChildCancelFlags(interp, 0, 1);
    return fUnwound;
}

static int GuardedCmd(ClientData clientData, Tcl_Interp* interp, int objc,
                      Tcl_Obj* const objv[]) {
    (void)clientData;
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "script");
        return TCL_ERROR;
    }
    Tcl_MutexLock(&guardLock);
    int fNested = commandRunning;
    if (!fNested) {
        consoleInterp = interp;
        commandRunning = 1;
        interruptsAsked = 0;
    }
    Tcl_MutexUnlock(&guardLock);
    if (fNested)
        return Tcl_EvalObjEx(interp, objv[1], 0);

    int code = Tcl_EvalObjEx(interp, objv[1], 0);

    /* From here on no interrupt is asked for; one asked for before is
       marked already, and is taken and cleared here. */
    Tcl_MutexLock(&guardLock);
    commandRunning = 0;
    Tcl_MutexUnlock(&guardLock);
    if (ClearCancellation(interp)) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(INTERRUPT_MESSAGE, -1));
        Tcl_SetErrorCode(interp, "TCL", "CANCEL", "IUNWIND", INTERRUPT_MESSAGE, NULL);
        return TCL_ERROR;
    }
    return code;
}

static int InterruptRunningCmd(ClientData clientData, Tcl_Interp* interp, int objc,
                               Tcl_Obj* const objv[]) {
    (void)clientData;
    if (objc != 1) {
        Tcl_WrongNumArgs(interp, 1, objv, NULL);
        return TCL_ERROR;
    }
    int kind = 0;
    Tcl_MutexLock(&guardLock);
    if (commandRunning) {
        kind = interruptsAsked == 0 ? 1 : 2;
        interruptsAsked++;
        Tcl_CancelEval(consoleInterp, Tcl_NewStringObj(INTERRUPT_MESSAGE, -1), NULL,
                       kind == 2 ? TCL_CANCEL_UNWIND : 0);
        if (wakeFds[1] >= 0) {
            char byte = 0;
            if (write(wakeFds[1], &byte, 1) < 0) {
                /* Full: a wake-up is waiting already. */
            }
        }
    }
    Tcl_MutexUnlock(&guardLock);
    Tcl_SetObjResult(interp, Tcl_NewIntObj(kind));
    return TCL_OK;
}

static int RunningCmd(ClientData clientData, Tcl_Interp* interp, int objc,
                      Tcl_Obj* const objv[]) {
    (void)clientData;
    (void)objv;
    if (objc != 1) {
        Tcl_WrongNumArgs(interp, 1, objv, NULL);
        return TCL_ERROR;
    }
    Tcl_MutexLock(&guardLock);
    int fRunning = commandRunning;
    Tcl_MutexUnlock(&guardLock);
    Tcl_SetObjResult(interp, Tcl_NewIntObj(fRunning));
    return TCL_OK;
}

/* stdin, when it is the channel named and reads block; else NULL. */
static Tcl_Channel BlockingStdin(Tcl_Interp* interp, Tcl_Obj* nameObj) {
    int mode;
    Tcl_Channel chan = Tcl_GetChannel(interp, Tcl_GetString(nameObj), &mode);
    Tcl_ResetResult(interp);
    if (chan == NULL || chan != Tcl_GetStdChannel(TCL_STDIN) || !(mode & TCL_READABLE))
        return NULL;
    Tcl_DString value;
    Tcl_DStringInit(&value);
    int fBlocking = Tcl_GetChannelOption(NULL, chan, "-blocking", &value) == TCL_OK &&
                    strcmp(Tcl_DStringValue(&value), "1") == 0;
    Tcl_DStringFree(&value);
    return fBlocking ? chan : NULL;
}

/* Waits until stdin may have more to read, or an interrupt is asked for:
   TCL_ERROR (with the interrupt's message) when one was. */
static int AwaitInput(Tcl_Interp* interp, Tcl_Channel chan) {
    ClientData handle;
    int fd = -1;
    if (Tcl_GetChannelHandle(chan, TCL_READABLE, &handle) == TCL_OK)
        fd = (int)(intptr_t)handle;
    struct pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFds[0], POLLIN, 0}};
    while (poll(fds, 2, -1) < 0 && errno == EINTR) {
    }
    if (fds[1].revents & POLLIN) {
        char buf[64];
        while (read(wakeFds[0], buf, sizeof buf) > 0) {
        }
    }
    if (Tcl_AsyncReady())
        Tcl_AsyncInvoke(interp, TCL_OK);
    return Tcl_Canceled(interp, TCL_LEAVE_ERR_MSG);
}

static int SetBlocking(Tcl_Channel chan, int fBlocking) {
    return Tcl_SetChannelOption(NULL, chan, "-blocking", fBlocking ? "1" : "0");
}

static int ReadError(Tcl_Interp* interp, Tcl_Obj* nameObj) {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("error reading \"%s\": %s", Tcl_GetString(nameObj),
                                           Tcl_PosixError(interp)));
    return TCL_ERROR;
}

/* gets stdin ?varName?, reading as the builtin does. */
static int GetsStdin(Tcl_Interp* interp, Tcl_Channel chan, int objc, Tcl_Obj* const objv[]) {
    Tcl_Obj* lineObj = Tcl_NewObj();
    Tcl_IncrRefCount(lineObj);
    int cch;
    for (;;) {
        SetBlocking(chan, 0);
        cch = Tcl_GetsObj(chan, lineObj);
        int fBlocked = cch < 0 && Tcl_InputBlocked(chan);
        int err = errno;
        SetBlocking(chan, 1);
        if (cch >= 0 || Tcl_Eof(chan))
            break;
        if (!fBlocked) {
            Tcl_DecrRefCount(lineObj);
            errno = err;
            return ReadError(interp, objv[1]);
        }
        if (AwaitInput(interp, chan) != TCL_OK) {
            Tcl_DecrRefCount(lineObj);
            return TCL_ERROR;
        }
    }
    int code = TCL_OK;
    if (objc == 3) {
        if (Tcl_ObjSetVar2(interp, objv[2], NULL, lineObj, TCL_LEAVE_ERR_MSG) == NULL)
            code = TCL_ERROR;
        else
            Tcl_SetObjResult(interp, Tcl_NewIntObj(cch));
    } else {
        Tcl_SetObjResult(interp, lineObj);
    }
    Tcl_DecrRefCount(lineObj);
    return code;
}

/* read ?-nonewline? stdin, or read stdin numChars, as the builtin does. */
static int ReadStdin(Tcl_Interp* interp, Tcl_Channel chan, Tcl_Obj* nameObj, int cchWanted,
                     int fNoNewline) {
    Tcl_Obj* dataObj = Tcl_NewObj();
    Tcl_IncrRefCount(dataObj);
    for (;;) {
        int cchHave = Tcl_GetCharLength(dataObj);
        if (cchWanted >= 0 && cchHave >= cchWanted)
            break;
        SetBlocking(chan, 0);
        int cch = Tcl_ReadChars(chan, dataObj, cchWanted < 0 ? -1 : cchWanted - cchHave, 1);
        int err = errno;
        SetBlocking(chan, 1);
        if (cch < 0) {
            Tcl_DecrRefCount(dataObj);
            errno = err;
            return ReadError(interp, nameObj);
        }
        if (Tcl_Eof(chan))
            break;
        if (cch == 0 && AwaitInput(interp, chan) != TCL_OK) {
            Tcl_DecrRefCount(dataObj);
            return TCL_ERROR;
        }
    }
    if (fNoNewline) {
        int cb;
        const char* pch = Tcl_GetStringFromObj(dataObj, &cb);
        if (cb > 0 && pch[cb - 1] == '\n') {
            Tcl_Obj* cutObj = Tcl_NewStringObj(pch, cb - 1);
            Tcl_DecrRefCount(dataObj);
            dataObj = cutObj;
            Tcl_IncrRefCount(dataObj);
        }
    }
    Tcl_SetObjResult(interp, dataObj);
    Tcl_DecrRefCount(dataObj);
    return TCL_OK;
}

static int GetsCmd(ClientData clientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    Builtin* builtin = (Builtin*)clientData;
    Tcl_Channel chan = objc == 2 || objc == 3 ? BlockingStdin(interp, objv[1]) : NULL;
    if (chan == NULL)
        return builtin->proc(builtin->clientData, interp, objc, objv);
    return GetsStdin(interp, chan, objc, objv);
}

static int ReadCmd(ClientData clientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    Builtin* builtin = (Builtin*)clientData;
    Tcl_Channel chan = NULL;
    int fNoNewline = 0, cchWanted = -1;
    if (objc == 2) {
        chan = BlockingStdin(interp, objv[1]);
    } else if (objc == 3 && strcmp(Tcl_GetString(objv[1]), "-nonewline") == 0) {
        chan = BlockingStdin(interp, objv[2]);
        fNoNewline = 1;
    } else if (objc == 3 && Tcl_GetIntFromObj(NULL, objv[2], &cchWanted) == TCL_OK &&
               cchWanted >= 0) {
        chan = BlockingStdin(interp, objv[1]);
    }
    if (chan == NULL)
        return builtin->proc(builtin->clientData, interp, objc, objv);
    return ReadStdin(interp, chan, objv[objc == 3 && fNoNewline ? 2 : 1], cchWanted, fNoNewline);
}

/* Puts proc in the place of a builtin command, keeping its name and
   everything else about it. */
static int Wrap(Tcl_Interp* interp, const char* pszName, Tcl_ObjCmdProc* proc, Builtin* builtin) {
    Tcl_CmdInfo info;
    if (!Tcl_GetCommandInfo(interp, pszName, &info) || info.objProc == NULL)
        return TCL_ERROR;
    if (info.objProc == proc)
        return TCL_OK;
    builtin->proc = info.objProc;
    builtin->clientData = info.objClientData;
    info.objProc = proc;
    info.objClientData = builtin;
    return Tcl_SetCommandInfo(interp, pszName, &info) ? TCL_OK : TCL_ERROR;
}

/* ::qv::console::guardReads: reads of stdin wait as interrupts allow. */
static int GuardReadsCmd(ClientData clientData, Tcl_Interp* interp, int objc,
                         Tcl_Obj* const objv[]) {
    (void)clientData;
    if (objc != 1) {
        Tcl_WrongNumArgs(interp, 1, objv, NULL);
        return TCL_ERROR;
    }
    Tcl_MutexLock(&guardLock);
    if (wakeFds[0] < 0 && pipe(wakeFds) == 0) {
        for (int i = 0; i < 2; i++) {
            fcntl(wakeFds[i], F_SETFL, O_NONBLOCK);
            fcntl(wakeFds[i], F_SETFD, FD_CLOEXEC);
        }
    }
    int fReady = wakeFds[0] >= 0;
    Tcl_MutexUnlock(&guardLock);
    if (!fReady || Wrap(interp, "::gets", GetsCmd, &builtinGets) != TCL_OK ||
        Wrap(interp, "::tcl::chan::gets", GetsCmd, &builtinChanGets) != TCL_OK ||
        Wrap(interp, "::read", ReadCmd, &builtinRead) != TCL_OK ||
        Wrap(interp, "::tcl::chan::read", ReadCmd, &builtinChanRead) != TCL_OK) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("cannot guard the reads of stdin", -1));
        return TCL_ERROR;
    }
    return TCL_OK;
}

int Consoleguard_Init(Tcl_Interp* interp) {
    if (Tcl_InitStubs(interp, "8.6", 0) == NULL)
        return TCL_ERROR;
    Tcl_CreateObjCommand(interp, "::qv::console::guarded", GuardedCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "::qv::console::interruptRunning", InterruptRunningCmd, NULL,
                         NULL);
    Tcl_CreateObjCommand(interp, "::qv::console::running", RunningCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "::qv::console::guardReads", GuardReadsCmd, NULL, NULL);
    return Tcl_PkgProvide(interp, "Consoleguard", "1.0");
}
