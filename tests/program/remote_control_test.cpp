// The remote-control socket: who may use it, clients that misbehave, the
// paths it may and may not take, and the file it leaves behind.
#include "program_harness.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* kSilent = "#!/bin/sh\nexec cat > /dev/null\n";

// The longest command line the program takes (16 MiB).
constexpr size_t kLineLimit = size_t{16} << 20;

// How long any one exchange may take before the test gives up on it.
constexpr std::chrono::seconds kPatience{60};

// A connection of the test's own to the control socket; every wait on it
// ends by a deadline.
class Client {
public:
    explicit Client(const std::string& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~Client() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool connected() const { return fd_ >= 0; }
    const std::string& received() const { return received_; }
    size_t sent() const { return sent_; }

    // Sends all of data; false once the program no longer takes it.
    bool send(const std::string& data, Clock::time_point deadline) {
        size_t off = 0;
        while (off < data.size()) {
            if (!wait(POLLOUT, deadline))
                return false;
            ssize_t n =
                ::send(fd_, data.data() + off, data.size() - off, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            if (n > 0) {
                off += static_cast<size_t>(n);
                sent_ += static_cast<size_t>(n);
            }
        }
        return true;
    }

    // The next line without its newline; nullopt if the connection ends or
    // the deadline passes first.
    std::optional<std::string> readLine(Clock::time_point deadline) {
        for (;;) {
            size_t nl = received_.find('\n', taken_);
            if (nl != std::string::npos) {
                std::string line = received_.substr(taken_, nl - taken_);
                taken_ = nl + 1;
                return line;
            }
            if (!wait(POLLIN, deadline))
                return std::nullopt;
            char buf[4096];
            ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                return std::nullopt;
            if (n > 0)
                received_.append(buf, static_cast<size_t>(n));
        }
    }

    // Reads no more: the program's answer can no longer be delivered.
    void stopReading() { ::shutdown(fd_, SHUT_RD); }

    // Whether the program lets go of the connection (closes it or dies)
    // before the deadline.
    bool waitHangUp(Clock::time_point deadline) {
        pollfd p{fd_, 0, 0};
        for (;;) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() < 0)
                return false;
            if (::poll(&p, 1, static_cast<int>(left.count())) > 0 && (p.revents & POLLHUP))
                return true;
        }
    }

private:
    // Whether the connection is ready for `events` (or has ended) in time.
    bool wait(short events, Clock::time_point deadline) {
        pollfd p{fd_, events, 0};
        for (;;) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() < 0)
                return false;
            int r = ::poll(&p, 1, static_cast<int>(left.count()));
            if (r > 0)
                return true;
            if (r < 0 && errno != EINTR)
                return false;
        }
    }

    int fd_ = -1;
    std::string received_;
    size_t taken_ = 0;
    size_t sent_ = 0;
};

// The header of the answer to `line` on a connection of its own, or what
// happened instead.
std::string askAnew(const std::string& path, const std::string& line) {
    Client c(path);
    if (!c.connected())
        return "cannot connect";
    auto deadline = Clock::now() + kPatience;
    if (!c.send(line + "\n", deadline))
        return "the question could not be sent";
    return c.readLine(deadline).value_or("no answer; received: " + c.received());
}

// How the process has ended, without collecting it; empty while it runs.
std::string ending(pid_t pid) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        info.si_pid == 0)
        return "";
    if (info.si_code == CLD_EXITED)
        return "exited with status " + std::to_string(info.si_status);
    return std::string("killed by ") + ::strsignal(info.si_status);
}

// A folder of the test's own, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string templ = (fs::temp_directory_path() / "quorvex-rc-XXXXXX").string();
        if (::mkdtemp(templ.data()))
            path_ = templ;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

std::string readFile(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Everything under a folder: each entry's kind and, for files and links,
// what they hold or point to.
std::map<std::string, std::string> listing(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir)) {
        std::string name = fs::relative(e.path(), dir).string();
        auto st = e.symlink_status();
        if (fs::is_symlink(st))
            out[name] = "link to " + fs::read_symlink(e.path()).string();
        else if (fs::is_regular_file(st))
            out[name] = "file holding " + readFile(e.path());
        else if (fs::is_directory(st))
            out[name] = "folder";
        else if (fs::is_socket(st))
            out[name] = "socket";
        else
            out[name] = "other";
    }
    return out;
}

