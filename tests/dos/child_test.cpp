// Waiting for children and killing them, with real processes.
#include "dos/child_table.h"
#include "dos/process_tree.h"
#include "dos_test_support.h"

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

namespace {

using qvtest::helperName;
using qvtest::Pipe;

// Reads one line (a process id printed by a shell) from fd.
pid_t readPid(HFILE fd) {
    // Reads byte by byte so that nothing after the newline is consumed. End of file before a digit
    // gives 0, which callers can tell from a real process id.
    std::string line;
    char c;
    while (line.find('\n') == std::string::npos && crt::read(fd, &c, 1) == 1)
        line += c;
    return static_cast<pid_t>(std::atol(line.c_str()));
}

bool waitUntil(const std::function<bool()>& condition) {
    return qvtest::waitUntil(condition, qvtest::kPatience, std::chrono::milliseconds(2));
}

// A process that is none of our children's business: started directly, in a
// process group of its own, as another program on the machine would be.
class Stranger {
public:
    // Started with posix_spawn and not DosExecPgm, so the code under test has no record of it.
    Stranger() {
        std::string path = qvtest::ownDirectory() + "/" + helperName();
        char* argv[] = {const_cast<char*>(helperName()), const_cast<char*>("sleep"), nullptr};
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        // Group 0 makes the new process leader of a group numbered like its own id, so a mistaken
        // kill of the group with that id would hit it too.
        posix_spawnattr_setpgroup(&attr, 0);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        if (::posix_spawn(&pid_, path.c_str(), nullptr, &attr, argv, environ) == 0)
            fd_ = dos::pidfdOpen(pid_);
        posix_spawnattr_destroy(&attr);
    }
    ~Stranger() {
        // The signal goes through the pidfd, which stays bound to this process whatever becomes of
        // its id. The waitpid names this one id, so the ends of other children are left for their
        // own tests.
        if (fd_ >= 0) {
            dos::pidfdSignal(fd_, SIGKILL);
            ::close(fd_);
        }
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }
    Stranger(const Stranger&) = delete;
    Stranger& operator=(const Stranger&) = delete;
    pid_t pid() const { return pid_; }
    // A pidfd turns readable when its process ends, even before it is reaped, so polling with a
    // timeout of 0 tells the present state. A stranger that failed to start counts as not alive.
    bool alive() const { return fd_ >= 0 && !qvtest::hasEnded(fd_, 0); }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
};

// Asks the kernel to give the next new process the id pid; false where this
// system does not let us (then ids come in the usual order).
bool steerNextPid(pid_t pid) {
    int fd = ::open("/proc/sys/kernel/ns_last_pid", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The file holds the last id given out and the kernel searches upward from there, so pid - 1
    // makes pid the next candidate. If that id is still held, the next free one is used.
    std::string text = std::to_string(pid - 1);
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// The pipe closes on return, so the helper's output has no reader afterwards. This suits only
// modes that write nothing, such as sleep and exit.
PID startHelper(const std::string& params) {
    Pipe out;
    auto l = qvtest::launch(helperName(), params, static_cast<int>(out.write));
    EXPECT_EQ(l.rc, NO_ERROR);
    return l.pid;
}

TEST(Wait, WithoutChildrenReturnsAtOnce) {
    qvtest::drainChildren();
    // An arbitrary mark, to show that a wait without children leaves the status untouched.
    int status = 1234;
    errno = 0;
    EXPECT_EQ(crt::wait(&status), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(status, 1234);
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, nullptr, nullptr, 0), ERROR_WAIT_NO_CHILDREN);
}

class NormalEnd : public ::testing::TestWithParam<int> {};

// The status is the plain exit code, not the encoded value of waitpid: exit code 3 arrives as 3,
// not as 768. 255 is the largest code that fits.
TEST_P(NormalEnd, GivesThePidAndTheExitCode) {
    qvtest::drainChildren();
    PID pid = startHelper("exit " + std::to_string(GetParam()));
    int status = -1;
    EXPECT_EQ(crt::wait(&status), static_cast<int>(pid));
    EXPECT_EQ(status, GetParam());
    EXPECT_EQ(crt::wait(&status), -1) << "collected once only";
}

INSTANTIATE_TEST_SUITE_P(Codes, NormalEnd, ::testing::Values(0, 3, 255));

TEST(Wait, ChildKilledFromOutsideGivesMinusOneAndTheSignal) {
    qvtest::drainChildren();
    PID pid = startHelper("sleep");
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0); // unreaped: still our child's id
    // A return of -1 stands both for a child ended by a signal and for no child at all. Here the
    // status, set to the signal number, tells the two apart.
    int status = -1;
    EXPECT_EQ(crt::wait(&status), -1);
    EXPECT_EQ(status, SIGTERM);
    EXPECT_EQ(crt::wait(&status), -1);
}

// crt::wait reports the end without reaping the process. The kernel cannot give the id away while
// the zombie exists, so a later tree kill by that id still means this child.
TEST(Wait, EndedChildIsHeldAsAZombieUntilKilled) {
    qvtest::drainChildren();
    PID pid = startHelper("exit 0");
    ASSERT_EQ(crt::wait(nullptr), static_cast<int>(pid));
    dos::ProcStat st;
    ASSERT_TRUE(dos::readProcStat(static_cast<pid_t>(pid), st));
    EXPECT_EQ(st.state, 'Z') << "its id must stay ours";

    EXPECT_EQ(DosKillProcess(DKP_PROCESSTREE, pid), NO_ERROR);
    errno = 0;
    // Asks the kernel directly: ECHILD shows that the zombie is really gone and not merely
    // forgotten by the child table.
    EXPECT_EQ(::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD) << "the kill reaps it";
    EXPECT_EQ(DosKillProcess(DKP_PROCESSTREE, pid), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, pid), ERROR_INVALID_PROCID);
}

