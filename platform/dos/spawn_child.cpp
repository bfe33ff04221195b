// A parent-death signal belongs to the thread that forked, not the process,
// so every child is forked by one thread that lives as long as the process;
// a child started from a short-lived thread would otherwise die with it.
#include "spawn_child.h"

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <fcntl.h>
#include <linux/close_range.h>
#include <mutex>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace dos {

namespace {

struct Request {
    const std::string* path;
    char* const* argv;
    char* const* envp;
    pid_t pid = 0;
    int error = 0;
    bool done = false;
};

// Never destroyed: the spawner thread waits on it while the process exits.
struct Spawner {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<Request*> queue;
    bool running = false;
};

Spawner& spawner() {
    static auto* s = new Spawner;
    return *s;
}

// Runs in the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void becomeChild(const Request& r, pid_t parent, int errorFd) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig)
        ::sigaction(sig, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) // the parent died before the signal was set
        ::_exit(127);
    if (::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        for (int fd = 3; fd < 65536; ++fd)
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    ::execve(r.path->c_str(), r.argv, r.envp);
    int err = errno;
    [[maybe_unused]] auto n = ::write(errorFd, &err, sizeof err);
    ::_exit(127);
}

// The exec's error comes back through a pipe that a successful exec closes.
void forkAndExec(Request& r) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        r.error = errno;
        return;
    }
    const pid_t parent = ::getpid();
    // Not fork: copying the page tables of a large process, and the faults on
    // every page it writes afterwards, cost more than the child's whole start.
    // The child shares our memory until it execs, so no handler of ours may
    // run in it: every signal stays blocked until it has reset them all.
    sigset_t all, before;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    const pid_t pid = ::vfork();
    if (pid == 0)
        becomeChild(r, parent, fds[1]);
    const int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        r.error = forkError;
        return;
    }
    int execError = 0;
    ssize_t n;
    while ((n = ::read(fds[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    ::close(fds[0]);
    if (n == static_cast<ssize_t>(sizeof execError)) {
        ::waitpid(pid, nullptr, 0);
        r.error = execError;
        return;
    }
    r.pid = pid;
}

void spawnerLoop() {
    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
    Spawner& s = spawner();
    std::unique_lock<std::mutex> g(s.lock);
    for (;;) {
        s.changed.wait(g, [&] { return !s.queue.empty(); });
        Request* r = s.queue.front();
        s.queue.pop_front();
        g.unlock();
        forkAndExec(*r);
        g.lock();
        r->done = true;
        s.changed.notify_all();
    }
}

int spawnRequest(Request& r, pid_t& pid) {
    Spawner& s = spawner();
    std::unique_lock<std::mutex> g(s.lock);
    if (!s.running) {
        try {
            std::thread(spawnerLoop).detach();
            s.running = true;
        } catch (const std::system_error&) {
            forkAndExec(r); // no thread to spare: the child then dies with this one
            pid = r.pid;
            return r.error;
        }
    }
    s.queue.push_back(&r);
    s.changed.notify_all();
    s.changed.wait(g, [&] { return r.done; });
    pid = r.pid;
    return r.error;
}

} // namespace

int spawnChild(const std::string& path, char* const argv[], char* const envp[], pid_t& pid) {
    Request r{&path, argv, envp};
    return spawnRequest(r, pid);
}

} // namespace dos
