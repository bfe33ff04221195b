#include "child_table.h"

#include "api_error.h"
#include "doscalls.h"
#include "killable_poll.h"
#include "process_tree.h"

#include "pidfd.h"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace dos {

// Registers an eventfd that adopt() pokes, so that a blocked wait for any
// child also notices children started after it began.
class ChildTable::WaiterSlot {
public:
    explicit WaiterSlot(ChildTable& table) : table_(table) {
        fd_.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
        if (fd_.valid())
            table_.waiters_.push_back(fd_.get()); // caller holds the table lock
    }
    ~WaiterSlot() {
        std::lock_guard<std::mutex> g(table_.lock_);
        auto& w = table_.waiters_;
        w.erase(std::remove(w.begin(), w.end(), fd_.get()), w.end());
    }
    int fd() const { return fd_.get(); }

private:
    ChildTable& table_;
    UniqueFd fd_;
};

ChildTable& ChildTable::instance() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto* table = new ChildTable;
    return *table;
}

APIRET ChildTable::adopt(pid_t pid, bool privateChild) {
    UniqueFd fd(pidfdOpen(pid));
    if (!fd.valid()) {
        // Unreaped, so the id is still this child's.
        const int err = errno;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return apiErrorFromErrno(err);
    }
    std::lock_guard<std::mutex> g(lock_);
    entries_[pid] = Entry{std::make_shared<UniqueFd>(std::move(fd)), false, privateChild};
    wakeWaiters();
    return NO_ERROR;
}

void ChildTable::makePublic(pid_t pid) {
    std::lock_guard<std::mutex> g(lock_);
    auto it = entries_.find(pid);
    if (it != entries_.end())
        it->second.privateChild = false;
    wakeWaiters();
}

void ChildTable::wakeWaiters() {
    const std::uint64_t one = 1;
    for (int fd : waiters_)
        [[maybe_unused]] auto n = ::write(fd, &one, sizeof one);
}

// Called with the lock held: collects pid if it has ended, keeping the zombie.
bool ChildTable::tryCollect(pid_t pid, const std::shared_ptr<UniqueFd>& fd, ChildEnd& end) {
    auto it = entries_.find(pid);
    if (it == entries_.end() || it->second.collected || it->second.pidfd != fd)
        return false;
    siginfo_t info{};
    if (::waitid(P_PIDFD, static_cast<id_t>(fd->get()), &info, WEXITED | WNOWAIT | WNOHANG) < 0) {
        // Reaped behind our back: the id is no longer ours to hold.
        entries_.erase(it);
        end = ChildEnd{pid, false, 0};
        return true;
    }
    if (info.si_pid == 0)
        return false;
    it->second.collected = true;
    end = ChildEnd{pid, info.si_code == CLD_EXITED, info.si_status};
    return true;
}

ChildTable::Wait ChildTable::collect(pid_t pid, bool block, ChildEnd& end) {
    for (;;) {
        std::vector<std::pair<pid_t, std::shared_ptr<UniqueFd>>> running;
        std::unique_ptr<WaiterSlot> slot;
        {
            std::lock_guard<std::mutex> g(lock_);
            if (pid != 0) {
                auto it = entries_.find(pid);
                if (it == entries_.end() || it->second.collected)
                    return Wait::UnknownPid;
                running.emplace_back(pid, it->second.pidfd);
            } else {
                for (auto& [id, e] : entries_)
                    if (!e.collected && !e.privateChild)
                        running.emplace_back(id, e.pidfd);
            }
            if (running.empty())
                return Wait::NoChildren;
            if (block)
                slot = std::make_unique<WaiterSlot>(*this);
        }

        std::vector<pollfd> fds;
        for (auto& r : running)
            fds.push_back(pollfd{r.second->get(), POLLIN, 0});
        if (slot)
            fds.push_back(pollfd{slot->fd(), POLLIN, 0});
        if (pollKillable(fds, block ? -1 : 0) < 0)
            return Wait::NotYet;

        std::lock_guard<std::mutex> g(lock_);
        for (std::size_t i = 0; i < running.size(); ++i)
            if (fds[i].revents != 0 && tryCollect(running[i].first, running[i].second, end))
                return Wait::Ended;
        if (!block)
            return Wait::NotYet;
    }
}

