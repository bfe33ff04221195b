// Measures Quorvex/2 as a whole against the raw speed of its console
// launcher on pipes, in one run, and prints each figure with its target.
//
//   qv_bench [--sdl] [--quick]
//
// --sdl runs the program with real windows (needs DISPLAY); --quick uses
// fewer repetitions and skips the 100 MB run.
#include "program_harness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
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
    return v.empty() ? 0 : v[v.size() / 2];
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    if (v.empty())
        return 0;
    size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

void report(const char* what, double value, const char* unit, const std::string& target, bool met) {
    std::printf("%-58s %10.2f %-4s target %-28s %s\n", what, value, unit, target.c_str(),
                met ? "met" : "MISSED");
    std::fflush(stdout);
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

// Polls `pred` every `pauseUs` microseconds (0: back to back) until it holds
// or `timeoutMs` passes; a figure that never arrives must not hang the run.
template <typename Pred> bool pollUntil(Pred pred, int timeoutMs, int pauseUs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (pred())
            return true;
        if (Clock::now() > deadline) {
            std::fprintf(stderr, "... gave up waiting after %d ms\n", timeoutMs);
            return false;
        }
        if (pauseUs > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(pauseUs));
    }
}

// Runs a shell command line; returns milliseconds.
double timeShell(const std::string& cmd) {
    auto t0 = Clock::now();
    int rc = std::system(cmd.c_str());
    (void)rc;
    return msSince(t0);
}

long paneLength(qvtest::Program& p, unsigned long pane) {
    return static_cast<long>(p.send(pane, 0x01C0, 0, 0)); // MLM_QUERYTEXTLENGTH
}

long peakRssKb(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// Starts the launcher on pipes: returns pid, stdin fd, stdout fd.
struct Launcher {
    pid_t pid = -1;
    int in = -1, out = -1;
};

Launcher startLauncher() {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&fa, fromChild[1], 1);
    posix_spawn_file_actions_adddup2(&fa, fromChild[1], 2);
    posix_spawn_file_actions_addclose(&fa, toChild[1]);
    posix_spawn_file_actions_addclose(&fa, fromChild[0]);
    Launcher l;
    std::string exe = qvtest::launcherPath();
    char* argv[] = {exe.data(), nullptr};
    posix_spawn(&l.pid, exe.c_str(), &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    close(toChild[0]);
    close(fromChild[1]);
    l.in = toChild[1];
    l.out = fromChild[0];
    return l;
}

// Reads until the output so far ends with `suffix`.
bool readUntil(int fd, const std::string& suffix) {
    std::string got;
    char buf[4096];
    while (got.size() < suffix.size() ||
           got.compare(got.size() - suffix.size(), suffix.size(), suffix) != 0) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            return false;
        got.append(buf, static_cast<size_t>(n));
        if (got.size() > 1 << 20)
            got.erase(0, got.size() - suffix.size());
    }
    return true;
}

