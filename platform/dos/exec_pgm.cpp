// Program execution. The child gets its own process group, so that it can be
// ended together with everything it starts; default signal handling and an
// empty signal mask, whatever this process uses; and of our descriptors only
// 0, 1 and 2.
#include "api_error.h"
#include "arg_block.h"
#include "base/thread_control.h"
#include "child_table.h"
#include "doscalls.h"
#include "program_search.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <spawn.h>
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

class SpawnSetup {
public:
    SpawnSetup() {
        ::posix_spawnattr_init(&attr_);
        ::posix_spawn_file_actions_init(&actions_);
        sigset_t all, none;
        sigfillset(&all);
        sigemptyset(&none);
        ::posix_spawnattr_setsigdefault(&attr_, &all);
        ::posix_spawnattr_setsigmask(&attr_, &none);
        ::posix_spawnattr_setpgroup(&attr_, 0);
        ::posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF |
                                               POSIX_SPAWN_SETSIGMASK);
        ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    }
    ~SpawnSetup() {
        ::posix_spawn_file_actions_destroy(&actions_);
        ::posix_spawnattr_destroy(&attr_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // posix_spawn reports a failed exec as its result, so no failure goes
    // unnoticed.
    int spawn(pid_t& pid, const std::string& path, char* const argv[], char* const envp[]) {
        return ::posix_spawn(&pid, path.c_str(), &actions_, &attr_, argv, envp);
    }

private:
    posix_spawnattr_t attr_;
    posix_spawn_file_actions_t actions_;
};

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

    pid_t pid = 0;
    SpawnSetup setup;
    int err = setup.spawn(pid, found.path, argv.data(), pEnv != nullptr ? envv.data() : environ);
    if (err != 0) {
        reportFailure(pObjname, cbObjname, found.path);
        return dos::apiErrorFromErrno(err);
    }
    if (APIRET rc = dos::ChildTable::instance().adopt(pid, execFlag == EXEC_SYNC)) {
        reportFailure(pObjname, cbObjname, found.path);
        return rc;
    }
    if (execFlag == EXEC_SYNC)
        return finishSync(pid, pRes);
    pRes->codeTerminate = static_cast<ULONG>(pid);
    pRes->codeResult = 0;
    return NO_ERROR;
}
