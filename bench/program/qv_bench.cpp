// Measures Quorvex/2 as a whole against the raw speed of its console
// launcher on pipes, in one run, and prints each figure with its target.
//
//   qv_bench [--sdl] [--quick] [--start-up]
//
// --sdl runs the program with real windows (needs DISPLAY); there it also
// times xterm running tclsh beside the program, and a flood in a window as
// large as the screen allows. --quick uses fewer repetitions and skips the
// 100 MB run (not the pane filled to 64 MiB for the find). --start-up
// measures the start alone, in more rounds and without xterm, for comparing
// trees side by side (bench/compare.sh).
//
// Every figure comes from a measurement that completed: a wait that gives up
// or a command the program refuses turns the figures of that measurement into
// FAILED lines that say which wait and what it saw, and the run exits 1.
#include "program_harness.h"
#include "screen_watch.h"
#include "wait_until.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

// A measurement that could not complete; what() says why.
struct Failed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The figures of a run, in the order they are printed.
class Report {
public:
    void add(const std::string& what, double value, const char* unit,
             const std::string& target = "", bool met = true) {
        figures_.push_back({what, value, unit, target, met, ""});
    }
    void fail(const std::string& what, const std::string& why) {
        figures_.push_back({what, 0, "", "", false, why});
    }
    bool has(const std::string& what) const {
        return std::any_of(figures_.begin(), figures_.end(),
                           [&](const Figure& f) { return f.what == what; });
    }
    bool anyFailed() const {
        return std::any_of(figures_.begin(), figures_.end(),
                           [](const Figure& f) { return !f.failure.empty(); });
    }
    void print() const {
        for (const Figure& f : figures_) {
            if (!f.failure.empty())
                std::printf("%-58s FAILED: %s\n", f.what.c_str(), f.failure.c_str());
            else
                std::printf("%-58s %10.2f %-4s target %-28s %s\n", f.what.c_str(), f.value, f.unit,
                            f.target.c_str(), f.met ? "met" : "MISSED");
        }
        std::fflush(stdout);
    }

private:
    struct Figure {
        std::string what;
        double value;
        const char* unit;
        std::string target;
        bool met;
        std::string failure;
    };
    std::vector<Figure> figures_;
};

// Runs one measurement, which adds its figures once all its waits are done.
// If it fails, each figure it owes and has not given is reported FAILED with
// the reason.
void measure(Report& report, const char* step, const std::vector<std::string>& owes,
             const std::function<void()>& run) {
    std::fprintf(stderr, "... %s\n", step);
    std::string why;
    try {
        run();
        return;
    } catch (const std::exception& e) {
        why = e.what();
    }
    std::fprintf(stderr, "... %s: %s\n", step, why.c_str());
    for (const std::string& what : owes)
        if (!report.has(what))
            report.fail(what, why);
}

// Polls `pred` every `pauseUs` microseconds (0: back to back) until it holds;
// after `timeoutMs` gives up, saying which wait it was and what `seen` shows.
void waitFor(const std::string& which, const std::function<bool()>& pred, int timeoutMs,
             int pauseUs, const std::function<std::string()>& seen) {
    if (!qvtest::waitUntil(pred, std::chrono::milliseconds(timeoutMs),
                           std::chrono::microseconds(pauseUs)))
        throw Failed(which + ": gave up after " + std::to_string(timeoutMs) + " ms; saw " + seen());
}

// Text shown in a figure's reason: control characters escaped, the start cut.
std::string shown(const std::string& text, size_t keep = 120) {
    std::string tail = text.size() > keep ? "..." + text.substr(text.size() - keep) : text;
    std::string out;
    for (unsigned char c : tail) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20)
            out += '?';
        else
            out += static_cast<char>(c);
    }
    return "'" + out + "'";
}

// A shell command line that must succeed; returns milliseconds.
double timeShell(const std::string& cmd) {
    auto t0 = Clock::now();
    int rc = std::system(cmd.c_str());
    double ms = msSince(t0);
    if (rc != 0)
        throw Failed("'" + cmd + "' ended with status " + std::to_string(rc));
    return ms;
}

long paneLength(qvtest::Program& p, unsigned long pane) {
    return static_cast<long>(p.send(pane, 0x01C0, 0, 0)); // MLM_QUERYTEXTLENGTH
}

std::string paneTail(qvtest::Program& p, unsigned long pane, size_t n = 120) {
    auto tail = p.command("tail " + std::to_string(pane) + " " + std::to_string(n));
    return tail ? shown(*tail, n) : "no answer from the program";
}

