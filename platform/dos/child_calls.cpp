// Waiting for and killing the children we started; see child_table.h for
// why a kill can never reach a process that only reuses a child's id.
#include "child_table.h"
#include "crt.h"
#include "doscalls.h"

#include <cerrno>
#include <csignal>

namespace dos {

ULONG terminationCode(const ChildEnd& end) {
    if (end.exited)
        return TC_EXIT;
    switch (end.code) {
    case SIGKILL:
    case SIGTERM:
    case SIGINT:
    case SIGHUP:
        return TC_KILLPROCESS;
    case SIGSEGV:
    case SIGBUS:
    case SIGILL:
    case SIGFPE:
        return TC_TRAP;
    default:
        return TC_EXCEPTION;
    }
}

} // namespace dos

namespace crt {

int wait(int* status) {
    dos::ChildEnd end;
    if (dos::ChildTable::instance().collect(0, true, end) != dos::ChildTable::Wait::Ended) {
        errno = ECHILD;
        return -1;
    }
    if (status != nullptr)
        *status = end.code & (end.exited ? 0xFF : 0x7F);
    return end.exited ? end.pid : -1;
}

} // namespace crt

// DCWA_PROCESSTREE waits for the child itself, as DCWA_PROCESS does: its
// descendants are not ours to collect.
APIRET DosWaitChild(ULONG action, ULONG option, PRESULTCODES pres, PPID ppid, PID pid) {
    if ((action != DCWA_PROCESS && action != DCWA_PROCESSTREE) ||
        (option != DCWW_WAIT && option != DCWW_NOWAIT))
        return ERROR_INVALID_PARAMETER;
    dos::ChildEnd end;
    switch (
        dos::ChildTable::instance().collect(static_cast<pid_t>(pid), option == DCWW_WAIT, end)) {
    case dos::ChildTable::Wait::NoChildren:
        return ERROR_WAIT_NO_CHILDREN;
    case dos::ChildTable::Wait::NotYet:
        return ERROR_CHILD_NOT_COMPLETE;
    case dos::ChildTable::Wait::UnknownPid:
        return ERROR_INVALID_PROCID;
    case dos::ChildTable::Wait::Ended:
        break;
    }
    if (pres != nullptr) {
        pres->codeTerminate = dos::terminationCode(end);
        pres->codeResult = static_cast<ULONG>(end.code);
    }
    if (ppid != nullptr)
        *ppid = static_cast<PID>(end.pid);
    return NO_ERROR;
}

APIRET DosKillProcess(ULONG action, PID pid) {
    if (action != DKP_PROCESSTREE && action != DKP_PROCESS)
        return ERROR_INVALID_PARAMETER;
    if (pid == 0 || static_cast<pid_t>(pid) < 0)
        return ERROR_INVALID_PROCID;
    return dos::ChildTable::instance().kill(static_cast<pid_t>(pid), action == DKP_PROCESSTREE);
}

// Signal 0 only asks: a process of another user exists too (EPERM).
APIRET DosVerifyPidTid(PID pid, TID tid) {
    if (tid != 0)
        return ERROR_INVALID_PARAMETER;
    if (pid == 0 || static_cast<pid_t>(pid) < 0)
        return ERROR_INVALID_PROCID;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH ? NO_ERROR
                                                                     : ERROR_INVALID_PROCID;
}
