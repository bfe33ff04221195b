/*
 * Runs a private copy of the program in its own temporary folder and drives it from the test
 * through a Unix socket. The constructor fills the folder, builds the environment, spawns the copy
 * and, if asked, connects; after that typing, window queries and messages all go through
 * command(), one line out and one counted answer back. Window finders poll, because windows appear
 * some time after the process starts. The process can be reaped only once, so whichever method
 * sees its end stores it in exited_ and status_, and the others look there before they wait or
 * kill.
 */
#include "program_harness.h"
#include "process_tree.h"
#include "wait_until.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace qvtest {

// Another build's, when named: the benchmarks compare builds with one
// measuring program (bench/compare.sh).
std::string quorvexPath() {
    // A variable that is set but empty counts as unset, so QV_QUORVEX= still gives the built-in
    // path.
    const char* other = std::getenv("QV_QUORVEX");
    return other && *other ? other : QV_QUORVEX_EXE;
}
std::string launcherPath() {
    const char* other = std::getenv("QV_LAUNCHER");
    return other && *other ? other : QV_TCLSH_LAUNCHER;
}

// Reads the state letter from /proc, so a zombie, which has ended but is not yet reaped, counts as
// not running. No such process, or a pid of 0 or less, gives false.
bool running(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (pid <= 0 || !std::getline(f, stat))
        return false;
    // The name in parentheses may itself hold spaces and a ')', so the last ')' is the one that
    // ends it. In "12 (a) b) S 1" it stands before " S", and the state is two characters on.
    auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

namespace {

void writeFile(const std::string& path, const std::string& content, mode_t mode) {
    // The temporary stream closes at the end of this statement, so the content is on file before
    // the mode changes and before anything runs it; Linux refuses to execute a file still open for
    // writing.
    std::ofstream(path, std::ios::binary) << content;
    ::chmod(path.c_str(), mode);
}

std::string makeTempDir() {
    std::string templ = "/tmp/quorvex-test-XXXXXX";
    // mkdtemp replaces the X's inside templ itself, hence the writable data(). A failure gives an
    // empty string.
    char* d = ::mkdtemp(templ.data());
    return d ? std::string(d) : std::string();
}

std::string describeStatus(int status) {
    // An exit status keeps only eight bits; read as signed, a program that ended with -1 shows as
    // -1 and not 255.
    if (WIFEXITED(status))
        return "status " + std::to_string(static_cast<signed char>(WEXITSTATUS(status)));
    if (WIFSIGNALED(status))
        return std::string("signal ") + strsignal(WTERMSIG(status));
    return "unknown end";
}

// A stream socket may hand over an answer in pieces, so this reads on until n bytes are in. End of
// stream or an error before that gives false, and buf may then be partly filled.
bool readExact(int fd, char* buf, size_t n) {
    size_t off = 0;
    while (off < n) {
        ssize_t r = ::read(fd, buf + off, n - off);
        if (r <= 0)
            return false;
        off += static_cast<size_t>(r);
    }
    return true;
}

} // namespace

Program::Program(std::optional<std::string> interpreterScript, std::vector<std::string> args,
                 std::vector<std::string> extraEnv, Control control) {
    dir_ = makeTempDir();
    std::string exe = dir_ + "/quorvex";
    // A copy, not a link: the program looks for tclsh.exe beside its own file.
    {
        // The inner block closes both streams before the copy is made executable and spawned; a
        // copy still open for writing could not be started.
        std::ifstream from(quorvexPath(), std::ios::binary);
        std::ofstream to(exe, std::ios::binary);
        to << from.rdbuf();
    }
    ::chmod(exe.c_str(), 0755);
    // The desktop driver's folder, which the program also looks for beside itself.
    std::string built = quorvexPath();
    // Everything up to and including the last slash is kept: "/b/quorvex" gives "/b/drivers".
    std::string drivers = built.substr(0, built.rfind('/') + 1) + "drivers";
    ::symlink(drivers.c_str(), (dir_ + "/drivers").c_str());
    // Three cases: no script leaves the folder without a tclsh.exe, an empty one links the
    // launcher there, and any other text becomes an executable script of that name.
    if (interpreterScript) {
        if (interpreterScript->empty())
            ::symlink(launcherPath().c_str(), (dir_ + "/tclsh.exe").c_str());
        else
            writeFile(dir_ + "/tclsh.exe", *interpreterScript, 0755);
    }

    std::vector<std::string> env;
    // PM_ settings of the caller's own environment are dropped, so only those added below or
    // passed in extraEnv reach the program.
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (v.rfind("PM_", 0) == 0)
            continue;
        env.push_back(v);
    }
    if (std::find(extraEnv.begin(), extraEnv.end(), "PM_DRIVER=sdl") == extraEnv.end())
        env.push_back("PM_DRIVER=headless");
    env.push_back("PM_CONTROL_SOCKET=" + dir_ + "/control.sock");
    // The console's history stays in the test's folder.
    env.erase(
        std::remove_if(env.begin(), env.end(),
                       [](const std::string& v) { return v.rfind("XDG_STATE_HOME=", 0) == 0; }),
        env.end());
    env.push_back("XDG_STATE_HOME=" + dir_ + "/state");
    // And its settings too.
    env.erase(
        std::remove_if(env.begin(), env.end(),
                       [](const std::string& v) { return v.rfind("XDG_CONFIG_HOME=", 0) == 0; }),
        env.end());
    env.push_back("XDG_CONFIG_HOME=" + dir_ + "/config");
    // Lets DOS_FAIL and PM_FAIL act on this program.
    env.push_back("QV_TEST_HOOKS=1");
    // Applied last, so a test's entry replaces an inherited one or a default set above;
    // "QV_TEST_HOOKS=" thus leaves the hooks variable empty. The name is compared with its '=', so
    // PM_FAIL= does not remove a longer name that begins alike. Each entry must contain an '=':
    // without one the name would be empty and match every variable.
    for (auto& e : extraEnv) {
        std::string name = e.substr(0, e.find('=') + 1);
        env.erase(std::remove_if(env.begin(), env.end(),
                                 [&](const std::string& v) { return v.rfind(name, 0) == 0; }),
                  env.end());
        env.push_back(e);
    }

    // argv and envp only point into exe, args and env, so none of these may change from here until
    // posix_spawn has returned.
    std::vector<char*> argv{exe.data()};
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // The program's output pane is its only window on its output: keep the
    // test's own output out of it and give it a clean working folder.
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, (dir_ + "/stdout.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, (dir_ + "/stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&fa, dir_.c_str());
    // Taken before the spawn, so a time measured from it includes creating the process.
    spawned_ = std::chrono::steady_clock::now();
    // posix_spawn returns the error number itself, which is why rc and not errno goes to strerror.
    int rc = ::posix_spawn(&pid_, exe.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0)
        throw std::runtime_error("cannot start " + exe + ": " + std::strerror(rc));
    if (control == Control::Connect && !connect())
        throw std::runtime_error("no remote control socket in " + dir_ + ": " +
                                 readFile("stderr.txt"));
}