// Waits until the pane holds at least `expected` characters.
void waitPaneLength(const std::string& which, qvtest::Program& p, unsigned long pane, long expected,
                    int timeoutMs, int pauseUs) {
    waitFor(
        which, [&] { return paneLength(p, pane) >= expected; }, timeoutMs, pauseUs,
        [&] {
            return "a pane of " + std::to_string(paneLength(p, pane)) + " characters, " +
                   std::to_string(expected) + " expected, ending " + paneTail(p, pane);
        });
}

// Waits until the last characters of the pane contain `needle`. The tail is
// read again when the pane's length has changed, or after 50 ms (a full pane
// drops old lines as new ones come and may keep its length): reading it
// copies the whole text the pane holds, tens of megabytes after the floods,
// and asking for it without pause would time the copying, not the program.
void waitPaneTail(const std::string& which, qvtest::Program& p, unsigned long pane,
                  const std::string& needle, int timeoutMs, int pauseUs) {
    long checked = -1;
    auto lastRead = Clock::now();
    waitFor(
        which,
        [&] {
            long length = paneLength(p, pane);
            if (length == checked && Clock::now() - lastRead < std::chrono::milliseconds(50))
                return false;
            checked = length;
            lastRead = Clock::now();
            auto tail = p.command("tail " + std::to_string(pane) + " 64");
            return tail && tail->find(needle) != std::string::npos;
        },
        timeoutMs, pauseUs, [&] { return "the pane ending " + paneTail(p, pane); });
}

// Types a line into the entry field and times from Enter's release, which
// submits it.
Clock::time_point typeAndSubmit(qvtest::Program& p, const std::string& line) {
    p.must("type " + line);
    // Typed text and keys arrive in order; the field must hold the whole line
    // before Enter, or the measurement would time another line.
    unsigned long entry = p.entry();
    waitFor(
        "the typed line in the entry field", [&] { return p.text(entry) == line; }, 10000, 500,
        [&] { return "the field holding " + shown(p.text(entry)); });
    p.must("key enter down");
    auto t0 = Clock::now();
    p.must("key enter up");
    return t0;
}

// Twenty keys typed one at a time into the entry field, each timed until
// the field shows it.
std::vector<double> timeTyping(qvtest::Program& p, const std::string& when) {
    unsigned long entry = p.entry();
    size_t before = p.text(entry).size();
    std::vector<double> typing;
    for (size_t i = 1; i <= 20; ++i) {
        auto t0 = Clock::now();
        p.must("type x");
        waitFor(
            "a key typed " + when + " in the entry field",
            [&] { return p.text(entry).size() >= before + i; }, 5000, 0,
            [&] { return "the field holding " + shown(p.text(entry)); });
        typing.push_back(msSince(t0));
    }
    return typing;
}

long peakRssKb(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    throw Failed("no peak memory in /proc/" + std::to_string(pid) + "/status");
}

// A Tcl script printing `lines` lines of 47 bytes each (with the newline).
constexpr long kFloodLineBytes = 47;
std::string writeFlood(const std::string& dir, long lines, const char* name) {
    std::string path = dir + "/" + name;
    std::ofstream(path)
        << "for {set i 0} {$i < " << lines
        << "} {incr i} {puts [format {%06d the quick brown fox jumps over it again} "
           "[expr {$i % 1000000}]]}\n";
    return path;
}

// Spawns argv with extra environment entries; throws if it cannot.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = std::any_of(extraEnv.begin(), extraEnv.end(), [&](const std::string& x) {
            return entry.compare(0, entry.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        });
        if (!replaced)
            envStrings.push_back(entry);
    }
    envStrings.insert(envStrings.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0].c_str(), actions, nullptr, argv.data(), envp.data());
    if (rc != 0)
        throw Failed("cannot start " + args[0] + ": " + std::strerror(rc));
    return pid;
}

void stopProcess(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// The launcher on pipes.
class Launcher {
public:
    Launcher() {
        int toChild[2], fromChild[2];
        if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0)
            throw Failed("no pipes for the launcher");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&fa, fromChild[1], 1);
        posix_spawn_file_actions_adddup2(&fa, fromChild[1], 2);
        try {
            pid_ = spawn({qvtest::launcherPath()}, {}, &fa);
        } catch (...) {
            posix_spawn_file_actions_destroy(&fa);
            throw;
        }
        posix_spawn_file_actions_destroy(&fa);
        close(toChild[0]);
        close(fromChild[1]);
        in_ = toChild[1];
        out_ = fromChild[0];
    }
    ~Launcher() {
        close(in_);
        close(out_);
        stopProcess(pid_);
    }
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    void write(const std::string& s) {
        if (::write(in_, s.data(), s.size()) != static_cast<ssize_t>(s.size()))
            throw Failed("the launcher stopped reading");
    }

    // Reads until the output so far ends with `suffix`, within 30 s.
    void readUntil(const std::string& which, const std::string& suffix) {
        std::string got;
        char buf[4096];
        auto deadline = Clock::now() + std::chrono::seconds(30);
        while (got.size() < suffix.size() ||
               got.compare(got.size() - suffix.size(), suffix.size(), suffix) != 0) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd pfd{out_, POLLIN, 0};
            if (left.count() <= 0 || poll(&pfd, 1, static_cast<int>(left.count())) == 0)
                throw Failed(which + ": gave up after 30000 ms; saw " + shown(got));
            ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0)
                throw Failed(which + ": the launcher's output ended after " + shown(got));
            got.append(buf, static_cast<size_t>(n));
            if (got.size() > 1 << 20)
                got.erase(0, got.size() - suffix.size());
        }
    }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
};

