// Interrupting the interpreter's running command from the window: the
// command stops with the error "interrupted" and the session keeps its
// procedures and variables.
#include "program_harness.h"

#include "planted_folder.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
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
    bool stopped = p.pressUntil(key, [&] { return count(paneLines(p), stoppedLine) > before; });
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
        {"while 1 {update}", "pause tap ctrl"},
        {"after 0 {set later 1}; vwait later; while 1 {after 1; update idletasks}", "c tap ctrl"},
    };
    for (const Case& k : cases) {
        submitAtPrompt(p, k.command);
        interruptWith(p, k.key, k.command);
        expectAnswer(p, "puts \"$keep [kept]\"", "42 still");
    }
    expectAnswer(p, "puts [lindex [split $errorInfo \\n] 0]", "interrupted");
}

// A command that catches the interrupt is stopped by a second one, which no
// catch can take, and the session keeps everything: procedures, variables,
// namespaces, open channels, and interrupts that work as before.
TEST(ConsoleInterrupt, ASecondInterruptStopsACommandThatCatchesTheFirst) {
    qvtest::ScratchDir tmp;
    Program p;
    ASSERT_TRUE(p.waitForPane("% "));
    const std::string file = (tmp.path() / "kept.txt").string();
    expectAnswer(p,
                 "set keep 42; proc kept {} {return still}; namespace eval ns {variable v 3}; "
                 "set ch [open {" +
                     file + "} w]; puts ready",
                 "ready");
    const char* runaways[] = {
        "set n 0; while 1 {catch {while 1 {incr n}}}",
        "proc stubborn {} {while 1 {catch {after 50}; catch {vwait never}}}; stubborn",
        "while 1 {try {while 1 {}} on error {} {} finally {}}",
    };
    for (const char* runaway : runaways) {
        submitAtPrompt(p, runaway);
        interruptWith(p, "pause tap ctrl", runaway);
        expectAnswer(p, "puts \"$keep [kept] $ns::v [expr {$ch in [chan names]}]\"",
                     "42 still 3 1");
        expectAnswer(p, "puts \"[lindex [split $errorInfo \\n] 0] [lindex $errorCode 1]\"",
                     "interrupted CANCEL");
    }
    expectAnswer(p, "puts $ch {written}; close $ch; puts closed", "closed");
    std::ifstream in(file);
    std::string line;
    EXPECT_TRUE(std::getline(in, line) && line == "written") << line;
    submitAtPrompt(p, "while 1 {}");
    interruptWith(p, "c tap ctrl", "while 1 {}");
    expectAnswer(p, "expr 6*7", "42");
}