Program::~Program() {
    if (sock_ >= 0)
        ::close(sock_);
    // With all it started: an interpreter in the middle of a command, or
    // a script's helper, would outlive it.
    if (pid_ > 0 && !exited_) {
        // Only for a process not yet reaped: once it is, its number may belong to another process.
        killTree(pid_);
        ::waitpid(pid_, nullptr, 0);
    }
    if (!dir_.empty() && !std::getenv("QV_KEEP_PROGRAM_DIRS"))
        std::system(("rm -rf '" + dir_ + "'").c_str());
}

// Tries until the program listens on its socket, with a new descriptor for each try. If the
// program ends first, the wait stops at once and the result is false, with its status kept for
// waitStatus().
bool Program::connect() {
    std::string path = socketPath();
    // Short naps: start-up is measured through this wait.
    qvtest::waitUntil(
        [&] {
            int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            // addr starts zeroed and the last byte is never written, so the path stays terminated.
            std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
                sock_ = fd;
                return true;
            }
            ::close(fd);
            exited_ = ::waitpid(pid_, &status_, WNOHANG) == pid_;
            return exited_;
        },
        std::chrono::seconds(30), std::chrono::milliseconds(2));
    return sock_ >= 0;
}

// The answer is "ok", a space, a byte count, a newline and then that many bytes, as in "ok 3",
// newline, "abc". The count lets a payload contain newlines. Anything else, or a lost connection,
// gives no value, which differs from an empty payload.
std::optional<std::string> Program::command(const std::string& line) {
    if (sock_ < 0)
        return std::nullopt;
    // Keys typed before any window has the focus go nowhere, as on a real
    // desktop: wait until the program has given it out.
    if (!focusSeen_ && (line.rfind("type ", 0) == 0 || line.rfind("key ", 0) == 0)) {
        // Set whatever the wait brings, so only the first typing command can be held up by it.
        focusSeen_ = true;
        waitUntil([&] {
            auto f = command("focus");
            return f && *f != "0";
        });
    }
    std::string out = line + "\n";
    // A program that has died fails the command rather than the whole test.
    if (::send(sock_, out.data(), out.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(out.size()))
        return std::nullopt;
    std::string header;
    char c;
    // Read byte by byte, so that no part of the payload is taken along with the header.
    while (readExact(sock_, &c, 1) && c != '\n')
        header += c;
    if (header.rfind("ok ", 0) != 0)
        return std::nullopt;
    size_t n = std::stoul(header.substr(3));
    std::string payload(n, '\0');
    if (n && !readExact(sock_, payload.data(), n))
        return std::nullopt;
    return payload;
}

std::string Program::must(const std::string& line) {
    auto r = command(line);
    if (r)
        return *r;
    // Looks without blocking whether the program has died, so the message can tell a dead program
    // from a refused command.
    if (!exited_ && ::waitpid(pid_, &status_, WNOHANG) == pid_)
        exited_ = true;
    if (exited_)
        throw std::runtime_error("command failed: " + line +
                                 " (the program had ended: " + describeStatus(status_) + ")");
    throw std::runtime_error("command failed: " + line);
}

// For a key that may close the program. An end by signal is still an error, since waitExit() gives
// no value for it.
void Program::mayEnd(const std::string& line) {
    // The program may end before its answer is written; that is no failure
    // when it has in fact ended.
    if (!command(line) && !waitExit().has_value())
        throw std::runtime_error("command failed and the program did not end: " + line);
}

static std::vector<WindowInfo> parseWindows(const std::string& s) {
    std::vector<WindowInfo> out;
    std::istringstream in(s);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        WindowInfo w;
        // Eight fields separated by spaces, then the text as the rest of the line, which may hold
        // spaces itself. Only the one separating space is removed below, so a text's own leading
        // spaces survive.
        l >> w.hwnd >> w.cls >> w.id >> w.flags >> w.x >> w.y >> w.cx >> w.cy;
        std::getline(l, w.text);
        if (!w.text.empty() && w.text[0] == ' ')
            w.text.erase(0, 1);
        out.push_back(w);
    }
    return out;
}