// The X screen's size, from xwininfo.
std::pair<long, long> rootSize() {
    FILE* f = popen("xwininfo -root", "r");
    if (!f)
        throw Failed("cannot run xwininfo");
    long w = 0, h = 0;
    char line[256];
    while (fgets(line, sizeof line, f)) {
        std::sscanf(line, " Width: %ld", &w);
        std::sscanf(line, " Height: %ld", &h);
    }
    pclose(f);
    if (w <= 0 || h <= 0)
        throw Failed("xwininfo gave no screen size");
    return {w, h};
}

// A ~/.tclshrc that leaves a mark when an interactive interpreter reads it,
// just before its first prompt: the moment a console is ready for a line.
struct RcMark {
    std::string home;
    std::string mark;
    explicit RcMark(const std::string& dir) : home(dir + "/home"), mark(home + "/rc-read") {
        std::filesystem::create_directories(home);
        std::ofstream(home + "/.tclshrc") << "close [open {" << mark << "} w]\n";
    }
    bool read() const { return access(mark.c_str(), F_OK) == 0; }
    void reset() const { std::filesystem::remove(mark); }
};

} // namespace

int main(int argc, char** argv) {
    bool sdl = false, quick = false, startUpOnly = false;
    for (int i = 1; i < argc; ++i) {
        sdl |= std::strcmp(argv[i], "--sdl") == 0;
        quick |= std::strcmp(argv[i], "--quick") == 0;
        startUpOnly |= std::strcmp(argv[i], "--start-up") == 0;
    }
    const int startRounds = startUpOnly ? 15 : quick ? 3 : 7;
    std::vector<std::string> env;
    if (sdl)
        env.push_back("PM_DRIVER=sdl");
    const char* driver = sdl ? "sdl" : "headless";
    std::printf("Quorvex/2 benchmarks, %s driver\n", driver);

    char tmpl[] = "/tmp/qv-bench-XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::printf("FAILED: no scratch folder\n");
        return 1;
    }
    std::string dir = tmpl;
    const long floodLines = 200000;
    std::string flood = writeFlood(dir, floodLines, "flood.tcl");
    const long floodBytes = floodLines * kFloodLineBytes;
    Report report;

    // d. Start-up: the launcher alone answering its first prompt, and the
    // program showing its window with an interpreter that answers. The
    // program is timed from its spawn (the harness first copies it into a
    // folder of its own), polling every millisecond.
    const std::string startProgram = "d. start-up to an answering window, ms";
    const std::string startLauncher = "d. launcher alone to its first prompt, ms";
    // Every start of the run finds the settings and cache folders as a
    // user's start finds them, the same each time (the harness gives each
    // program fresh ones): what one start keeps for the next is used.
    std::vector<std::string> startEnv = env;
    startEnv.push_back("XDG_CONFIG_HOME=" + dir + "/config");
    startEnv.push_back("XDG_CACHE_HOME=" + dir + "/cache");
    measure(report, "start-up", {startProgram, startLauncher}, [&] {
        std::vector<double> launcherStart, programStart;
        for (int i = 0; i < startRounds; ++i) {
            auto t0 = Clock::now();
            Launcher l;
            l.readUntil("the launcher's first prompt", "% ");
            launcherStart.push_back(msSince(t0));
        }
        for (int i = 0; i < startRounds; ++i) {
            qvtest::Program p(std::string(), {}, startEnv);
            unsigned long pane = 0;
            waitFor(
                "the output pane", [&] { return (pane = p.pane()) != 0; }, 30000, 1000,
                [] { return std::string("no pane among the frame's children"); });
            waitPaneLength("the first prompt in the pane", p, pane, 2, 30000, 1000);
            programStart.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - p.spawned()).count());
        }
        double ls = median(launcherStart), ps = median(programStart);
        report.add(startProgram, ps, "ms", "<= 2 x launcher", ps <= 2 * ls);
        report.add(startLauncher, ls, "ms");
    });

    // d. With real windows, beside a terminal: spawn until the interpreter has
    // read ~/.tclshrc, and until the window is first drawn after that (its
    // prompt on the screen, as the X server reports the drawing), Quorvex/2
    // and `xterm -e tclsh`, best of the runs.
    const std::string rcProgram = "d. spawn until ~/.tclshrc read: Quorvex/2, best, ms";
    const std::string rcXterm = "d. spawn until ~/.tclshrc read: xterm -e tclsh, best, ms";
    const std::string shownProgram = "d. spawn until drawn after that: Quorvex/2, best, ms";
    const std::string shownXterm = "d. spawn until drawn after that: xterm -e tclsh, best, ms";
    const std::string rcProgramMedian = "d. spawn until ~/.tclshrc read: Quorvex/2, median, ms";
    const std::string shownProgramMedian = "d. spawn until drawn after that: Quorvex/2, median, ms";
    if (sdl) {
        std::vector<std::string> owed{rcProgram, shownProgram, rcProgramMedian, shownProgramMedian};
        if (!startUpOnly) {
            owed.push_back(rcXterm);
            owed.push_back(shownXterm);
        }
        measure(report, "start-up beside xterm", owed, [&] {
            RcMark rc(dir);
            std::vector<std::string> home = startEnv;
            home.push_back("HOME=" + rc.home);
            bench::ScreenWatch screen;
            // Times one start: until the mark, then until the window is drawn
            // after it; `ended` tells what became of the program meanwhile.
            auto timeStart = [&](const std::string& who, Clock::time_point t0,
                                 const std::function<std::string()>& ended,
                                 std::vector<double>& rcMs, std::vector<double>& shownMs) {
                Clock::time_point readAt;
                waitFor(
                    who + " reading ~/.tclshrc",
                    [&] {
                        screen.drain();
                        return rc.read();
                    },
                    30000, 200, ended);
                readAt = Clock::now();
                rcMs.push_back(std::chrono::duration<double, std::milli>(readAt - t0).count());
                const bench::ScreenWatch::Change* drawn = nullptr;
                waitFor(
                    who + "'s window drawn after ~/.tclshrc",
                    [&] {
                        screen.drain();
                        return (drawn = screen.drawnInWindowAfter(readAt)) != nullptr;
                    },
                    30000, 200, [&] { return screen.summary(); });
                shownMs.push_back(
                    std::chrono::duration<double, std::milli>(drawn->at - t0).count());
            };
            std::vector<double> program, xterm, programShown, xtermShown;
            for (int i = 0; i < startRounds; ++i) {
                rc.reset();
                screen.settle(std::chrono::milliseconds(100), std::chrono::seconds(10));
                screen.clear();
                {
                    qvtest::Program p(std::string(), {}, home);
                    timeStart(
                        "Quorvex/2", p.spawned(),
                        [] { return std::string("no mark from the interpreter"); }, program,
                        programShown);
                }
                if (startUpOnly)
                    continue;
                rc.reset();
                screen.settle(std::chrono::milliseconds(100), std::chrono::seconds(10));
                screen.clear();
                auto t0 = Clock::now();
                pid_t pid = spawn({"xterm", "-e", "tclsh"}, {"HOME=" + rc.home});
                try {
                    timeStart(
                        "xterm", t0,
                        [&] {
                            int status = 0;
                            return waitpid(pid, &status, WNOHANG) == pid
                                       ? std::string("xterm ended first")
                                       : std::string("no mark from xterm's tclsh");
                        },
                        xterm, xtermShown);
                } catch (...) {
                    stopProcess(pid);
                    throw;
                }
                stopProcess(pid);
            }
            auto best = [](const std::vector<double>& v) {
                return *std::min_element(v.begin(), v.end());
            };
            double q = best(program), qs = best(programShown);
            if (startUpOnly) {
                report.add(rcProgram, q, "ms");
                report.add(shownProgram, qs, "ms");
            } else {
                double x = best(xterm), xs = best(xtermShown);
                report.add(rcProgram, q, "ms", "<= xterm", q <= x);
                report.add(rcXterm, x, "ms");
                report.add(shownProgram, qs, "ms", "<= xterm", qs <= xs);
                report.add(shownXterm, xs, "ms");
            }
            report.add(rcProgramMedian, median(program), "ms");
            report.add(shownProgramMedian, median(programShown), "ms");
        });
    }
    if (startUpOnly) {
        report.print();
        std::filesystem::remove_all(dir);
        return report.anyFailed() ? 1 : 0;
    }

    // a. Throughput: the flood into cat > /dev/null through the launcher, and
    // sourced in Quorvex/2 until the last line is in the pane. The program
    // stays for the latency, paste and load measurements.
    const std::string floodShown = "a. 9.5 MB sourced: Quorvex/2 until last line shown, ms";
    const std::string floodRaw = "a. 9.5 MB sourced: launcher into cat > /dev/null, ms";
    const std::string floodRatio = "a. throughput ratio";
    const std::string floodRss = "b. peak RSS after the 9.5 MB runs, MB";
    const std::string bigShown = "a. the same in a screen-sized window, ms";
    const std::string bigRatio = "a. screen-sized window against the default one";
    std::unique_ptr<qvtest::Program> main;
    unsigned long pane = 0;
    double qvMs = 0;
    measure(report, "throughput", {floodShown, floodRaw, floodRatio, floodRss}, [&] {
        std::vector<double> raw;
        for (int i = 0; i < (quick ? 2 : 5); ++i)
            raw.push_back(timeShell("printf 'source " + flood + "\\nexit\\n' | " +
                                    qvtest::launcherPath() + " | cat > /dev/null"));
        main = std::make_unique<qvtest::Program>(std::string(), std::vector<std::string>{}, env);
        qvtest::Program& p = *main;
        pane = p.pane();
        waitPaneLength("the first prompt in the pane", p, pane, 2, 30000, 1000);
        std::vector<double> shownMs;
        long held = 0;
        for (int i = 0; i < (quick ? 2 : 3); ++i) {
            long before = paneLength(p, pane);
            std::string line = "source " + flood;
            long expected = before + static_cast<long>(line.size()) + 2 + floodBytes + 2;
            auto t0 = typeAndSubmit(p, line);
            // One length query every 2 ms costs the program next to nothing.
            waitPaneLength("the flood's last line in the pane", p, pane, expected, 120000, 2000);
            shownMs.push_back(msSince(t0));
            held = paneLength(p, pane);
        }
        qvMs = median(shownMs);
        double rawMs = median(raw);
        double ratio = qvMs / rawMs;
        long rss = peakRssKb(p.pid());
        double limit = 1.5 * static_cast<double>(held) / 1024.0 + 40 * 1024.0;
        report.add(floodShown, qvMs, "ms");
        report.add(floodRaw, rawMs, "ms");
        report.add(floodRatio, ratio, "x", sdl ? "<= 2.0" : "<= 1.5", ratio <= (sdl ? 2.0 : 1.5));
        report.add(floodRss, static_cast<double>(rss) / 1024.0, "MB",
                   "<= " + std::to_string(static_cast<int>(limit / 1024)) + " MB",
                   static_cast<double>(rss) <= limit);
    });

    // a. The same flood with the window as large as the screen allows (the
    // desktop's edges aside): the cost should follow the text, not the area.
    const std::string bigRss = "b. peak RSS after the screen-sized runs, MB";
    if (sdl) {
        measure(report, "screen-sized window", {bigShown, bigRatio, bigRss}, [&] {
            if (!main)
                throw Failed("the program of the throughput run is not there");
            qvtest::Program& p = *main;
            auto [screenW, screenH] = rootSize();
            unsigned long frame = p.frame();
            qvtest::WindowInfo old;
            for (auto& w : p.windows())
                if (w.hwnd == frame)
                    old = w;
            // The desktop's panel and the frame's decoration aside.
            long cx = screenW - 40, cy = screenH - 60;
            p.must("move " + std::to_string(frame) + " 20 20 " + std::to_string(cx) + " " +
                   std::to_string(cy));
            waitFor(
                "the frame at the screen's size",
                [&] {
                    for (auto& w : p.windows())
                        if (w.hwnd == frame)
                            return w.cx == cx && w.cy == cy;
                    return false;
                },
                10000, 1000, [&] { return std::string("another size"); });
            std::vector<double> shownMs;
            long held = 0;
            for (int i = 0; i < (quick ? 2 : 3); ++i) {
                long before = paneLength(p, pane);
                std::string line = "source " + flood;
                long expected = before + static_cast<long>(line.size()) + 2 + floodBytes + 2;
                auto t0 = typeAndSubmit(p, line);
                waitPaneLength("the flood's last line in the large pane", p, pane, expected, 120000,
                               2000);
                shownMs.push_back(msSince(t0));
                held = paneLength(p, pane);
            }
            long rss = peakRssKb(p.pid());
            p.must("move " + std::to_string(frame) + " " + std::to_string(old.x) + " " +
                   std::to_string(old.y) + " " + std::to_string(old.cx) + " " +
                   std::to_string(old.cy));
            double bigMs = median(shownMs);
            double ratio = bigMs / qvMs;
            double limit = 1.5 * static_cast<double>(held) / 1024.0 + 60 * 1024.0;
            std::fprintf(stderr, "... the window at %ldx%ld\n", cx, cy);
            report.add(bigShown, bigMs, "ms");
            report.add(bigRatio, ratio, "x", "<= 1.2", ratio <= 1.2);
            report.add(bigRss, static_cast<double>(rss) / 1024.0, "MB",
                       "<= " + std::to_string(static_cast<int>(limit / 1024)) + " MB",
                       static_cast<double>(rss) <= limit);
        });
    }

    // c. Latency of `expr 1`, from Enter released to the answer in the pane,
    // against the raw round trip through the launcher's pipes.
    const std::string latMedian = "c. expr 1 latency, median, ms";
    const std::string latP99 = "c. expr 1 latency, 99th percentile, ms";
    const std::string latRaw = "c. raw round trip through the launcher, median, ms";
    measure(report, "latency", {latMedian, latP99, latRaw}, [&] {
        if (!main)
            throw Failed("the program of the throughput run is not there");
        qvtest::Program& p = *main;
        std::vector<double> lat;
        for (int i = 0; i < 200; ++i) {
            long expected = paneLength(p, pane) + 8 + 4; // "expr 1\r\n" then "1\n% "
            auto t0 = typeAndSubmit(p, "expr 1");
            waitPaneLength("the answer to expr 1", p, pane, expected, 5000, 0);
            lat.push_back(msSince(t0));
        }
        std::vector<double> rawLat;
        Launcher l;
        l.readUntil("the launcher's first prompt", "% ");
        for (int i = 0; i < 200; ++i) {
            auto t0 = Clock::now();
            l.write("expr 1\r\n");
            l.readUntil("the launcher's answer to expr 1", "1\n% ");
            rawLat.push_back(msSince(t0));
        }
        double m = median(lat), rm = median(rawLat);
        report.add(latMedian, m, "ms", "<= raw + 2 ms", m <= rm + 2.0);
        report.add(latP99, percentile(lat, 0.99), "ms");
        report.add(latRaw, rm, "ms");
    });

    // g. Ctrl+Break during `while 1 {}`: from the key to the prompt after
    // "interrupted".
    const std::string interrupt = "g. Ctrl+Break to the prompt during while 1 {}, median, ms";
    measure(report, "interrupt", {interrupt}, [&] {
        if (!main)
            throw Failed("the program of the throughput run is not there");
        qvtest::Program& p = *main;
        std::vector<double> times;
        for (int i = 0; i < 10; ++i) {
            std::string mark = "spinning-" + std::to_string(i);
            typeAndSubmit(p, "puts " + mark + "; while 1 {}");
            // The line is printed just before the loop starts.
            waitPaneTail("the line before the loop", p, pane, mark + "\n", 10000, 500);
            const std::string answer = "interrupted\n% ";
            long before = paneLength(p, pane);
            p.must("key pause down ctrl");
            auto t0 = Clock::now();
            p.must("key pause up ctrl");
            // Timed by the pane's length, which is cheap to ask; the tail is
            // checked once the clock has stopped, as reading it copies the
            // whole pane (tens of megabytes by now).
            waitPaneLength("the prompt after the interrupt", p, pane,
                           before + static_cast<long>(answer.size()), 10000, 0);
            times.push_back(msSince(t0));
            waitPaneTail("the prompt after the interrupt", p, pane, answer, 10000, 0);
        }
        report.add(interrupt, median(times), "ms");
    });

    // g. Tab completion answered by an idle interpreter that has 10,000
    // commands of its own: from Tab until the field shows the completed word.
    const std::string complete = "g. Tab completion among 10,000 commands, median, ms";
    measure(report, "completion", {complete}, [&] {
        if (!main)
            throw Failed("the program of the throughput run is not there");
        qvtest::Program& p = *main;
        typeAndSubmit(p, "for {set i 0} {$i < 10000} {incr i} {proc cmd$i {} {}}; "
                         "proc zeta_unique {} {}; puts defined");
        waitPaneTail("the commands defined", p, pane, "defined\n% ", 30000, 1000);
        unsigned long entry = p.entry();
        std::vector<double> times;
        for (int i = 0; i < 20; ++i) {
            p.must("type zeta_u");
            waitFor(
                "the word typed for completion", [&] { return p.text(entry) == "zeta_u"; }, 10000,
                500, [&] { return "the field holding " + shown(p.text(entry)); });
            auto t0 = Clock::now();
            p.must("key tab down");
            p.must("key tab up");
            waitFor(
                "the completed word in the entry field",
                [&] { return p.text(entry) == "zeta_unique"; }, 5000, 0,
                [&] { return "the field holding " + shown(p.text(entry)); });
            times.push_back(msSince(t0));
            p.must("key a tap ctrl");
            p.must("key backspace tap");
            waitFor(
                "the entry field emptied", [&] { return p.text(entry).empty(); }, 10000, 500,
                [&] { return "the field holding " + shown(p.text(entry)); });
        }
        double m = median(times);
        report.add(complete, m, "ms", "<= 50 ms", m <= 50);
    });

    // f. A 10,000-line paste of about 1 MB: Ctrl+V until every line is
    // echoed, and until the interpreter has run the last one; typing while
    // the lines are sent and run; the same lines piped into the launcher.
    const std::string pasteEcho = "f. 10,000-line paste (1 MB) echoed in the pane, ms";
    const std::string pasteRun = "f. 10,000-line paste sent and run, last answer shown, ms";
    const std::string pasteRaw = "f. the same lines piped into the launcher, median, ms";
    const std::string pasteTyping = "f. typing answered during the paste, 99th percentile, ms";
    measure(report, "paste", {pasteEcho, pasteRun, pasteRaw, pasteTyping}, [&] {
        if (!main)
            throw Failed("the program of the throughput run is not there");
        qvtest::Program& p = *main;
        std::string pasted;
        const int lines = 10000;
        for (int i = 0; i < lines; ++i)
            pasted +=
                "lappend pasteSeq {" + std::string(80, 'p') + " " + std::to_string(i) + "};list\n";
        pasted += "puts paste-done-[llength $pasteSeq]\n";
        long echo = static_cast<long>(pasted.size()) + lines + 1; // LF becomes CR LF
        std::string pasteFile = dir + "/paste.tcl";
        std::ofstream(pasteFile, std::ios::binary) << pasted;
        p.setClipboard(pasted);
        long before = paneLength(p, pane);
        auto t0 = Clock::now();
        p.must("key v tap ctrl");
        waitPaneLength("every pasted line echoed", p, pane, before + echo, 60000, 1000);
        double echoMs = msSince(t0);
        waitPaneTail("the answer to the last pasted line", p, pane, "paste-done-10000\n", 120000,
                     2000);
        double runMs = msSince(t0);
        // A second paste of the same lines, typed into at once.
        p.must("key v tap ctrl");
        std::vector<double> typing = timeTyping(p, "during the paste");
        waitPaneTail("the answer to the second paste", p, pane, "paste-done-20000\n", 120000, 2000);
        p.must("key a tap ctrl");
        p.must("key backspace tap");
        std::vector<double> raw;
        for (int i = 0; i < (quick ? 2 : 5); ++i)
            raw.push_back(timeShell(qvtest::launcherPath() + " < " + pasteFile + " > /dev/null"));
        double pt = percentile(typing, 0.99);
        report.add(pasteEcho, echoMs, "ms");
        report.add(pasteRun, runMs, "ms");
        report.add(pasteRaw, median(raw), "ms");
        report.add(pasteTyping, pt, "ms", "<= 100 ms", pt <= 100);
    });

    // e. Under load: one 1 MB line, then input while an endless loop floods,
    // and the window repainting meanwhile.
    const std::string megLine = "e. one 1 MB line shown, ms";
    const std::string floodTyping = "e. typing answered during a flood, 99th percentile, ms";
    const std::string repaint = "e. window repainted during the flood (1 = yes)";
    measure(report, "under load", {megLine, floodTyping, repaint}, [&] {
        if (!main)
            throw Failed("the program of the throughput run is not there");
        qvtest::Program& p = *main;
        long before = paneLength(p, pane);
        const std::string command = "puts [string repeat x 1000000]";
        // The echoed command with CR LF, the line with its newline, the prompt.
        long expected = before + static_cast<long>(command.size()) + 2 + 1000001 + 2;
        auto t0 = typeAndSubmit(p, command);
        waitPaneLength("the 1 MB line in the pane", p, pane, expected, 120000, 2000);
        double megMs = msSince(t0);

        long beforeFlood = paneLength(p, pane);
        typeAndSubmit(p, "while 1 {puts \"flood [incr i] and some more text to fill the line\"}");
        waitPaneLength("the endless flood under way", p, pane, beforeFlood + 100000, 30000, 1000);
        std::vector<double> typing = timeTyping(p, "during the flood");
        // The window keeps repainting while the flood runs: two snapshots
        // differ once the pane has moved on.
        std::string snap1 = dir + "/flood1.png", snap2 = dir + "/flood2.png";
        auto slurp = [](const std::string& f) {
            std::ifstream in(f, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        p.must("snapshot " + std::to_string(p.frame()) + " " + snap1);
        std::string first = slurp(snap1);
        bool repainted = false;
        auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!repainted && Clock::now() < deadline) {
            long at = paneLength(p, pane);
            waitPaneLength("more flood in the pane", p, pane, at + 10000, 10000, 1000);
            p.must("snapshot " + std::to_string(p.frame()) + " " + snap2);
            repainted = slurp(snap2) != first;
        }
        double tp = percentile(typing, 0.99);
        report.add(megLine, megMs, "ms");
        report.add(floodTyping, tp, "ms", "<= 100 ms", tp <= 100);
        report.add(repaint, repainted ? 1 : 0, "", "1", repainted);
    });
    main.reset();

    // b. Memory after about 100 MB of output. Done when the pane ends in
    // "% END-OF-FLOOD" and "% ": asked line by line, since fetching the text
    // would copy up to 64 MiB on every poll and swell the very peak measured.
    const std::string rss100 = "b. peak RSS after 100 MB of output, MB";
    if (!quick) {
        measure(report, "100 MB", {rss100}, [&] {
            qvtest::Program big(std::string(), {}, env);
            unsigned long bigPane = big.pane();
            waitPaneLength("the first prompt in the pane", big, bigPane, 2, 30000, 1000);
            std::string flood100 = writeFlood(dir, 2200000, "flood100.tcl");
            big.submit("source " + flood100);
            big.submit("puts END-OF-FLOOD");
            auto lineLength = [&](long fromEnd) {
                long lines = static_cast<long>(big.send(bigPane, 0x01BC, 0, 0));
                if (lines < fromEnd)
                    return -1L;
                unsigned long start = big.send(bigPane, 0x01BD, lines - fromEnd, 0);
                return static_cast<long>(big.send(bigPane, 0x01BF, start, 0));
            };
            waitFor(
                "the end of the 100 MB flood",
                [&] { return lineLength(1) == 2 && lineLength(2) == 14; }, 1200000, 20000,
                [&] { return "the pane ending " + paneTail(big, bigPane); });
            long rss = peakRssKb(big.pid());
            auto tail = big.command("tail " + std::to_string(bigPane) + " 64");
            if (!tail || tail->find("% END-OF-FLOOD\n% ") == std::string::npos)
                throw Failed("the 100 MB run did not end as expected: " + paneTail(big, bigPane));
            long held = paneLength(big, bigPane);
            double limit = 1.5 * static_cast<double>(held) / 1024.0 + 40 * 1024.0;
            report.add(rss100, static_cast<double>(rss) / 1024.0, "MB",
                       "<= " + std::to_string(static_cast<int>(limit / 1024)) + " MB",
                       static_cast<double>(rss) <= limit);
        });
    }

    // h. Find in a full pane: 64 MiB held, the find bar open, keys typed
    // into it one at a time, each timed until the bar's field shows it. The
    // pane searches while it takes the key, before it answers the query,
    // so the answer comes once the search is done. A pattern found nowhere
    // is the dear case: every key reads the whole text (without regard to
    // case, as the bar starts); a word found only near the top, behind
    // where the search begins, reads it from the end round to there.
    const std::string findP99 = "h. find in a 64 MiB pane: a key answered, 99th percentile, ms";
    const std::string findMedian = "h. find in a 64 MiB pane: a key answered, median, ms";
    measure(report, "find", {findP99, findMedian}, [&] {
        qvtest::Program full(std::string(), {}, env);
        unsigned long fullPane = full.pane();
        waitPaneLength("the first prompt in the pane", full, fullPane, 2, 30000, 1000);
        std::string fill = writeFlood(dir, 1500000, "fill.tcl");
        full.submit("source " + fill);
        full.submit("puts END-OF-FILL");
        waitPaneTail("the end of the 70 MB fill", full, fullPane, "% END-OF-FILL\n% ", 600000,
                     20000);
        if (paneLength(full, fullPane) < (64L << 20) - (1L << 20))
            throw Failed("the pane holds only " + std::to_string(paneLength(full, fullPane)) +
                         " bytes");
        full.must("key f tap ctrl");
        unsigned long field = 0;
        waitFor(
            "the find bar's field",
            [&] {
                for (auto& w : full.children(full.frame()))
                    if (w.cls == "#6" && w.id != 1 && w.visible())
                        field = w.hwnd;
                return field != 0;
            },
            10000, 1000, [&] { return std::string("no find field"); });
        std::vector<double> keys;
        std::string typed;
        auto timeKey = [&](const std::string& key, const std::string& expected) {
            auto t0 = Clock::now();
            full.must(key);
            waitFor(
                "a key answered in the find bar", [&] { return full.text(field) == expected; },
                10000, 0, [&] { return "the field holding " + shown(full.text(field)); });
            keys.push_back(msSince(t0));
        };
        for (const std::string word : {"zebracrossing", "099999"}) {
            for (int round = 0; round < (quick ? 2 : 5); ++round) {
                for (char c : word) {
                    typed += c;
                    timeKey(std::string("type ") + c, typed);
                }
                while (!typed.empty()) {
                    typed.pop_back();
                    timeKey("key backspace tap", typed);
                }
            }
        }
        double p99 = percentile(keys, 0.99);
        report.add(findP99, p99, "ms", "<= 100 ms", p99 <= 100);
        report.add(findMedian, median(keys), "ms");
    });

    std::printf("\n");
    report.print();
    std::filesystem::remove_all(dir);
    return report.anyFailed() ? 1 : 0;
}
