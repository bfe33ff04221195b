// DosSleep: a pause that a thread kill can end.
#include "doscalls.h"
#include "killable_poll.h"

#include <climits>
#include <sched.h>
#include <span>

APIRET DosSleep(ULONG msec) {
    if (msec == 0) {
        ::sched_yield();
        return NO_ERROR;
    }
    // No descriptors: the kill descriptor alone, until the time is up.
    int timeout = msec > static_cast<ULONG>(INT_MAX) ? INT_MAX : static_cast<int>(msec);
    dos::pollKillable(std::span<pollfd>(), timeout);
    return NO_ERROR;
}