std::vector<WindowInfo> Program::windows() {
    // A failed command reads as no windows, so a polling caller simply tries again.
    return parseWindows(command("windows").value_or(""));
}

std::vector<WindowInfo> Program::children(unsigned long hwnd) {
    return parseWindows(command("children " + std::to_string(hwnd)).value_or(""));
}

std::string Program::text(unsigned long hwnd) {
    return command("text " + std::to_string(hwnd)).value_or("");
}

unsigned long Program::send(unsigned long hwnd, unsigned msg, unsigned long mp1,
                            unsigned long mp2) {
    auto r = command("send " + std::to_string(hwnd) + " " + std::to_string(msg) + " " +
                     std::to_string(mp1) + " " + std::to_string(mp2));
    // 0 is the window's answer of zero as well as the result of a failed command.
    return r ? std::stoul(*r) : 0;
}

// Title and class must both match. Waits for the frame to appear and gives 0 if it does not in
// time.
unsigned long Program::frame() {
    unsigned long found = 0;
    waitUntil([&] {
        for (auto& w : windows())
            if (w.text == "Quorvex/2 1.0" && w.cls == "#1")
                found = w.hwnd;
        return found != 0;
    });
    return found;
}

// The frame shows up before its children are made: wait for the child.
unsigned long Program::childOfClass(const std::string& cls) {
    unsigned long found = 0;
    waitUntil([&] {
        // The program's two controls carry the id 1; the console's own
        // windows beside them (a find bar's field, say) others.
        for (auto& c : children(frame()))
            if (c.cls == cls && c.id == 1)
                found = c.hwnd;
        return found != 0;
    });
    return found;
}

unsigned long Program::entry() {
    return childOfClass("#6");
}

unsigned long Program::pane() {
    return childOfClass("#10");
}

std::string Program::paneText() {
    return text(pane());
}