// A naive kill after the wait (reaping in wait, then kill(-pid)) would hit a
// stranger that took over the id. The id is steered onto the stranger where
// the system allows; where it is still held, the stranger gets another one.
TEST(KillAfterWait, NeverReachesAProcessThatTookOverTheId) {
    qvtest::drainChildren();
    const PID pid = startHelper("exit 0");
    ASSERT_EQ(crt::wait(nullptr), static_cast<int>(pid));

    // The result does not matter here: steered or not, the zombie still occupies the id and the
    // stranger must get another.
    steerNextPid(static_cast<pid_t>(pid));
    Stranger first;
    ASSERT_GT(first.pid(), 0);
    EXPECT_NE(first.pid(), static_cast<pid_t>(pid)) << "the held zombie keeps the id";
    EXPECT_EQ(DosKillProcess(DKP_PROCESSTREE, pid), NO_ERROR);
    EXPECT_TRUE(first.alive());

    // Now the id is free: a stranger may really get it.
    std::unique_ptr<Stranger> second;
    // Another process on the machine may take the freed id first, so several tries are made. Each
    // new stranger exists before the one it replaces is ended.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (!steerNextPid(static_cast<pid_t>(pid)))
            break;
        second = std::make_unique<Stranger>();
        if (second->pid() == static_cast<pid_t>(pid))
            break;
    }
    // Where ids cannot be steered, the stranger has a different id, and the test still checks that
    // the old one is refused.
    if (!second)
        second = std::make_unique<Stranger>();
    EXPECT_EQ(DosKillProcess(DKP_PROCESSTREE, pid), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, pid), ERROR_INVALID_PROCID);
    EXPECT_TRUE(second->alive());
    EXPECT_TRUE(first.alive());
}

TEST(KillProcess, RefusesProcessesWeDidNotStart) {
    qvtest::drainChildren();
    Stranger stranger;
    ASSERT_GT(stranger.pid(), 0);
    for (ULONG action : {ULONG(DKP_PROCESSTREE), ULONG(DKP_PROCESS)})
        EXPECT_EQ(DosKillProcess(action, static_cast<PID>(stranger.pid())), ERROR_INVALID_PROCID);
    // To the system's kill, 0 means the caller's own process group, so it must be refused and not
    // passed on.
    EXPECT_EQ(DosKillProcess(DKP_PROCESSTREE, 0), ERROR_INVALID_PROCID);
    EXPECT_TRUE(stranger.alive());
}

struct TreeCase {
    const char* what;
    const char* script; // prints the grandchild's id, then waits
    // True when the grandchild moves to a session of its own, out of reach of a signal to the
    // child's group.
    bool leavesGroup;
    friend std::ostream& operator<<(std::ostream& os, const TreeCase& c) { return os << c.what; }
};

class TreeKill : public ::testing::TestWithParam<TreeCase> {};

