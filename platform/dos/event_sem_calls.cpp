// Event semaphores, private to the process. Named semaphores are not
// offered: nothing outside the process could open them.
#include "base/fault_injection.h"
#include "doscalls.h"
#include "event_sem_table.h"

APIRET DosCreateEventSem(PCSZ pszName, PHEV phev, ULONG flAttr, BOOL32 fState) {
    // DC_SEM_SHARED is accepted but changes nothing; any other attribute bit is refused.
    if (phev == nullptr || (flAttr & ~static_cast<ULONG>(DC_SEM_SHARED)) != 0)
        return ERROR_INVALID_PARAMETER;
    if (pszName != nullptr)
        return ERROR_INVALID_NAME;
    // Comes after the argument checks, so a bad argument keeps its own error code even under
    // injection.
    if (base::injectedFailure("DOS_FAIL", "DosCreateEventSem"))
        return ERROR_TOO_MANY_HANDLES;
    // Any nonzero fState creates the semaphore already posted, with a count of 1.
    return dos::EventSemTable::instance().create(fState != FALSE, phev);
}

APIRET DosWaitEventSem(HEV hev, ULONG ulTimeout) {
    return dos::EventSemTable::instance().wait(hev, ulTimeout);
}

APIRET DosResetEventSem(HEV hev, PULONG pulPostCt) {
    // A null pulPostCt is accepted here and the count is simply not reported; DosQueryEventSem
    // refuses null.
    return dos::EventSemTable::instance().reset(hev, pulPostCt);
}

APIRET DosPostEventSem(HEV hev) {
    return dos::EventSemTable::instance().post(hev);
}

APIRET DosQueryEventSem(HEV hev, PULONG pulPostCt) {
    return dos::EventSemTable::instance().query(hev, pulPostCt);
}

APIRET DosCloseEventSem(HEV hev) {
    return dos::EventSemTable::instance().close(hev);
}
