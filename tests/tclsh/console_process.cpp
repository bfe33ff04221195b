/*
 * Spawns a program on three pipes and collects what it prints, and makes the temporary directories
 * that tests work in. Input goes straight down one pipe, while all reading passes through
 * readSome, which polls both output streams and appends to out_ and err_. A descriptor of -1 means
 * closed, and the reading loops use that to know when a stream has ended. A caller sends, closes
 * the input if the program reads to its end, then calls finish, which drains the streams and reaps
 * the child. The destructor kills and reaps a child that was never waited for.
 */
#include "console_process.h"
#include "process_tree.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

extern char** environ;

namespace qvtest {

namespace {

// Long enough for a loaded machine; only there so a hang fails instead of
// blocking the run.
constexpr auto kGuard = std::chrono::seconds(60);

// Takes the reason from errno, so errno must still hold the failing call's error when this runs.
[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Resetting to -1 makes a second call harmless, so closeInput and the destructor can both close
// in_.
void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace

TempDir::TempDir() {
    // mkdtemp overwrites the X's in place, so the pattern needs a writable string, which then
    // holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-tclsh-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        fail("mkdtemp");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write(const std::string& name, const std::string& text) const {
    const auto file = path_ / name;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail("open");
    }
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!ok) {
        fail("write");
    }
    return file;
}

ConsoleProcess::ConsoleProcess(const std::string& program,
                               const std::map<std::string, std::string>& env) {
    // A console that exits before reading all its input must not kill the
    // test with SIGPIPE; the child gets the default action back below.
    ::signal(SIGPIPE, SIG_IGN);

    // Close-on-exec keeps these six descriptors out of the child; only the copies made by dup2
    // survive. Were the child to inherit the write end of its own input, it would never see end of
    // file.
    int inPipe[2], outPipe[2], errPipe[2];
    if (::pipe2(inPipe, O_CLOEXEC) != 0 || ::pipe2(outPipe, O_CLOEXEC) != 0 ||
        ::pipe2(errPipe, O_CLOEXEC) != 0) {
        fail("pipe2");
    }

    std::map<std::string, std::string> vars;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Splits at the first equals sign, so "A=b=c" gives the name A and the value "b=c".
        const auto eq = text.find('=');
        if (eq != std::string::npos) {
            vars[text.substr(0, eq)] = text.substr(eq + 1);
        }
    }
    for (const auto& [name, value] : env) {
        vars[name] = value;
    }
    std::vector<std::string> strings;
    for (const auto& [name, value] : vars) {
        strings.push_back(name + "=" + value);
    }
    // Pointers are taken only once strings is complete, because a growing vector moves its
    // elements and could leave earlier pointers dangling.
    std::vector<char*> envp;
    for (auto& s : strings) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
    const int rc = ::posix_spawn(&pid_, program.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);

    ::close(inPipe[0]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    in_ = inPipe[1];
    outFd_ = outPipe[0];
    errFd_ = errPipe[0];
    if (rc != 0) {
        // posix_spawn returns its error number instead of setting errno, where fail looks for it.
        errno = rc;
        fail("posix_spawn");
    }
}

ConsoleProcess::~ConsoleProcess() {
    closeFd(in_);
    closeFd(outFd_);
    closeFd(errFd_);
    // Once the child is reaped its number may belong to another process, so it must not be
    // signalled then.
    if (!waited_ && pid_ > 0) {
        killTree(pid_); // with whatever it started
        wait();
    }
}

void ConsoleProcess::send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(in_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return; // the console has gone; what it printed tells the rest
        }
        done += static_cast<size_t>(n);
    }
}

void ConsoleProcess::closeInput() {
    closeFd(in_);
}

bool ConsoleProcess::readSome(int timeoutMs) {
    pollfd fds[2];
    nfds_t count = 0;
    for (int fd : {outFd_, errFd_}) {
        if (fd >= 0) {
            fds[count++] = pollfd{fd, POLLIN, 0};
        }
    }
    if (count == 0) {
        return false;
    }
    const int ready = ::poll(fds, count, timeoutMs);
    if (ready < 0 && errno != EINTR) {
        fail("poll");
    }
    if (ready <= 0) {
        // An interrupted poll counts as progress, so the caller tries again with the time left; a
        // timeout gives false.
        return ready < 0;
    }
    for (nfds_t i = 0; i < count; ++i) {
        // Any event leads to a read, a hang-up without data too: that read returns 0 and closes
        // the stream.
        if (fds[i].revents == 0) {
            continue;
        }
        const bool isOut = fds[i].fd == outFd_;
        char buffer[65536];
        const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
            (isOut ? out_ : err_).append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            closeFd(isOut ? outFd_ : errFd_);
        }
    }
    return true;
}

// Standard error is drained along the way, so a child that writes much there does not block on a
// full pipe. The 60 seconds cover the whole call, not each read.
bool ConsoleProcess::readOutputUntilEndsWith(const std::string& suffix) {
    const auto deadline = std::chrono::steady_clock::now() + kGuard;
    while (!out_.ends_with(suffix)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || outFd_ < 0 || !readSome(static_cast<int>(left.count()))) {
            return out_.ends_with(suffix);
        }
    }
    return true;
}

ExitStatus ConsoleProcess::finish() {
    const auto deadline = std::chrono::steady_clock::now() + kGuard;
    while (outFd_ >= 0 || errFd_ >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) {
            killTree(pid_); // hung: the status then shows the kill
            break;
        }
    }
    return wait();
}

ExitStatus ConsoleProcess::wait() {
    // A child can be reaped only once, so later calls return the stored status. Exit code 3 is
    // kept as {true, 3}, death by SIGKILL as {false, 9}.
    if (waited_) {
        return status_;
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR) {
            fail("waitpid");
        }
    }
    waited_ = true;
    if (WIFEXITED(status)) {
        status_ = ExitStatus{true, WEXITSTATUS(status)};
    } else {
        status_ = ExitStatus{false, WTERMSIG(status)};
    }
    return status_;
}

} // namespace qvtest
