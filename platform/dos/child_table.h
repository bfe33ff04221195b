// The child processes we started, and how they are waited for and killed.
//
// Ids must never lead a kill to a process that merely reuses the id of a
// child we once had. A child's id stays ours until its end is reaped, so:
//  - a wait that sees a child end collects it with WNOWAIT and keeps the
//    zombie; its id, which is also the id of its process group, cannot be
//    given to anyone else while the zombie exists;
//  - a kill signals only children still in the table (running or held as a
//    zombie), the child itself through its pidfd and its group through the
//    group id, which the held id keeps from being reused; descendants that
//    left the group are found through /proc and signalled through pidfds;
//  - processes handed to us as their subreaper (see child_guard.h) are
//    killed with any tree, since they descend from one of our children, and
//    reaped when they end;
//  - a held zombie is reaped only by a kill (after its signals went out) or
//    when the process ends, and the entry goes with it, so a later kill of
//    the same id is refused without signalling anything.
// This relies on SIGCHLD not being ignored (which makes the kernel reap at
// once); a child found reaped behind our back is dropped and never signalled.
#pragma once

#include "os2def.h"
#include "unique_fd.h"

#include <map>
#include <memory>
#include <mutex>
#include <sys/types.h>
#include <vector>

namespace dos {

struct ChildEnd {
    pid_t pid = 0;
    bool exited = false; // false: ended by a signal
    int code = 0;        // exit code, or the signal number
};

// RESULTCODES.codeTerminate for end (TC_EXIT, TC_KILLPROCESS, ...).
ULONG terminationCode(const ChildEnd& end);

class ChildTable {
public:
    static ChildTable& instance();

    // Takes over a child just started in a process group of its own. A
    // private child is waited for only by name (DosExecPgm's synchronous
    // form), never by a wait for any child. On failure the child is killed
    // and reaped, and the error is returned.
    APIRET adopt(pid_t pid, bool privateChild);
    void makePublic(pid_t pid);

    enum class Wait { Ended, NoChildren, NotYet, UnknownPid };
    // Waits for the end of child pid (0: any public child) that has not been
    // collected yet, and collects it. block false: NotYet when none has
    // ended. Killable.
    Wait collect(pid_t pid, bool block, ChildEnd& end);

    // Kills child pid (with its process group and descendants when tree is
    // set); a collected child is reaped afterwards.
    APIRET kill(pid_t pid, bool tree);

    // Kills every child in the table with its tree, and the orphans handed
    // to us, when the process must end.
    void killAll();

    // Reaps the orphans handed to this process (it is their subreaper) that
    // have ended; children in the table are left alone.
    void reapOrphans();

    // Held from a child's start until it is in the table, so that the
    // reaping of orphans cannot take a child that is not in it yet.
    std::mutex& startLock() { return startLock_; }

    // Reaps a collected child and forgets it (DosExecPgm's synchronous form).
    void release(pid_t pid);

    // For inspection: whether pid is in the table, and whether collected.
    bool holds(pid_t pid, bool* collected = nullptr);

private:
    struct Entry {
        std::shared_ptr<UniqueFd> pidfd; // shared with waiters polling it
        bool collected = false;
        bool privateChild = false;
    };
    class WaiterSlot;

    void wakeWaiters();
    void killLocked(std::map<pid_t, Entry>::iterator it, bool tree);
    std::vector<UniqueFd> openOrphans();
    bool tryCollect(pid_t pid, const std::shared_ptr<UniqueFd>& fd, ChildEnd& end);

    std::mutex startLock_; // taken before lock_
    std::mutex lock_;
    std::map<pid_t, Entry> entries_;
    std::vector<int> waiters_; // eventfds of blocked waits, poked on adopt
};

} // namespace dos