std::string describe(const std::map<std::string, std::string>& l) {
    std::string s;
    for (auto& [name, what] : l)
        s += "  " + name + ": " + what + "\n";
    return s.empty() ? "  (nothing)\n" : s;
}

// In a child running as `uid`: connects, asks for the windows and returns
// what came back: 0 the connection was closed unanswered, 1 an answer, 2
// could not connect, 4 neither answered nor closed within 30 s, -1 the child
// died.
int askAs(uid_t uid, const std::string& path) {
    pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(3);
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        timeval patience{30, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            ::_exit(2);
        // The program may close the connection before the question is out.
        ::signal(SIGPIPE, SIG_IGN);
        const char line[] = "windows\n";
        if (::write(fd, line, sizeof line - 1) != static_cast<ssize_t>(sizeof line - 1))
            ::_exit(errno == EPIPE || errno == ECONNRESET ? 0 : 2);
        char c;
        ssize_t n = ::read(fd, &c, 1);
        bool closed = n == 0 || (n < 0 && errno == ECONNRESET);
        ::_exit(n == 1 ? 1 : closed ? 0 : 4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RemoteControl, AnotherUserWhoReachesTheSocketGetsNoAnswer) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to run as root to act as another user";
    qvtest::Program p(kSilent);
    ASSERT_NE(p.frame(), 0u);
    // Open the way to the socket as a careless umask or folder would.
    std::string path = p.socketPath();
    ASSERT_EQ(::chmod(p.dir().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    EXPECT_EQ(askAs(65534, path), 0);
    // The owner is still served.
    EXPECT_NE(p.frame(), 0u);
}

TEST(RemoteControl, AClientThatLeavesBeforeItsAnswerHarmsNoOne) {
    // About 10 MB in the pane: far more than a socket holds, so the answer is
    // still being written when the client goes.
    qvtest::Program p("#!/bin/sh\nyes 'line of output to fill the pane' | head -c 10000000\n"
                      "echo END\nexec cat > /dev/null\n");
    // The frame shows before its children are made.
    unsigned long pane = 0;
    ASSERT_TRUE(p.waitUntil([&] { return (pane = p.pane()) != 0; }));
    std::string tail;
    ASSERT_TRUE(p.waitUntil(
        [&] {
            tail = p.command("tail " + std::to_string(pane) + " 4").value_or("");
            return tail == "END\n";
        },
        60000))
        << "the pane ends in: " << tail;
    {
        Client c(p.socketPath());
        ASSERT_TRUE(c.connected());
        ASSERT_TRUE(c.send("text " + std::to_string(pane) + "\n", Clock::now() + kPatience));
        // Shut for reading rather than closed, so that the test can see when
        // the program lets go of the connection.
        c.stopReading();
        ASSERT_TRUE(c.waitHangUp(Clock::now() + kPatience))
            << "the program neither wrote its answer nor let go";
    }
    if (!p.command("focus")) {
        std::string how;
        p.waitUntil([&] { return !(how = ending(p.pid())).empty(); });
        FAIL() << "the program stopped serving: " << (how.empty() ? "it still runs" : how);
    }
    EXPECT_EQ(askAnew(p.socketPath(), "focus").substr(0, 3), "ok ");
}

TEST(RemoteControl, ALineBeyondTheLimitIsRefusedAndItsConnectionClosed) {
    qvtest::Program p(kSilent);
    ASSERT_NE(p.frame(), 0u);
    Client c(p.socketPath());
    ASSERT_TRUE(c.connected());
    auto deadline = Clock::now() + kPatience;
    // No newline at all; the program may stop taking the bytes once it has
    // seen enough of them.
    const std::string chunk(size_t{1} << 20, 'x');
    while (c.sent() <= kLineLimit && c.send(chunk, deadline)) {
    }
    auto line = c.readLine(deadline);
    ASSERT_TRUE(line.has_value()) << "no answer to " << c.sent()
                                  << " bytes; received: " << c.received();
    EXPECT_EQ(line->substr(0, 4), "err ") << *line;
    EXPECT_TRUE(c.waitHangUp(deadline)) << "the connection was kept open";
    EXPECT_EQ(ending(p.pid()), "");
    EXPECT_EQ(askAnew(p.socketPath(), "focus").substr(0, 3), "ok ");
}

// A socket path the program must not serve, and what the test puts there
// beforehand.
struct RefusedPath {
    const char* what;
    std::function<fs::path(const fs::path& dir)> prepare; // returns the path
    friend std::ostream& operator<<(std::ostream& os, const RefusedPath& r) { return os << r.what; }
};

class RefusedSocketPath : public ::testing::TestWithParam<RefusedPath> {};

TEST_P(RefusedSocketPath, IsLeftAsItWasAndReportedOnStandardError) {
    TempDir folder;
    ASSERT_FALSE(folder.path().empty());
    fs::path path = GetParam().prepare(folder.path());
    auto before = listing(folder.path());

    qvtest::Program p(kSilent, {}, {"PM_CONTROL_SOCKET=" + path.string()},
                      qvtest::Control::DoNotConnect);
    auto linesNaming = [&] {
        std::istringstream err(p.readFile("stderr.txt"));
        int n = 0;
        for (std::string line; std::getline(err, line);)
            n += line.find(path.string()) != std::string::npos;
        return n;
    };
    EXPECT_TRUE(p.waitUntil([&] { return linesNaming() > 0; }))
        << "standard error: " << p.readFile("stderr.txt");
    EXPECT_EQ(linesNaming(), 1) << "standard error: " << p.readFile("stderr.txt");
    EXPECT_EQ(ending(p.pid()), "");
    EXPECT_EQ(describe(listing(folder.path())), describe(before));
}

INSTANTIATE_TEST_SUITE_P(
    RemoteControl, RefusedSocketPath,
    ::testing::Values(
        // A shortened path would name another file: here one in the same folder.
        RefusedPath{"longer than a socket address holds",
                    [](const fs::path& dir) {
                        return dir / std::string(sizeof(sockaddr_un::sun_path) + 10, 's');
                    }},
        RefusedPath{"a regular file",
                    [](const fs::path& dir) {
                        writeFile(dir / "control.sock", "not a socket\n");
                        return dir / "control.sock";
                    }},
        RefusedPath{"a link to a file",
                    [](const fs::path& dir) {
                        writeFile(dir / "target.txt", "pointed to\n");
                        fs::create_symlink("target.txt", dir / "control.sock");
                        return dir / "control.sock";
                    }},
        RefusedPath{"a folder", [](const fs::path& dir) {
                        fs::create_directory(dir / "control.sock");
                        writeFile(dir / "control.sock" / "inside.txt", "kept\n");
                        return dir / "control.sock";
                    }}));

// One way for the program to end; by default the user closes it.
struct Ending {
    const char* how;
    std::vector<std::string> env = {};
    const char* ask = "key f4 tap alt"; // brings up the box, if needed
    const char* box = "Really want to close Quorvex ?";
    const char* answer = "key y tap"; // answers the box, which ends the program
    int status = 1;
    bool pathTakenOver = false; // another file is put at the path before the end
    friend std::ostream& operator<<(std::ostream& os, const Ending& e) { return os << e.how; }
};

class SocketFileAtExit : public ::testing::TestWithParam<Ending> {};

TEST_P(SocketFileAtExit, IsRemovedOnlyWhileItIsStillTheProgramsOwn) {
    const Ending& e = GetParam();
    qvtest::Program p(kSilent, {}, e.env);
    const fs::path path = p.socketPath();
    ASSERT_TRUE(fs::is_socket(fs::symlink_status(path)));
    const std::string other = "another program's file\n";
    if (e.pathTakenOver) {
        fs::rename(path, fs::path(p.dir()) / "moved.sock");
        writeFile(path, other);
    }
    if (e.ask)
        p.must(e.ask);
    ASSERT_NE(p.waitForBox(e.box), 0u);
    // The program may be gone before it could answer.
    p.command(e.answer);
    ASSERT_EQ(p.waitExit(), e.status);

    if (e.pathTakenOver)
        EXPECT_EQ(readFile(path), other);
    else
        EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path << " is still there";
}

INSTANTIATE_TEST_SUITE_P(RemoteControl, SocketFileAtExit,
                         ::testing::Values(Ending{.how = "closed by the user"},
                                           Ending{.how = "no interpreter",
                                                  .env = {"DOS_FAIL=DosCreateEventSem"},
                                                  .ask = nullptr,
                                                  .box = "Interpreter creation error...",
                                                  .answer = "key enter tap",
                                                  .status = -3},
                                           Ending{.how = "closed after another file took the path",
                                                  .pathTakenOver = true}));

} // namespace