void Program::setClipboard(const std::string& bytes) {
    // Commands end at a newline, so the bytes travel as hex: "a" and a newline become 610a. The
    // loop takes them as unsigned because a negative char would give a wrong index.
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    must("setclipboardhex " + hex);
}

// Typed text joins what the field already holds; an empty line presses Enter alone and so submits
// the field as it stands.
void Program::submit(const std::string& line) {
    if (!line.empty())
        must("type " + line);
    must("key enter down");
    must("key enter up");
}

std::vector<WindowInfo> Program::descendants(unsigned long hwnd) {
    std::vector<WindowInfo> all;
    // Depth first, each window before its own children. It is a std::function because the lambda
    // has to call itself.
    std::function<void(unsigned long)> walk = [&](unsigned long h) {
        for (auto& c : children(h)) {
            all.push_back(c);
            walk(c.hwnd);
        }
    };
    walk(hwnd);
    return all;
}

// Leaves out the window's own title, so findBox() matches what a box contains and not its caption.
std::string Program::windowTexts(unsigned long hwnd) {
    std::string all;
    for (auto& c : descendants(hwnd))
        all += c.text + "\n";
    return all;
}

bool Program::holdsFocus(unsigned long topLevel) {
    auto focus = command("focus");
    if (!focus)
        return false;
    if (*focus == std::to_string(topLevel))
        return true;
    for (auto& c : descendants(topLevel))
        if (std::to_string(c.hwnd) == *focus)
            return true;
    return false;
}

// The frame is skipped, so text in its pane is never taken for a box. An empty text matches any
// other visible window, which lets a test check that no box is open.
unsigned long Program::findBox(const std::string& text, bool withFocus) {
    for (auto& w : windows()) {
        if (w.cls == "#1" && w.text == "Quorvex/2 1.0")
            continue;
        if (w.visible() && windowTexts(w.hwnd).find(text) != std::string::npos &&
            (!withFocus || holdsFocus(w.hwnd)))
            return w.hwnd;
    }
    return 0;
}

unsigned long Program::waitForBox(const std::string& text, int timeoutMs) {
    unsigned long found = 0;
    // A box is ready for keys once it holds the focus, not when it shows.
    waitUntil([&] { return (found = findBox(text, true)) != 0; }, timeoutMs);
    return found;
}

bool Program::waitForFrameActive(int timeoutMs) {
    return waitUntil(
        [&] {
            unsigned long f = frame();
            // Both are needed before keys are sent: the frame must be the active window, and the
            // focus must be on it or on something inside it.
            return command("active") == std::to_string(f) && holdsFocus(f);
        },
        timeoutMs);
}

bool Program::waitUntil(const std::function<bool()>& pred, int timeoutMs) {
    return qvtest::waitUntil(pred, std::chrono::milliseconds(timeoutMs),
                             std::chrono::milliseconds(20));
}

bool Program::waitForPane(const std::string& needle, int timeoutMs) {
    return waitUntil([&] { return paneText().find(needle) != std::string::npos; }, timeoutMs);
}

// Presses at least once, even if pred already holds, then again after each second without success,
// up to 30 times. The key must therefore be one that does no harm when repeated.
bool Program::pressUntil(const std::string& key, const std::function<bool()>& pred) {
    for (int attempt = 0; attempt < 30; ++attempt) {
        must("key " + key);
        if (waitUntil(pred, 1000))
            return true;
    }
    return false;
}

// Gives the raw wait status and can be called again after the end, since the stored status is
// returned without another waitpid.
std::optional<int> Program::waitStatus(int timeoutMs) {
    if (!exited_ && !waitUntil(
                        [&] {
                            exited_ = ::waitpid(pid_, &status_, WNOHANG) == pid_;
                            return exited_;
                        },
                        timeoutMs))
        return std::nullopt;
    return status_;
}

// No value means either still running at the timeout or ended by a signal. The status is signed:
// an exit with -3 arrives as 253 and is given back as -3.
std::optional<int> Program::waitExit(int timeoutMs) {
    auto status = waitStatus(timeoutMs);
    if (!status || !WIFEXITED(*status))
        return std::nullopt;
    return static_cast<signed char>(WEXITSTATUS(*status));
}

// A file that does not exist yet reads as empty, so tests can poll for its content.
std::string Program::readFile(const std::string& name) const {
    std::ifstream f(dir_ + "/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace qvtest