// Our own children that are not in the table but were handed to us as their
// subreaper, opened with their descendants. An unreaped child's id cannot
// pass to anyone else, and only reapOrphans reaps them, under the same lock.
// Called with lock_ held.
std::vector<UniqueFd> ChildTable::openOrphans() {
    std::vector<UniqueFd> found;
    const pid_t self = ::getpid();
    // One pass over /proc for all of them: a tree that keeps detaching hands
    // us hundreds, and a pass each made the kill take minutes.
    std::optional<ProcessTree> tree;
    for (pid_t pid : ownChildren()) {
        if (entries_.count(pid) != 0)
            continue;
        UniqueFd fd(pidfdOpen(pid));
        ProcStat st;
        // Handed to us from a child's tree: still in the process group of
        // one of our children, or in a session of its own (detached). One in
        // our own session and another group was started by this process by
        // other means: not ours to kill.
        if (!fd.valid() || !readProcStat(pid, st) || st.ppid != self ||
            (entries_.count(st.pgrp) == 0 && st.session == ::getsid(0)))
            continue;
        if (!tree)
            tree = readProcessTree();
        for (auto& d : openDescendants(*tree, pid, fd.get()))
            found.push_back(std::move(d));
        found.push_back(std::move(fd));
    }
    return found;
}

void ChildTable::killLocked(std::map<pid_t, Entry>::iterator it, bool tree) {
    const pid_t pid = it->first;
    const int fd = it->second.pidfd->get();
    if (tree) {
        // Found before anything is killed: a killed parent's children are
        // handed to another parent and could no longer be told apart.
        auto descendants = openDescendants(pid, fd);
        ::kill(-pid, SIGKILL); // the group's id is the child's, held by us
        for (auto& d : descendants)
            pidfdSignal(d.get(), SIGKILL);
    }
    pidfdSignal(fd, SIGKILL);
}

APIRET ChildTable::kill(pid_t pid, bool tree) {
    std::lock_guard<std::mutex> g(lock_);
    auto it = entries_.find(pid);
    if (it == entries_.end())
        return ERROR_INVALID_PROCID;
    const int fd = it->second.pidfd->get();
    if (pidfdSignal(fd, 0) < 0 && errno == ESRCH) {
        // Reaped behind our back: the id may belong to someone else now.
        entries_.erase(it);
        return ERROR_INVALID_PROCID;
    }
    // Opened, like the descendants, before anything is killed.
    auto orphans = tree ? openOrphans() : std::vector<UniqueFd>{};
    killLocked(it, tree);
    for (auto& o : orphans)
        pidfdSignal(o.get(), SIGKILL);
    if (it->second.collected) {
        siginfo_t info{};
        ::waitid(P_PIDFD, static_cast<id_t>(fd), &info, WEXITED);
        entries_.erase(it);
    }
    return NO_ERROR;
}

void ChildTable::killAll() {
    std::lock_guard<std::mutex> g(lock_);
    auto orphans = openOrphans();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        killLocked(it, true);
    for (auto& o : orphans)
        pidfdSignal(o.get(), SIGKILL);
    // A descendant that forked while the tree was being killed is handed to
    // us once its parent has died: kill and reap until none is left, so
    // that a tree that keeps detaching cannot slip through one snapshot.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (;;) {
        for (pid_t pid : ownChildren()) {
            siginfo_t info{};
            if (entries_.count(pid) == 0)
                ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG);
        }
        orphans = openOrphans();
        bool childrenLeft = !orphans.empty();
        for (auto& o : orphans)
            pidfdSignal(o.get(), SIGKILL);
        for (auto& [pid, entry] : entries_) {
            // Until a child has ended, its children are not yet ours.
            pollfd ended{entry.pidfd->get(), POLLIN, 0};
            childrenLeft |= ::poll(&ended, 1, 0) == 0;
        }
        if (!childrenLeft || std::chrono::steady_clock::now() > deadline)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ChildTable::reapOrphans() {
    std::lock_guard<std::mutex> start(startLock_);
    std::lock_guard<std::mutex> g(lock_);
    for (pid_t pid : ownChildren()) {
        if (entries_.count(pid) != 0)
            continue;
        siginfo_t info{};
        ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG);
    }
}

void ChildTable::release(pid_t pid) {
    std::lock_guard<std::mutex> g(lock_);
    auto it = entries_.find(pid);
    if (it == entries_.end())
        return;
    siginfo_t info{};
    ::waitid(P_PIDFD, static_cast<id_t>(it->second.pidfd->get()), &info, WEXITED);
    entries_.erase(it);
}

bool ChildTable::holds(pid_t pid, bool* collected) {
    std::lock_guard<std::mutex> g(lock_);
    auto it = entries_.find(pid);
    if (it == entries_.end())
        return false;
    if (collected != nullptr)
        *collected = it->second.collected;
    return true;
}

} // namespace dos