TEST_P(TreeKill, EndsTheChildAndItsDescendants) {
    qvtest::drainChildren();
    Pipe out;
    auto l = qvtest::launch("sh", std::string("-c \"") + GetParam().script + "\"",
                            static_cast<int>(out.write));
    ASSERT_EQ(l.rc, NO_ERROR);
    const pid_t child = static_cast<pid_t>(l.pid);
    // Reading the id also waits until the shell has started the grandchild, so the kill cannot
    // come too early.
    const pid_t grandchild = readPid(out.read);
    ASSERT_GT(grandchild, 0);
    // Opened before the kill, while both ids are certain to be in use, so that the later checks
    // watch exactly these processes.
    int childFd = dos::pidfdOpen(child);
    int grandFd = dos::pidfdOpen(grandchild);
    ASSERT_GE(childFd, 0);
    ASSERT_GE(grandFd, 0);
    if (GetParam().leavesGroup) {
        // Only once it has its own session does the group kill miss it.
        ASSERT_TRUE(waitUntil([&] {
            // setsid makes its caller a group leader, so a group equal to its own id shows that
            // the move has happened.
            dos::ProcStat st;
            return dos::readProcStat(grandchild, st) && st.pgrp == grandchild;
        }));
    }

    EXPECT_EQ(DosKillProcess(DKP_PROCESSTREE, l.pid), NO_ERROR);
    EXPECT_TRUE(qvtest::hasEnded(childFd, qvtest::patienceMs()));
    EXPECT_TRUE(qvtest::hasEnded(grandFd, qvtest::patienceMs()));
    int status = 0;
    EXPECT_EQ(crt::wait(&status), -1);
    EXPECT_EQ(status, SIGKILL);
    ::close(childFd);
    ::close(grandFd);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, TreeKill,
    ::testing::Values(TreeCase{"inGroup", "sleep 300 & echo $!; sleep 300", false},
                      TreeCase{"ownSession", "setsid sleep 300 & echo $!; sleep 300", true}),
    [](const auto& info) { return std::string(info.param.what); });

// DKP_PROCESS ends the shell alone, and collecting it does not end its background sleep. Both
// pidfds are opened first, so each process can be watched separately.
TEST(KillProcess, SingleProcessLeavesDescendantsToALaterTreeKill) {
    qvtest::drainChildren();
    Pipe out;
    auto l =
        qvtest::launch("sh", "-c \"sleep 300 & echo $!; sleep 300\"", static_cast<int>(out.write));
    ASSERT_EQ(l.rc, NO_ERROR);
    const pid_t grandchild = readPid(out.read);
    int childFd = dos::pidfdOpen(static_cast<pid_t>(l.pid));
    int grandFd = dos::pidfdOpen(grandchild);
    ASSERT_GE(grandFd, 0);

    EXPECT_EQ(DosKillProcess(DKP_PROCESS, l.pid), NO_ERROR);
    EXPECT_TRUE(qvtest::hasEnded(childFd, qvtest::patienceMs()));
    EXPECT_EQ(crt::wait(nullptr), -1);
    EXPECT_FALSE(qvtest::hasEnded(grandFd, 0));

    // The collected child is held as a zombie, so its group can still be
    // ended through it: the grandchild and the shell's other child with it.
    EXPECT_EQ(DosKillProcess(DKP_PROCESSTREE, l.pid), NO_ERROR);
    EXPECT_TRUE(qvtest::hasEnded(grandFd, qvtest::patienceMs()));
    EXPECT_EQ(DosKillProcess(DKP_PROCESSTREE, l.pid), ERROR_INVALID_PROCID);
    ::close(childFd);
    ::close(grandFd);
}

// An id of 0 stands for whichever child there is. The end is split in two: codeTerminate tells how
// it came about, codeResult holds the signal or the exit code.
TEST(DosWaitChild, ReportsHowAChildEnded) {
    qvtest::drainChildren();
    PID sleeper = startHelper("sleep");
    RESULTCODES res{};
    PID who = 0;
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, &res, &who, sleeper),
              ERROR_CHILD_NOT_COMPLETE);
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, &res, &who, 0), ERROR_CHILD_NOT_COMPLETE);

    ASSERT_EQ(DosKillProcess(DKP_PROCESS, sleeper), NO_ERROR);
    ASSERT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &res, &who, sleeper), NO_ERROR);
    EXPECT_EQ(who, sleeper);
    EXPECT_EQ(res.codeTerminate, static_cast<ULONG>(TC_KILLPROCESS));
    EXPECT_EQ(res.codeResult, static_cast<ULONG>(SIGKILL));
    // Naming a collected child gives ERROR_INVALID_PROCID, whereas asking for any child when none
    // is left gives ERROR_WAIT_NO_CHILDREN, as at the end of this test.
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &res, &who, sleeper), ERROR_INVALID_PROCID)
        << "already collected";

    PID quitter = startHelper("exit 5");
    ASSERT_EQ(DosWaitChild(DCWA_PROCESSTREE, DCWW_WAIT, &res, &who, 0), NO_ERROR);
    EXPECT_EQ(who, quitter);
    EXPECT_EQ(res.codeTerminate, static_cast<ULONG>(TC_EXIT));
    EXPECT_EQ(res.codeResult, 5u);
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, &res, &who, 0), ERROR_WAIT_NO_CHILDREN);
}

} // namespace
