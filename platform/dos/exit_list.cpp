// The exit list: routines run once as the process ends, whether by exit()
// or by a signal the child guards handle.
#include "doscalls.h"

#include "child_guard.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

struct ExitList {
    std::mutex lock;
    std::vector<PFNEXITLIST> routines;
    pid_t owner = 0; // the process that added them: a forked copy runs none
    bool ran = false;
};

ExitList& exitList() {
    static ExitList* l = new ExitList(); // outlives the exit handlers
    return *l;
}

void runAll(ULONG termCode) {
    ExitList& l = exitList();
    std::vector<PFNEXITLIST> routines;
    {
        std::lock_guard<std::mutex> g(l.lock);
        if (l.ran || l.owner != ::getpid())
            return;
        l.ran = true;
        routines = l.routines;
    }
    // The last added first, as the routines undo what came before them.
    for (auto it = routines.rbegin(); it != routines.rend(); ++it)
        (*it)(termCode);
}

} // namespace

APIRET DosExitList(ULONG ulOrderCode, PFNEXITLIST pfn) {
    if (pfn == nullptr || (ulOrderCode != EXLST_ADD && ulOrderCode != EXLST_REMOVE))
        return ERROR_INVALID_PARAMETER;
    static std::once_flag hooked;
    std::call_once(hooked, [] {
        std::atexit([] { runAll(TC_EXIT); });
        dos::atSignalDeath([] { runAll(TC_KILLPROCESS); });
    });
    ExitList& l = exitList();
    std::lock_guard<std::mutex> g(l.lock);
    if (l.owner != ::getpid()) {
        l.routines.clear();
        l.owner = ::getpid();
        l.ran = false;
    }
    auto at = std::find(l.routines.begin(), l.routines.end(), pfn);
    if (ulOrderCode == EXLST_ADD && at == l.routines.end())
        l.routines.push_back(pfn);
    else if (ulOrderCode == EXLST_REMOVE && at != l.routines.end())
        l.routines.erase(at);
    return NO_ERROR;
}
