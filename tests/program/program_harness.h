// Runs the real Quorvex/2 executable (headless unless PM_DRIVER=sdl is in
// extraEnv) in a scratch folder, with a tclsh.exe of the caller's choosing
// beside it, and drives it through the window system's remote control
// socket. Failures to start or to carry out a command throw.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace qvtest {

struct WindowInfo {
    unsigned long hwnd = 0;
    std::string cls; // "#1" frame, "#6" entry field, "#10" multi-line edit, ...
    unsigned long id = 0;
    std::string flags; // v (visible) m (minimised) d (disabled)
    long x = 0, y = 0, cx = 0, cy = 0;
    std::string text;
    bool visible() const { return flags.find('v') != std::string::npos; }
};

// Whether the constructor waits until it can drive the program: a test of a
// socket path the program must refuse starts it without.
enum class Control { Connect, DoNotConnect };

class Program {
public:
    // interpreterScript: the contents of the tclsh.exe placed beside the
    // program (a shell script); empty to use the real console launcher;
    // nullopt for none at all.
    explicit Program(std::optional<std::string> interpreterScript = std::string(),
                     std::vector<std::string> args = {}, std::vector<std::string> extraEnv = {},
                     Control control = Control::Connect);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    const std::string& dir() const { return dir_; }
    // Where the program serves its remote control unless extraEnv says
    // otherwise.
    std::string socketPath() const { return dir_ + "/control.sock"; }
    pid_t pid() const { return pid_; }
    // When the process was started, after its folder was made ready.
    std::chrono::steady_clock::time_point spawned() const { return spawned_; }

    // One command; the answer, or nullopt for an error reply (or a program
    // that is no longer there).
    std::optional<std::string> command(const std::string& line);
    std::string must(const std::string& line); // throws on an error reply
    // A command (such as the key that closes the last box) after which the
    // program may end before it answers; throws only if it fails and the
    // program goes on.
    void mayEnd(const std::string& line);

    std::vector<WindowInfo> windows();
    std::vector<WindowInfo> children(unsigned long hwnd);
    std::string text(unsigned long hwnd);
    unsigned long send(unsigned long hwnd, unsigned msg, unsigned long mp1, unsigned long mp2);

    // The frame ("Quorvex/2 1.0"), its entry field and output pane.
    unsigned long frame();
    unsigned long entry();
    unsigned long pane();
    std::string paneText();

    // Puts any bytes on the clipboard.
    void setClipboard(const std::string& bytes);

    // Types a line into the entry field and presses and releases Enter.
    void submit(const std::string& line);

    // A shown box (a top-level window other than the frame) whose texts
    // contain `text`, if need be only one that holds the focus; 0 if none.
    unsigned long findBox(const std::string& text, bool withFocus);
    // A message box whose text contains `text`, once it shows and holds the
    // focus (0 if none).
    unsigned long waitForBox(const std::string& text, int timeoutMs = 20000);
    // Every window inside hwnd, depth first.
    std::vector<WindowInfo> descendants(unsigned long hwnd);
    // All the texts inside a top-level window, joined by newlines.
    std::string windowTexts(unsigned long hwnd);

    // Once a box or dialog has gone: the frame is active again and holds
    // the focus, so that keys and accelerators reach it.
    bool waitForFrameActive(int timeoutMs = 20000);

    bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 20000);
    bool waitForPane(const std::string& needle, int timeoutMs = 20000);
    // Presses `key` (a "key" command's arguments) and waits a second for
    // pred, up to 30 times, until it holds: a press can come before the
    // program has anything for it to do, such as a command to interrupt.
    bool pressUntil(const std::string& key, const std::function<bool()>& pred);

    // The exit status once the process ends (as a signed byte), or nullopt
    // on time-out.
    std::optional<int> waitExit(int timeoutMs = 20000);
    // The raw wait status once the process ends, or nullopt on time-out.
    std::optional<int> waitStatus(int timeoutMs = 20000);

    std::string readFile(const std::string& name) const;

private:
    bool connect();
    bool holdsFocus(unsigned long topLevel);
    unsigned long childOfClass(const std::string& cls);

    std::string dir_;
    pid_t pid_ = -1;
    std::chrono::steady_clock::time_point spawned_;
    int sock_ = -1;
    bool exited_ = false;
    bool focusSeen_ = false;
    int status_ = 0;
};

// Whether a process runs: neither gone nor ended and not yet reaped.
bool running(pid_t pid);

// The real console launcher and the program, as built (or as $QV_LAUNCHER
// and $QV_QUORVEX name them).
std::string quorvexPath();
std::string launcherPath();

} // namespace qvtest
