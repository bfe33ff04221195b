// Tab completion in the real program, answered by the running interpreter:
// commands, namespaces, variables, array elements and file names, a busy
// interpreter, and answers that are not what they should be.
#include "program_harness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <thread>
#include <unistd.h>

using qvtest::Program;
namespace fs = std::filesystem;

namespace {

void clearField(Program& p) {
    p.must("key a tap ctrl");
    p.must("key backspace tap");
    unsigned long entry = p.entry();
    ASSERT_TRUE(p.waitUntil([&] { return p.text(entry).empty(); }));
}

// Types `typed`, presses Tab and waits until the field shows `shown`.
void completes(Program& p, const std::string& typed, const std::string& shown) {
    clearField(p);
    unsigned long entry = p.entry();
    p.must("type " + typed);
    ASSERT_TRUE(p.waitUntil([&] { return p.text(entry) == typed; }));
    p.must("key tab tap");
    EXPECT_TRUE(p.waitUntil([&] { return p.text(entry) == shown; }, 10000))
        << "'" << typed << "' became '" << p.text(entry) << "', not '" << shown << "'";
}

void ready(Program& p, const std::string& setup) {
    ASSERT_TRUE(p.waitForPane("% "));
    p.submit(setup + "; puts set-up");
    ASSERT_TRUE(p.waitForPane("\nset-up")) << p.paneText();
}

TEST(ConsoleCompletion, CommandsNamespacesVariablesElementsAndFiles) {
    Program p;
    fs::create_directories(fs::path(p.dir()) / "my dir");
    std::ofstream(fs::path(p.dir()) / "my dir" / "a [b]$c.tcl") << "puts hi\n";
    ready(p, "namespace eval ::geo::shape {proc area {} {}}; set myvar 1; "
             "set tally(one) 1; set tally(two) 2; set mva1 1; set mva2 2; proc zebra_cmd {} {}");
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"zebra_c", "zebra_cmd"},
        {"puts [zebra_", "puts [zebra_cmd"},
        {"set x 1; zebr", "set x 1; zebra_cmd"},
        {"geo", "geo::"},
        {"::geo::sh", "::geo::shape::"},
        {"::geo::shape::ar", "::geo::shape::area"},
        {"puts $myv", "puts $myvar"},
        {"puts $tally(t", "puts $tally(two)"},
        {"puts $mva", "puts $mva"},
        {"puts $mv", "puts $mva"},
        {"source my", "source my\\ dir/"},
        {"source my\\ dir/a", "source my\\ dir/a\\ \\[b\\]\\$c.tcl"},
    };
    for (const Case& k : cases)
        completes(p, k.typed, k.shown);
    // The completed name sources the file.
    clearField(p);
    p.submit("source my\\ dir/a\\ \\[b\\]\\$c.tcl");
    EXPECT_TRUE(p.waitForPane("\nhi")) << p.paneText();
}

TEST(ConsoleCompletion, TextAfterTheCaretStaysAndNothingReachesThePane) {
    Program p;
    ready(p, "proc zebra_cmd {} {}");
    unsigned long entry = p.entry();
    std::string paneBefore = p.paneText();
    p.must("type zebr x");
    ASSERT_TRUE(p.waitUntil([&] { return p.text(entry) == "zebr x"; }));
    p.must("key left tap");
    p.must("key left tap");
    p.must("key tab tap");
    EXPECT_TRUE(p.waitUntil([&] { return p.text(entry) == "zebra_cmd x"; }, 10000))
        << p.text(entry);
    // The caret is after the completed word.
    p.must("type !");
    EXPECT_TRUE(p.waitUntil([&] { return p.text(entry) == "zebra_cmd! x"; })) << p.text(entry);
    EXPECT_EQ(p.paneText(), paneBefore);
}

TEST(ConsoleCompletion, ABusyInterpreterLeavesTheWindowAnsweringAndItsLateAnswerUnused) {
    Program p;
    ready(p, "proc zebra_cmd {} {}; proc lapwing {} {}");
    unsigned long entry = p.entry();
    p.submit("puts busy; after 2000; puts idle");
    ASSERT_TRUE(p.waitForPane("\nbusy"));
    p.must("type zebr");
    p.must("key tab tap");
    p.must("type x");
    EXPECT_TRUE(p.waitUntil([&] { return p.text(entry) == "zebrx"; }, 1000))
        << "the field shows '" << p.text(entry) << "'";
    ASSERT_TRUE(p.waitForPane("\nidle", 20000));
    // The late answer to "zebr" is waiting; the next Tab passes it over.
    completes(p, "lapw", "lapwing");
}

// The answers FIFO of the program's link.
std::string answersFifo(Program& p) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base =
        runtime && *runtime ? std::string(runtime) : "/tmp/quorvex-" + std::to_string(getuid());
    return base + "/quorvex-" + std::to_string(p.pid()) + "/answers";
}

TEST(ConsoleCompletion, MalformedAndOversizedAnswersAreDropped) {
    Program p;
    ready(p, "proc zebra_cmd {} {}");
    std::string fifo = answersFifo(p);
    ASSERT_TRUE(fs::is_fifo(fifo)) << fifo;
    // Lines for the next request numbers with bad hex, a NUL, an empty
    // candidate, and one far too long; then bytes without a line end. The
    // window reads them only while it awaits an answer, so they are written
    // beside the Tab presses.
    std::string hostile = "1 7a zz\n2 7a 00\n3 7a\n1 \n2 " + std::string(3 << 20, 'a') +
                          "\ngarbage without a line end";
    std::atomic<bool> written{false}, stop{false};
    std::thread writer([&] {
        int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        size_t done = 0;
        while (fd >= 0 && done < hostile.size() && !stop) {
            ssize_t n = write(fd, hostile.data() + done, hostile.size() - done);
            if (n > 0) {
                done += static_cast<size_t>(n);
                continue;
            }
            pollfd pfd{fd, POLLOUT, 0};
            poll(&pfd, 1, 100);
        }
        if (fd >= 0)
            close(fd);
        written = done == hostile.size();
    });
    unsigned long entry = p.entry();
    p.must("type zebr");
    ASSERT_TRUE(p.waitUntil([&] { return p.text(entry) == "zebr"; }));
    // The window reads answers only while it awaits one: Tab until all of it
    // is read. A real answer caught in the long line, or after the unended
    // bytes, is dropped with them.
    for (int attempt = 0; attempt < 60 && !written; ++attempt) {
        p.must("key tab tap");
        p.waitUntil([&] { return written.load(); }, 1000);
    }
    stop = true;
    writer.join();
    ASSERT_TRUE(written) << "the window never read the answers through";
    bool completed = false;
    for (int attempt = 0; attempt < 5 && !completed; ++attempt) {
        p.must("key tab tap");
        completed = p.waitUntil([&] { return p.text(entry) == "zebra_cmd"; }, 2000);
    }
    EXPECT_TRUE(completed) << "the field shows '" << p.text(entry) << "'";
    completes(p, "zebr", "zebra_cmd");
}

} // namespace