// A read of stdin that waits for a line gives up on an interrupt: the line
// typed next is the next command, not what the read gets.
TEST(ConsoleInterrupt, AReadOfStdinIsInterruptedAndTheNextLineIsTheNextCommand) {
    Program p;
    ASSERT_TRUE(p.waitForPane("% "));
    const char* reads[] = {"gets stdin",       "gets stdin line",       "read stdin",
                           "read stdin 5",     "read -nonewline stdin", "chan gets stdin",
                           "chan read stdin 3"};
    int i = 0;
    for (const char* read : reads) {
        submitAtPrompt(p, std::string(read) + "; puts never");
        interruptWith(p, "c tap ctrl", read);
        const std::string next = "next-" + std::to_string(++i);
        expectAnswer(p, "puts " + next, next);
    }
    EXPECT_EQ(count(paneLines(p), "\nnever\n"), 0u);
    // Reads that do not wait still read what was typed.
    submitAtPrompt(p, "puts \"got [gets stdin]\"");
    p.submit("typed line");
    EXPECT_TRUE(p.waitUntil(
        [&] { return paneLines(p).find("\ngot typed line\n") != std::string::npos; }, 20000))
        << p.paneText();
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
    for (const qvtest::PlantedFolder& c : qvtest::plantedFolders()) {
        SCOPED_TRACE(c.name);
        qvtest::ScratchDir tmp;
        const std::string planted = tmp.path().string() + "/quorvex-" + std::to_string(getuid());
        c.plant(planted);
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
    // them as well as just after them; every tenth computes for 20 ms, so
    // that some are surely caught running however slow the machine.
    for (size_t i = 0; i < kCommands; ++i)
        lines += i % 10 == 0 ? "incr n; set t [clock milliseconds]; "
                               "while {[clock milliseconds] - $t < 20} {}\n"
                             : "incr n; after [expr {$n & 3}]\n";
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

// The command of stress line i: it counts its own runs. The same template
// is given to Tcl, which checks the session against it.
const char kStressLine[] = "set h(I) [incr h(I)]; after [expr {I & 1}]";

std::string stressLine(long i) {
    std::string line = kStressLine;
    for (size_t at; (at = line.find('I')) != std::string::npos;)
        line.replace(at, 1, std::to_string(i));
    return line;
}

// Ten thousand interrupts at random moments across ten thousand short
// commands, typed, pasted and sourced: every line the window sent is read
// once as a command, in order (the launcher's history shows it), none runs
// twice, a sourced file runs in order up to where it was stopped, and the
// session keeps its state and answers.
TEST(ConsoleInterrupt, TenThousandInterruptsAcrossTenThousandCommandsLoseNoLineAndRunNoneTwice) {
    qvtest::ScratchDir tmp;
    Program p(std::string(), {}, {"XDG_RUNTIME_DIR=", "TMPDIR=" + tmp.path().string()});
    ASSERT_TRUE(p.waitForPane("% "));
    const int kRounds = 20, kTyped = 50, kPasted = 200, kSourced = 250;
    const long kInterrupts = 10000;
    const std::string dir = tmp.path().string();
    for (int r = 0; r < kRounds; ++r) {
        std::ofstream file(dir + "/part" + std::to_string(r) + ".tcl");
        for (int j = 0; j < kSourced; ++j)
            file << "lappend src(" << r << ") " << j << "; set h(s" << r << "." << j
                 << ") [incr h(s" << r << "." << j << ")]\n";
    }
    expectAnswer(p,
                 std::string("history keep 20000; set keep 9; proc kept {} {return still}; "
                             "set first [history nextid]; set template {") +
                     kStressLine + "}; set dir {" + dir + "}; puts ready",
                 "ready");

    const std::string fifo = dir + "/quorvex-" + std::to_string(getuid()) + "/quorvex-" +
                             std::to_string(p.pid()) + "/interrupt";
    ::signal(SIGPIPE, SIG_IGN);
    std::atomic<long> sent{0};
    const unsigned seed = std::random_device{}();
    std::thread storm([&] {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> pause(0, 1500);
        int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        while (fd >= 0 && sent < kInterrupts && ::write(fd, "interrupt\n", 10) == 10) {
            ++sent;
            std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        }
        if (fd >= 0)
            ::close(fd);
    });
    size_t promptsBefore = count(paneLines(p), "% ");
    long next = 0;
    for (int r = 0; r < kRounds; ++r) {
        for (int k = 0; k < kTyped; ++k)
            p.submit(stressLine(next++));
        std::string pasted;
        for (int k = 0; k < kPasted; ++k)
            pasted += stressLine(next++) + "\n";
        p.setClipboard(pasted);
        p.must("key v tap ctrl");
        // Taken before the clipboard changes: its last line is echoed.
        const std::string last = "\n" + stressLine(next - 1) + "\n";
        ASSERT_TRUE(
            p.waitUntil([&] { return paneLines(p).find(last) != std::string::npos; }, 60000))
            << "paste " << r << " was not taken";
        p.submit("source {" + dir + "/part" + std::to_string(r) + ".tcl}");
    }
    const size_t kCommands = size_t(kRounds) * (kTyped + kPasted + 1);
    bool allRan =
        p.waitUntil([&] { return count(paneLines(p), "% ") >= promptsBefore + kCommands; }, 300000);
    storm.join();
    std::string text = paneLines(p);
    ASSERT_TRUE(allRan) << "not every command came back to the prompt (seed " << seed
                        << "); the pane ends:\n"
                        << text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
    EXPECT_EQ(sent.load(), kInterrupts);
    EXPECT_GT(count(text, "\ninterrupted\n"), 100u) << "too few commands were interrupted";

    // Tcl checks the session against what was sent.
    p.setClipboard(R"(proc check {} {
    global h src first template dir
    set errors 0
    set e $first
    set i 0
    for {set r 0} {$r < 20} {incr r} {
        set sent {}
        for {set k 0} {$k < 250} {incr k} {
            lappend sent [string map [list I $i] $template]
            incr i
        }
        lappend sent "source {$dir/part$r.tcl}"
        foreach line $sent {
            if {[history event $e] ne $line} {
                if {!$errors} {set ::firstWrong "$e: [history event $e] <> $line"}
                incr errors
            }
            incr e
        }
        if {[info exists src($r)]} {
            for {set j 0} {$j < [llength $src($r)]} {incr j} {
                if {[lindex $src($r) $j] != $j} {incr errors}
            }
        }
    }
    foreach {name runs} [array get h] {
        if {$runs != 1} {incr errors}
    }
    if {$errors} {puts $::firstWrong}
    return "checked $i lines: $errors errors"
}
)");
    p.must("key v tap ctrl");
    // Interrupts still in the FIFO may stop the first tries; the session
    // answers one.
    std::string answer;
    for (int attempt = 0; attempt < 50 && answer.empty(); ++attempt) {
        size_t from = paneLines(p).size();
        submitAtPrompt(p, "puts \"[check] [expr 6*7] $keep [kept]\"");
        p.waitUntil(
            [&] {
                std::string now = paneLines(p);
                size_t at = now.find("\nchecked ", from);
                size_t end = at == std::string::npos ? at : now.find('\n', at + 1);
                if (end != std::string::npos)
                    answer = now.substr(at + 1, end - at - 1);
                return !answer.empty() || now.find("\ninterrupted\n% ", from) != std::string::npos;
            },
            20000);
    }
    text = paneLines(p);
    EXPECT_EQ(answer, "checked 5000 lines: 0 errors 42 9 still")
        << "seed " << seed << "; the pane ends:\n"
        << text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
}

} // namespace
