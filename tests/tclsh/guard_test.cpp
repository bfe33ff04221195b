// The launcher's guard, loaded into the tclsh of the machine by a script of
// the test's, with a thread of Tcl's Thread package asking for interrupts as
// the window's requests do.
#include "console_process.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qvtest::ConsoleProcess;
using qvtest::TempDir;

// The script's own lines, after loading the guard in the script's thread and
// in a helper thread that runs `ask` when told.
std::string script(const std::string& body) {
    return "#!/usr/bin/env tclsh\n"
           "package require Thread\n"
           "set guard {" QV_CONSOLE_GUARD_PATH "}\n"
           "load $guard Consoleguard\n"
           "set helper [thread::create \"load {$guard} Consoleguard; thread::wait\"]\n"
           "thread::send $helper {proc ask {ms n} {for {set i 0} {$i < $n} {incr i} {"
           "after $ms; ::qv::console::interruptRunning}}}\n"
           "fconfigure stdout -buffering line\n" +
           body;
}

std::string run(const TempDir& dir, const std::string& body, const std::string& input = "") {
    auto path = dir.write("guard.tcl", script(body));
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    ConsoleProcess tcl(path.string(), {});
    if (!input.empty())
        tcl.send(input);
    tcl.closeInput();
    tcl.finish();
    return tcl.out() + tcl.err();
}

TEST(ConsoleGuard, ASecondInterruptStopsWhatCatchesTheFirstAndNothingOutlivesTheGuard) {
    TempDir dir;
    EXPECT_EQ(run(dir, "puts [::qv::console::interruptRunning]\n"
                       "set n 0\n"
                       "thread::send -async $helper {ask 100 2}\n"
                       "puts [catch {::qv::console::guarded {while 1 {catch {incr n}}}} m] \n"
                       "puts \"$m [expr {$n > 0}] [::qv::console::running]\"\n"
                       "after 20 {set done 1}; vwait done\n"
                       "puts [expr 6*7]\n"),
              "0\n1\ninterrupted 1 0\n42\n");
}

// Interrupts asked for at every moment, also as the guarded script ends,
// are taken inside the guard: the commands after it never see one.
TEST(ConsoleGuard, AnInterruptAskedAsTheGuardedScriptEndsNeverLandsAfterIt) {
    TempDir dir;
    // Until a few hundred of them were taken inside, with a deadline that
    // only a hang reaches.
    EXPECT_EQ(run(dir, "thread::send -async $helper {ask 0 1000000000}\n"
                       "set outside 0\n"
                       "set stopped 0\n"
                       "set deadline [expr {[clock milliseconds] + 120000}]\n"
                       "set rounds 0\n"
                       "while {$stopped < 300 && [clock milliseconds] < $deadline} {\n"
                       "    incr rounds\n"
                       "    incr stopped [catch {::qv::console::guarded {incr x; incr x}}]\n"
                       "    if {[catch {set y 1; incr outside}]} {puts \"landed after $rounds\"}\n"
                       "}\n"
                       "puts \"stopped $stopped, [expr {$outside == $rounds}]\"\n"),
              "stopped 300, 1\n");
}

// A read of stdin that waits gives up on an interrupt and leaves the line
// that comes later to the next read.
TEST(ConsoleGuard, AWaitingReadOfStdinGivesUpAndLeavesTheLineToTheNextRead) {
    TempDir dir;
    auto path = dir.write("guard.tcl",
                          script("::qv::console::guardReads\n"
                                 "puts ready\n"
                                 "thread::send -async $helper {ask 200 1}\n"
                                 "puts [catch {::qv::console::guarded {gets stdin}} m]:$m\n"
                                 "puts got:[gets stdin]\n"
                                 "thread::send -async $helper {ask 200 1}\n"
                                 "puts again-[catch {::qv::console::guarded {read stdin}} m]:$m\n"
                                 "puts rest:[read stdin]\n"));
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    ConsoleProcess tcl(path.string(), {});
    ASSERT_TRUE(tcl.readOutputUntilEndsWith("1:interrupted\n")) << tcl.out() << tcl.err();
    tcl.send("the line\n");
    ASSERT_TRUE(tcl.readOutputUntilEndsWith("got:the line\nagain-1:interrupted\n"))
        << tcl.out() << tcl.err();
    tcl.send("more\n");
    tcl.closeInput();
    tcl.finish();
    EXPECT_EQ(tcl.out(), "ready\n1:interrupted\ngot:the line\nagain-1:interrupted\nrest:more\n\n")
        << tcl.err();
}

} // namespace
