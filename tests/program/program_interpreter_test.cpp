// The whole program and the processes around it: the sizes of the pipes the
// interpreter gets, output that arrives while a dialog is up, and orphans
// handed to the program whose end is not the interpreter's.
#include "program_harness.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using qvtest::Program;

namespace {

// Opens the FIFO at path once its reader waits, writes text and closes it.
bool writeToFifo(Program& p, const std::string& path, const std::string& text) {
    int fd = -1;
    p.waitUntil([&] {
        fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return fd >= 0;
    });
    if (fd < 0)
        return false;
    bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

pid_t readPid(Program& p, const std::string& file) {
    pid_t pid = 0;
    p.waitUntil([&] {
        std::ifstream(p.dir() + "/" + file) >> pid;
        return pid > 0;
    });
    return pid;
}

pid_t parentOf(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(f, stat);
    auto close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream rest(stat.substr(close + 2));
    std::string state;
    pid_t parent = 0;
    rest >> state >> parent;
    return parent;
}

// The top-level windows, the focus and the active window, for a failure.
std::string windowsSeen(Program& p) {
    if (auto status = p.waitStatus(0))
        return "the program has ended, wait status " + std::to_string(*status) + "; its folder " +
               p.dir();
    std::string seen = "focus " + p.command("focus").value_or("?") + ", active " +
                       p.command("active").value_or("?") + "; windows:\n";
    for (auto& w : p.windows())
        seen += std::to_string(w.hwnd) + " " + w.cls + " " + w.flags + " " + w.text + "\n";
    return seen;
}

TEST(ProgramPipes, TheInterpreterReadsA4096BytePipeAndWritesToA65536ByteOne) {
    // The command pipe holds 4096 bytes; the output pipe is larger,
    // so that a flood of output keeps flowing while the pane catches up.
    Program p("#!/bin/sh\nperl -e 'open(my $f, \">\", $ARGV[0]) or die; printf $f \"in %d out %d "
              "err %d\\n\", fcntl(STDIN, 1032, 0), fcntl(STDOUT, 1032, 0), fcntl(STDERR, 1032, 0)' "
              "\"$(dirname \"$0\")/sizes\"\nexec cat > /dev/null\n");
    ASSERT_TRUE(p.waitUntil([&] {
        std::string s = p.readFile("sizes");
        return !s.empty() && s.back() == '\n';
    }));
    EXPECT_EQ(p.readFile("sizes"), "in 4096 out 65536 err 65536\n");
}

TEST(ProgramOutput, OutputThatArrivesWhileADialogIsUpIsShownAtOnce) {
    // The interpreter prints each line the test gives it through a FIFO,
    // which it holds open for writing too: a writer's close is then no end
    // of its input.
    Program p("#!/bin/sh\nd=$(dirname \"$0\")\nmkfifo \"$d/gate\"\nexec 3<>\"$d/gate\"\n"
              "while read -r line <&3; do printf '%s\\n' \"$line\"; done\n");
    ASSERT_NE(p.frame(), 0u);
    struct Dialog {
        const char* name;
        std::vector<const char*> open;
        const char* shows; // a text inside it
        const char* close;
    } dialogs[] = {
        {"the About dialog", {"key f tap alt", "key a tap"}, "Tcl shell", "key enter tap"},
        {"the file dialog", {"key f tap alt", "key s tap"}, "Source", "key esc tap"},
        {"the help box", {"key f1 tap"}, "Help not yet implemented!", "key enter tap"},
        {"the close confirmation", {"key f4 tap alt"}, "Really want", "key n tap"},
    };
    std::string shown;
    for (auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        for (const char* c : d.open)
            p.must(c);
        ASSERT_NE(p.waitForBox(d.shows), 0u) << windowsSeen(p);
        std::string line = std::string("while ") + d.name + " is up\n";
        ASSERT_TRUE(writeToFifo(p, p.dir() + "/gate", line));
        shown += line;
        EXPECT_TRUE(p.waitForPane(shown)) << p.paneText();
        EXPECT_NE(p.findBox(d.shows, false), 0u) << "the dialog went away";
        p.must(d.close);
        ASSERT_TRUE(p.waitUntil([&] { return p.findBox(d.shows, false) == 0; })) << windowsSeen(p);
        ASSERT_TRUE(p.waitForFrameActive()) << windowsSeen(p);
    }
    EXPECT_EQ(p.paneText(), shown);
}

TEST(ProgramEnd, TheEndOfAnAdoptedOrphanIsNotTheInterpretersEnd) {
    // Two processes leave the interpreter's tree and are handed to the
    // program; one ends by itself, the other is killed. Neither is the
    // interpreter, which goes on until it is killed too.
    Program p("#!/bin/sh\nd=$(dirname \"$0\")\nmkfifo \"$d/gate\"\n"
              "( setsid sh -c 'echo $$ > \"$1/ends.pid\"; read -r x < \"$1/gate\"' sh \"$d\" & )\n"
              "( setsid sh -c 'echo $$ > \"$1/killed.pid\"; exec sleep 300' sh \"$d\" & )\n"
              "echo $$ > \"$d/interp.pid\"\n"
              "exec cat > \"$d/received.bin\"\n");
    ASSERT_NE(p.frame(), 0u);
    const pid_t interp = readPid(p, "interp.pid"), ends = readPid(p, "ends.pid"),
                killed = readPid(p, "killed.pid");
    ASSERT_TRUE(interp > 0 && ends > 0 && killed > 0);
    ASSERT_TRUE(p.waitUntil([&] {
        return parentOf(ends) == p.pid() && parentOf(killed) == p.pid();
    })) << "not handed to the program: "
        << parentOf(ends) << " " << parentOf(killed);

    ASSERT_TRUE(writeToFifo(p, p.dir() + "/gate", "go\n"));
    ::kill(killed, SIGKILL);
    // Reaped by the program, not just ended.
    auto gone = [](pid_t pid) {
        return ::access(("/proc/" + std::to_string(pid)).c_str(), F_OK) != 0;
    };
    ASSERT_TRUE(p.waitUntil([&] { return gone(ends) && gone(killed); }));
    p.submit("after");
    ASSERT_TRUE(p.waitUntil([&] { return p.readFile("received.bin") == "after\r\n"; }))
        << p.readFile("received.bin");
    EXPECT_TRUE(p.waitForPane("after\r\n"));
    EXPECT_EQ(p.findBox("Tcl interpreter exited", false), 0u);
    EXPECT_FALSE(p.waitExit(0).has_value());

    // The interpreter's own end is reported, once.
    ::kill(interp, SIGKILL);
    ASSERT_NE(p.waitForBox("Tcl interpreter exited"), 0u);
    p.mayEnd("key enter tap");
    EXPECT_EQ(p.waitExit(), 1);
}

} // namespace
