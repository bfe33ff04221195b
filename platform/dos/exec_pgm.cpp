// Program execution. The child gets its own process group, so that it can be
// ended together with everything it starts; default signal handling and an
// empty signal mask, whatever this process uses; of our descriptors only 0,
// 1 and 2; and it dies with this process (see spawn_child.h).
#include "api_error.h"
#include "arg_block.h"
#include "base/thread_control.h"
#include "child_guard.h"
#include "child_table.h"
#include "doscalls.h"
#include "program_search.h"
#include "spawn_child.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

extern char** environ;

namespace {

void reportFailure(PCHAR buffer, LONG size, const std::string& name) {
    if (buffer == nullptr || size <= 0)
        return;
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// EXEC_SYNC: waits for the child and reaps it. If the waiting thread is
// killed, the child becomes an ordinary one, for wait and DosKillProcess.
APIRET finishSync(pid_t pid, PRESULTCODES pRes) {
    auto& table = dos::ChildTable::instance();
    dos::ChildEnd end;
    try {
        if (table.collect(pid, true, end) != dos::ChildTable::Wait::Ended)
            return ERROR_INVALID_FUNCTION;
    } catch (const base::ThreadKilled&) {
        table.makePublic(pid);
        throw;
    }
    table.release(pid);
    pRes->codeTerminate = dos::terminationCode(end);
    pRes->codeResult = static_cast<ULONG>(end.code);
    return NO_ERROR;
}

} // namespace

// The parameter string of pArg is split at blanks into separate arguments
// (double quotes group); see splitArgumentBlock.
APIRET DosExecPgm(PCHAR pObjname, LONG cbObjname, ULONG execFlag, PCSZ pArg, PCSZ pEnv,
                  PRESULTCODES pRes, PCSZ pName) {
    if (pName == nullptr || pRes == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (execFlag != EXEC_SYNC && execFlag != EXEC_ASYNC && execFlag != EXEC_ASYNCRESULT)
        return ERROR_INVALID_FUNCTION;

    const auto found = dos::findProgram(pName, dos::programSearchDirs());
    if (found.error != NO_ERROR) {
        reportFailure(pObjname, cbObjname, found.failed);
        return found.error;
    }

    auto args = dos::splitArgumentBlock(pArg);
    if (args.empty())
        args.emplace_back(pName);
    auto argv = pointers(args);
    auto envStrings = dos::splitEnvironmentBlock(pEnv);
    auto envv = pointers(envStrings);

    dos::armChildGuards();
    pid_t pid = 0;
    {
        auto& table = dos::ChildTable::instance();
        std::lock_guard<std::mutex> g(table.startLock());
        int err =
            dos::spawnChild(found.path, argv.data(), pEnv != nullptr ? envv.data() : environ, pid);
        if (err != 0) {
            reportFailure(pObjname, cbObjname, found.path);
            return dos::apiErrorFromErrno(err);
        }
        if (APIRET rc = table.adopt(pid, execFlag == EXEC_SYNC)) {
            reportFailure(pObjname, cbObjname, found.path);
            return rc;
        }
    }
    if (execFlag == EXEC_SYNC)
        return finishSync(pid, pRes);
    pRes->codeTerminate = static_cast<ULONG>(pid);
    pRes->codeResult = 0;
    return NO_ERROR;
}