void stopLauncher(Launcher& l) {
    close(l.in);
    close(l.out);
    kill(l.pid, SIGKILL);
    waitpid(l.pid, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    bool sdl = false, quick = false;
    for (int i = 1; i < argc; ++i) {
        sdl |= std::strcmp(argv[i], "--sdl") == 0;
        quick |= std::strcmp(argv[i], "--quick") == 0;
    }
    std::vector<std::string> env;
    if (sdl)
        env.push_back("PM_DRIVER=sdl");
    const char* driver = sdl ? "sdl" : "headless";
    std::printf("Quorvex/2 benchmarks, %s driver\n", driver);

    char tmpl[] = "/tmp/qv-bench-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    const long floodLines = 200000;
    std::string flood = writeFlood(dir, floodLines, "flood.tcl");
    const long floodBytes = floodLines * kFloodLineBytes;

    auto step = [](const char* what) { std::fprintf(stderr, "... %s\n", what); };

    // d. Start-up: the launcher alone answering its first prompt...
    step("start-up");
    std::vector<double> launcherStart, programStart;
    for (int i = 0; i < (quick ? 3 : 7); ++i) {
        auto t0 = Clock::now();
        Launcher l = startLauncher();
        readUntil(l.out, "% ");
        launcherStart.push_back(msSince(t0));
        stopLauncher(l);
    }
    // ... and the program showing its window with an interpreter that answers.
    // Timed from the spawn (the harness first copies the program into a
    // folder of its own), polling every millisecond.
    for (int i = 0; i < (quick ? 3 : 7); ++i) {
        qvtest::Program p(std::string(), {}, env);
        pollUntil(
            [&] {
                auto w = p.command("windows");
                return w && w->find("Quorvex/2 1.0") != std::string::npos;
            },
            30000, 1000);
        // The frame shows before its children are made.
        unsigned long pane = 0;
        pollUntil([&] { return (pane = p.pane()) != 0; }, 30000, 1000);
        pollUntil([&] { return paneLength(p, pane) >= 2; }, 30000, 1000);
        programStart.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - p.spawned()).count());
    }
    double ls = median(launcherStart), ps = median(programStart);

    // a. Throughput: the flood into cat > /dev/null through the launcher...
    step("throughput");
    std::vector<double> raw;
    for (int i = 0; i < (quick ? 2 : 5); ++i)
        raw.push_back(timeShell("printf 'source " + flood + "\\nexit\\n' | " +
                                qvtest::launcherPath() + " | cat > /dev/null"));
    double rawMs = median(raw);

    // ... and sourced in Quorvex/2 until the last line is in the pane.
    qvtest::Program p(std::string(), {}, env);
    unsigned long pane = p.pane();
    p.waitUntil([&] { return paneLength(p, pane) >= 2; }, 30000);
    std::vector<double> shown;
    long heldAfterFlood = 0;
    for (int i = 0; i < (quick ? 2 : 3); ++i) {
        long before = paneLength(p, pane);
        std::string line = "source " + flood;
        long expected = before + static_cast<long>(line.size()) + 2 + floodBytes + 2;
        p.must("type " + line);
        p.must("key enter down");
        auto t0 = Clock::now();
        p.must("key enter up");
        // One length query every 2 ms costs the program next to nothing.
        pollUntil([&] { return paneLength(p, pane) >= expected; }, 120000, 2000);
        shown.push_back(msSince(t0));
        heldAfterFlood = paneLength(p, pane);
    }
    double qvMs = median(shown);
    long rss95 = peakRssKb(p.pid());

    // c. Latency of `expr 1`, from Enter released to the answer in the pane...
    step("latency");
    std::vector<double> lat;
    for (int i = 0; i < 200; ++i) {
        long before = paneLength(p, pane);
        long expected = before + 8 + 4; // "expr 1\r\n" then "1\n% "
        p.must("type expr 1");
        p.must("key enter down");
        auto t0 = Clock::now();
        p.must("key enter up");
        if (!pollUntil([&] { return paneLength(p, pane) >= expected; }, 5000, 0))
            break;
        lat.push_back(msSince(t0));
    }
    // ... against the raw round trip through the launcher's pipes.
    std::vector<double> rawLat;
    {
        Launcher l = startLauncher();
        readUntil(l.out, "% ");
        for (int i = 0; i < 200; ++i) {
            auto t0 = Clock::now();
            if (write(l.in, "expr 1\r\n", 8) != 8)
                break;
            readUntil(l.out, "1\n% ");
            rawLat.push_back(msSince(t0));
        }
        stopLauncher(l);
    }

    // f. A 10,000-line paste of about 1 MB: Ctrl+V until every line is
    // echoed, and until the interpreter has run the last one; typing while
    // the lines are sent and run...
    step("paste");
    std::string pasted;
    const int pasteLines = 10000;
    for (int i = 0; i < pasteLines; ++i)
        pasted +=
            "lappend pasteSeq {" + std::string(80, 'p') + " " + std::to_string(i) + "};list\n";
    pasted += "puts paste-done-[llength $pasteSeq]\n";
    long pasteEcho = static_cast<long>(pasted.size()) + pasteLines + 1; // LF becomes CR LF
    std::string pasteFile = dir + "/paste.tcl";
    std::ofstream(pasteFile, std::ios::binary) << pasted;
    p.setClipboard(pasted);
    long beforePaste = paneLength(p, pane);
    unsigned long pasteEntry = p.entry();
    auto tp = Clock::now();
    p.must("key v tap ctrl");
    bool echoed =
        pollUntil([&] { return paneLength(p, pane) >= beforePaste + pasteEcho; }, 60000, 1000);
    double pasteEchoMs = msSince(tp);
    bool pasteRan = pollUntil(
        [&] {
            auto tail = p.command("tail " + std::to_string(pane) + " 40");
            return tail && tail->find("paste-done-10000\n") != std::string::npos;
        },
        120000, 2000);
    double pasteRunMs = msSince(tp);
    // A second paste of the same lines, typed into at once.
    p.must("key v tap ctrl");
    std::vector<double> pasteTyping;
    for (int i = 0; i < 20; ++i) {
        auto t0 = Clock::now();
        p.must("type x");
        if (!pollUntil([&] { return p.text(pasteEntry).size() >= static_cast<size_t>(i + 1); },
                       5000, 0))
            break;
        pasteTyping.push_back(msSince(t0));
    }
    pollUntil(
        [&] {
            auto tail = p.command("tail " + std::to_string(pane) + " 40");
            return tail && tail->find("paste-done-20000\n") != std::string::npos;
        },
        120000, 2000);
    p.must("key a tap ctrl");
    p.must("key backspace tap");
    // ... against the same lines piped into the launcher.
    std::vector<double> rawPaste;
    for (int i = 0; i < (quick ? 2 : 5); ++i)
        rawPaste.push_back(timeShell(qvtest::launcherPath() + " < " + pasteFile + " > /dev/null"));

    // e. Under load: one 1 MB line, then input while an endless loop floods.
    step("under load");
    long before = paneLength(p, pane);
    const std::string megCommand = "puts [string repeat x 1000000]";
    p.must("type " + megCommand);
    p.must("key enter down");
    auto t1 = Clock::now();
    p.must("key enter up");
    // The echoed command with CR LF, the line with its newline, the prompt.
    long megExpected = before + static_cast<long>(megCommand.size()) + 2 + 1000001 + 2;
    pollUntil([&] { return paneLength(p, pane) >= megExpected; }, 120000, 2000);
    double megLine = msSince(t1);

    p.submit("while 1 {puts \"flood [incr i] and some more text to fill the line\"}");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<double> inputLat;
    unsigned long entry = p.entry();
    for (int i = 0; i < 20; ++i) {
        auto t0 = Clock::now();
        p.must("type x");
        if (!pollUntil([&] { return p.text(entry).size() >= static_cast<size_t>(i + 1); }, 5000, 0))
            break;
        inputLat.push_back(msSince(t0));
    }
    // The window keeps repainting while the flood runs.
    std::string snap1 = dir + "/flood1.png", snap2 = dir + "/flood2.png";
    p.must("snapshot " + std::to_string(p.frame()) + " " + snap1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    p.must("snapshot " + std::to_string(p.frame()) + " " + snap2);
    auto slurp = [](const std::string& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    bool repainted = slurp(snap1) != slurp(snap2);

    // b. Memory after about 100 MB of output.
    step("100 MB");
    long rss100 = 0, held100 = 0;
    {
        qvtest::Program big(std::string(), {}, env);
        unsigned long bigPane = big.pane();
        big.waitUntil([&] { return paneLength(big, bigPane) >= 2; }, 30000);
        if (!quick) {
            std::string flood100 = writeFlood(dir, 2200000, "flood100.tcl");
            big.submit("source " + flood100);
            big.submit("puts END-OF-FLOOD");
            // Done when the pane ends in "% END-OF-FLOOD" and "% ": asked line
            // by line, since fetching the text would copy up to 64 MiB on
            // every poll and swell the very peak measured here.
            auto lineLength = [&](long fromEnd) {
                long lines = static_cast<long>(big.send(bigPane, 0x01BC, 0, 0));
                if (lines < fromEnd)
                    return -1L;
                unsigned long start = big.send(bigPane, 0x01BD, lines - fromEnd, 0);
                return static_cast<long>(big.send(bigPane, 0x01BF, start, 0));
            };
            pollUntil([&] { return lineLength(1) == 2 && lineLength(2) == 14; }, 1200000, 20000);
            rss100 = peakRssKb(big.pid());
            auto tail = big.command("tail " + std::to_string(bigPane) + " 64");
            if (!tail || tail->find("% END-OF-FLOOD\n% ") == std::string::npos)
                std::fprintf(stderr, "... the 100 MB run did not end as expected\n");
            held100 = paneLength(big, bigPane);
        }
    }

    std::printf("\n");
    report("a. 9.5 MB sourced: Quorvex/2 until last line shown, ms", qvMs, "ms", "", true);
    report("a. 9.5 MB sourced: launcher into cat > /dev/null, ms", rawMs, "ms", "", true);
    double ratio = qvMs / rawMs;
    report("a. throughput ratio", ratio, "x", sdl ? "<= 2.0" : "<= 1.5",
           ratio <= (sdl ? 2.0 : 1.5));
    double limit95 = 1.5 * static_cast<double>(heldAfterFlood) / 1024.0 + 40 * 1024.0;
    report("b. peak RSS after the 9.5 MB runs, MB", static_cast<double>(rss95) / 1024.0, "MB",
           "<= " + std::to_string(static_cast<int>(limit95 / 1024)) + " MB",
           static_cast<double>(rss95) <= limit95);
    if (!quick) {
        double limit100 = 1.5 * static_cast<double>(held100) / 1024.0 + 40 * 1024.0;
        report("b. peak RSS after 100 MB of output, MB", static_cast<double>(rss100) / 1024.0, "MB",
               "<= " + std::to_string(static_cast<int>(limit100 / 1024)) + " MB",
               static_cast<double>(rss100) <= limit100);
    }
    double m = median(lat), rm = median(rawLat);
    report("c. expr 1 latency, median, ms", m, "ms", "<= raw + 2 ms", m <= rm + 2.0);
    report("c. expr 1 latency, 99th percentile, ms", percentile(lat, 0.99), "ms", "", true);
    report("c. raw round trip through the launcher, median, ms", rm, "ms", "", true);
    report("d. start-up to an answering window, ms", ps, "ms", "<= 2 x launcher", ps <= 2 * ls);
    report("d. launcher alone to its first prompt, ms", ls, "ms", "", true);
    if (echoed)
        report("f. 10,000-line paste (1 MB) echoed in the pane, ms", pasteEchoMs, "ms", "", true);
    else
        std::printf("%-58s FAILED\n", "f. 10,000-line paste (1 MB) echoed in the pane");
    if (pasteRan)
        report("f. 10,000-line paste sent and run, last answer shown, ms", pasteRunMs, "ms", "",
               true);
    else
        std::printf("%-58s FAILED\n", "f. 10,000-line paste sent and run");
    report("f. the same lines piped into the launcher, median, ms", median(rawPaste), "ms", "",
           true);
    if (pasteTyping.size() == 20) {
        double pt = percentile(pasteTyping, 0.99);
        report("f. typing answered during the paste, 99th percentile, ms", pt, "ms", "<= 100 ms",
               pt <= 100);
    } else {
        std::printf("%-58s FAILED\n", "f. typing answered during the paste");
    }
    report("e. one 1 MB line shown, ms", megLine, "ms", "", true);
    double il = percentile(inputLat, 0.99);
    report("e. typing answered during a flood, 99th percentile, ms", il, "ms", "<= 100 ms",
           il <= 100);
    report("e. window repainted during the flood (1 = yes)", repainted ? 1 : 0, "", "1", repainted);
    std::system(("rm -rf '" + dir + "'").c_str());
    return 0;
}
