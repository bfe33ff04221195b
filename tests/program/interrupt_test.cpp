// Interrupting the interpreter's running command from the window: the
// command stops with the error "interrupted" and the session keeps its
// procedures and variables.
#include "program_harness.h"

#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using qvtest::Program;

namespace {

// The pane's text with its line ends as LF.
std::string paneLines(Program& p) {
    std::string text = p.paneText();
    std::erase(text, '\r');
    return text;
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Presses the key until the pane shows one more "interrupted" line and the
// prompt after it (a line typed before the prompt would be echoed ahead of
// it): a press before the interpreter has read the command finds nothing to
// interrupt.
void interruptWith(Program& p, const std::string& key, const std::string& command) {
    const std::string stoppedLine = "\ninterrupted\n% ";
    size_t before = count(paneLines(p), stoppedLine);
    bool stopped = false;
    for (int attempt = 0; attempt < 30 && !stopped; ++attempt) {
        p.must("key " + key);
        stopped = p.waitUntil([&] { return count(paneLines(p), stoppedLine) > before; }, 1000);
    }
    ASSERT_TRUE(stopped) << key << " did not interrupt '" << command << "'; the pane:\n"
                         << p.paneText();
}

// Submits a line once the prompt is there: typed before it, the line's echo
// would come ahead of the prompt.
void submitAtPrompt(Program& p, const std::string& line) {
    ASSERT_TRUE(p.waitUntil([&] { return paneLines(p).ends_with("% "); }, 20000))
        << "no prompt before '" << line << "'; the pane:\n"
        << p.paneText();
    p.submit(line);
}

// Submits a line and waits for the lines it should print, after what the
// pane held before (the same line may have been answered earlier).
void expectAnswer(Program& p, const std::string& line, const std::string& answer) {
    size_t from = paneLines(p).size();
    submitAtPrompt(p, line);
    std::string wanted = line + "\n" + answer + "\n";
    EXPECT_TRUE(
        p.waitUntil([&] { return paneLines(p).find(wanted, from) != std::string::npos; }, 20000))
        << "no '" << answer << "' for '" << line << "'; the pane:\n"
        << p.paneText();
}

TEST(ConsoleInterrupt, StopsRunawayCommandsAndTheSessionKeepsItsState) {
    Program p;
    ASSERT_TRUE(p.waitForPane("% "));
    expectAnswer(p, "set keep 42; proc kept {} {return still}; puts ready", "ready");
    struct Case {
        const char* command;
        const char* key;
    } cases[] = {
        {"while 1 {}", "pause tap ctrl"},
        {"proc deep {n} {if {$n < 200} {deep [incr n]} else {while 1 {}}}; deep 0", "c tap ctrl"},
        {"after 30000", "pause tap ctrl"},
        {"vwait forever", "c tap ctrl"},
    };
    for (const Case& k : cases) {
        submitAtPrompt(p, k.command);
        interruptWith(p, k.key, k.command);
        expectAnswer(p, "puts \"$keep [kept]\"", "42 still");
    }
    expectAnswer(p, "puts [lindex [split $errorInfo \\n] 0]", "interrupted");
}

TEST(ConsoleInterrupt, TheTraceOfAnInterruptedProcedureNamesIt) {
    Program p;
    ASSERT_TRUE(p.waitForPane("% "));
    submitAtPrompt(p, "proc spin {} {while 1 {}}; spin");
    interruptWith(p, "pause tap ctrl", "spin");
    expectAnswer(p, "puts [string match {*procedure \"spin\"*} $errorInfo]", "1");
}

TEST(ConsoleInterrupt, DuringAFloodEverythingPrintedBeforeArrivesInOrder) {
    Program p;
    ASSERT_TRUE(p.waitForPane("% "));
    submitAtPrompt(p, "set n 0; while 1 {puts \"flood [incr n]\"}");
    ASSERT_TRUE(p.waitUntil(
        [&] { return paneLines(p).find("\nflood 1000\n") != std::string::npos; }, 20000));
    interruptWith(p, "pause tap ctrl", "the flood");
    // The lines are numbered 1, 2, 3, ... with none missing or repeated, and
    // the error comes after the last of them.
    std::string text = paneLines(p);
    size_t at = text.find("\nflood 1\n");
    ASSERT_NE(at, std::string::npos);
    long expected = 1;
    for (at += 1; text.compare(at, 6, "flood ") == 0; ++expected) {
        size_t end = text.find('\n', at);
        ASSERT_EQ(text.substr(at, end - at), "flood " + std::to_string(expected));
        at = end + 1;
    }
    EXPECT_GT(expected, 1000);
    EXPECT_EQ(text.compare(at, 12, "interrupted\n"), 0) << text.substr(at, 80);
    expectAnswer(p, "puts alive", "alive");
}

TEST(ConsoleInterrupt, CtrlCWithASelectionCopiesInstead) {
    Program p;
    ASSERT_TRUE(p.waitForPane("% "));
    p.must("type copy me");
    unsigned long entry = p.entry();
    ASSERT_TRUE(p.waitUntil([&] { return p.text(entry) == "copy me"; }));
    p.must("key a tap ctrl");
    p.must("key c tap ctrl");
    EXPECT_TRUE(p.waitUntil([&] {
        auto clip = p.command("clipboard");
        return clip && *clip == "copy me";
    })) << "the clipboard holds '"
        << p.command("clipboard").value_or("?") << "'";
    EXPECT_EQ(p.text(entry), "copy me");
}

// The launcher run with Tcl's Thread package out of reach.
std::string launcherWithoutThreads() {
    return "#!/bin/sh\n"
           "cat > \"$(dirname \"$0\")/hide.tcl\" <<'TCL'\n"
           "rename package qv_package\n"
           "proc package {args} {\n"
           "    if {[lrange $args 0 1] eq {require Thread}} {error \"can't find package Thread\"}\n"
           "    uplevel 1 [list qv_package {*}$args]\n"
           "}\n"
           "set argv0 [lindex $argv 0]\n"
           "set argv [lrange $argv 1 end]\n"
           "source $argv0\n"
           "TCL\n"
           "exec tclsh \"$(dirname \"$0\")/hide.tcl\" '" +
           qvtest::launcherPath() + "'\n";
}

TEST(ConsoleInterrupt, WithoutTheMeansTheWindowSaysSoOnceAndNothingIsLost) {
    Program p(launcherWithoutThreads());
    ASSERT_TRUE(p.waitForPane("% "));
    expectAnswer(p, "set keep 7; puts ready", "ready");
    p.must("key pause tap ctrl");
    unsigned long box = p.waitForBox("cannot be interrupted");
    ASSERT_NE(box, 0u) << "no box said the command cannot be interrupted";
    // It names the Tcl package and how to look for it.
    EXPECT_NE(p.windowTexts(box).find("\"package require Thread\""), std::string::npos)
        << p.windowTexts(box);
    p.must("key enter tap");
    ASSERT_TRUE(p.waitUntil([&] { return p.findBox("cannot be interrupted", false) == 0; }));
    // Once said, the key does nothing: the line typed after it is answered
    // with no box in between.
    p.must("key pause tap ctrl");
    expectAnswer(p, "puts $keep", "7");
    EXPECT_EQ(p.findBox("cannot be interrupted", false), 0u);
}
// With no runtime folder, the link lives in quorvex-<uid> of the temporary
// folder; whoever made that first, and however, interrupts still work and
// no folder but one of our own private ones is used.
TEST(ConsoleInterrupt, AForeignOrOpenLinkFolderIsNotUsedAndInterruptsStillWork) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"open to all",
         [](const std::string& f) { ::mkdir(f.c_str(), 0777), ::chmod(f.c_str(), 0777); }},
        {"another user's",
         [](const std::string& f) {
             ::mkdir(f.c_str(), 0700);
             if (::chown(f.c_str(), 65534, 65534) != 0)
                 ::chmod(f.c_str(), 0777); // not root: at least not private
         }},
        {"a link to a private folder",
         [](const std::string& f) {
             ::mkdir((f + "-real").c_str(), 0700);
             ::symlink((f + "-real").c_str(), f.c_str());
         }},
        {"a file", [](const std::string& f) { std::ofstream(f) << "x"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::ScratchDir tmp;
        const std::string planted = tmp.path().string() + "/quorvex-" + std::to_string(getuid());
        c.make(planted);
        Program p(std::string(), {}, {"XDG_RUNTIME_DIR=", "TMPDIR=" + tmp.path().string()});
        ASSERT_TRUE(p.waitForPane("% "));
        expectAnswer(p, "set keep 5; puts ready", "ready");
        submitAtPrompt(p, "while 1 {}");
        interruptWith(p, "pause tap ctrl", "while 1 {}");
        expectAnswer(p, "puts $keep", "5");
        EXPECT_EQ(p.findBox("interrupted", false), 0u);
        // Nothing was made inside what was planted.
        std::error_code ec;
        if (fs::is_directory(planted, ec)) {
            EXPECT_TRUE(fs::is_empty(planted, ec));
        }
    }
}

// Interrupts that arrive at any moment, also just as a command ends, only
// ever stop the user's command: the console's own work after it (the prompt,
// reading the next line) always goes on, and the session answers after a
// storm of them over thousands of short commands.
TEST(ConsoleInterrupt, AStormOfInterruptsBetweenShortCommandsNeverLosesTheSession) {
    qvtest::ScratchDir tmp;
    Program p(std::string(), {}, {"XDG_RUNTIME_DIR=", "TMPDIR=" + tmp.path().string()});
    ASSERT_TRUE(p.waitForPane("% "));
    expectAnswer(p, "set n 0; set keep 9; puts ready", "ready");
    const std::string fifo = tmp.path().string() + "/quorvex-" + std::to_string(getuid()) +
                             "/quorvex-" + std::to_string(p.pid()) + "/interrupt";
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    // A launcher that ended would end the test by SIGPIPE instead of failing it.
    ::signal(SIGPIPE, SIG_IGN);
    // Blocking writes: as fast as the console's helper takes them.
    std::thread storm([&] {
        int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        while (fd >= 0 && !stop && ::write(fd, "interrupt\n", 10) == 10)
            ++sent;
        if (fd >= 0)
            ::close(fd);
    });
    const size_t kCommands = 1000;
    std::string lines;
    // Of lengths from none to a few milliseconds, so that interrupts land in
    // them as well as just after them.
    for (size_t i = 0; i < kCommands; ++i)
        lines += "incr n; after [expr {$n & 3}]\n";
    size_t promptsBefore = count(paneLines(p), "% ");
    p.setClipboard(lines);
    p.must("key v tap ctrl");
    // Each command ends with a prompt, interrupted or not.
    bool allRan =
        p.waitUntil([&] { return count(paneLines(p), "% ") >= promptsBefore + kCommands; }, 60000);
    stop = true;
    storm.join();
    ASSERT_TRUE(allRan) << "not every command came back to the prompt; the pane ends:\n"
                        << paneLines(p).substr(
                               paneLines(p).size() > 2000 ? paneLines(p).size() - 2000 : 0);
    EXPECT_GT(sent.load(), 0);
    EXPECT_GT(count(paneLines(p), "\ninterrupted\n"), 0u) << "no command was interrupted";
    // Interrupts still in the FIFO may stop the first tries; the session
    // answers one.
    bool answered = false;
    for (int attempt = 0; attempt < 50 && !answered; ++attempt) {
        submitAtPrompt(p, "puts \"alive $keep\"");
        answered = p.waitUntil(
            [&] { return paneLines(p).find("\nalive 9\n% ") != std::string::npos; }, 2000);
    }
    EXPECT_TRUE(answered) << "the session no longer answers; the pane ends:\n"
                          << paneLines(p).substr(paneLines(p).size() - 2000);
}

} // namespace
