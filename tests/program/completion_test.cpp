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
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

using qvtest::Program;
namespace fs = std::filesystem;

namespace {

void clearField(Program& p) {
    p.must("key a tap ctrl");
    p.must("key backspace tap");
    unsigned long entry = p.entry();
    ASSERT_TRUE(p.waitUntil([&] { return p.text(entry).empty(); }))
        << "the field still holds '" << p.text(entry) << "'; focus " << p.must("focus")
        << ", entry " << entry << "; windows:\n"
        << p.must("windows");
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
    // And the prompt after it: a line typed earlier would be echoed ahead of
    // the prompt.
    ASSERT_TRUE(p.waitForPane("\nset-up\n% ")) << p.paneText();
}

TEST(ConsoleCompletion, CommandsNamespacesVariablesElementsAndFiles) {
    Program p;
    fs::create_directories(fs::path(p.dir()) / "my dir");
    std::ofstream(fs::path(p.dir()) / "my dir" / "a [b]$c.tcl") << "puts hi\n";
    std::ofstream(fs::path(p.dir()) / "two\nlines.tcl") << "puts two-lines\n";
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
        {"source two", "source two\\u000Alines.tcl"},
    };
    for (const Case& k : cases)
        completes(p, k.typed, k.shown);
    // The completed names source the files.
    clearField(p);
    p.submit("source my\\ dir/a\\ \\[b\\]\\$c.tcl");
    EXPECT_TRUE(p.waitForPane("\nhi\n% ")) << p.paneText();
    p.submit("source two\\u000Alines.tcl");
    EXPECT_TRUE(p.waitForPane("\ntwo-lines")) << p.paneText();
}

// Every kind of completion, the failing ones too, leaves errorInfo,
// errorCode, the history and every variable of the session as they were.
TEST(ConsoleCompletion, NoKindOfCompletionChangesTheErrorStateTheHistoryOrAVariable) {
    Program p(std::string(), {}, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
    fs::create_directories(fs::path(p.dir()) / "sub dir");
    fs::create_directories(fs::path(p.dir()) / "closed");
    fs::permissions(fs::path(p.dir()) / "closed", fs::perms::none);
    std::ofstream(fs::path(p.dir()) / "sub dir" / "one.tcl") << "\n";
    // A name the locale cannot give back: its look-up fails inside.
    std::ofstream(fs::path(p.dir()) / "\xff\xfe.tcl") << "\n";
    ASSERT_TRUE(p.waitForPane("% "));
    // Pasted: longer than a typed line may be.
    p.setClipboard("history keep 1000; namespace eval ::geo {variable v 1}; set tally(one) 1\n"
                   "proc zebra_cmd {} {}; catch {error kept-info {} kept-code}\n"
                   "proc qvsnap {limit} {\n"
                   "    set vars {}\n"
                   "    foreach v [lsort [info globals]] {\n"
                   "        if {$v eq {qvBefore}} continue\n"
                   "        if {[array exists ::$v]} {\n"
                   "            lappend vars $v [lsort -stride 2 -index 0 [array get ::$v]]\n"
                   "        } elseif {[info exists ::$v]} {\n"
                   "            lappend vars $v [set ::$v]\n"
                   "        }\n"
                   "    }\n"
                   "    set events {}\n"
                   "    for {set e 1} {$e < $limit} {incr e} {lappend events [history event $e]}\n"
                   "    list $vars $events $limit\n"
                   "}\n"
                   "puts set-up\n");
    p.must("key v tap ctrl");
    ASSERT_TRUE(p.waitForPane("% set-up\n% ")) << p.paneText();
    p.submit("set qvBefore [qvsnap [expr {[history nextid] - 1}]]; puts snapped");
    ASSERT_TRUE(p.waitForPane("\nsnapped\n% ")) << p.paneText();
    const char* typed[] = {
        "zebr",
        "::geo::",
        "puts $tal",
        "puts $tally(",
        "puts $::geo::",
        "puts $::no::",
        "puts $nothing(",
        "source sub",
        "source sub\\ dir/",
        "source ~no_such_user_qv/",
        "source closed/",
        "source \xc3\xbf",
        "source ",
        "source {",
        "puts [zebr",
        "source \\u00",
    };
    unsigned long entry = p.entry();
    for (const char* t : typed) {
        clearField(p);
        p.must(std::string("type ") + t);
        ASSERT_TRUE(p.waitUntil([&] { return p.text(entry) == t; }))
            << "'" << t << "' shows as '" << p.text(entry) << "'";
        p.must("key tab tap");
        p.must("key tab tap");
        p.must("key esc tap");
    }
    // Answered in turn: once the last is in, all the others were made.
    completes(p, "zebra_c", "zebra_cmd");
    clearField(p);
    p.submit("puts \"same [expr {[qvsnap [lindex $qvBefore 2]] eq $qvBefore}] "
             "[expr {[history nextid] - [lindex $qvBefore 2]}]\"");
    EXPECT_TRUE(p.waitForPane("\nsame 1 2\n% ")) << p.paneText();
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
    const char* tmp = std::getenv("TMPDIR");
    std::string base = runtime && *runtime ? std::string(runtime)
                                           : std::string(tmp && *tmp == '/' ? tmp : "/tmp") +
                                                 "/quorvex-" + std::to_string(getuid());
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

constexpr unsigned kQuerySel = 0x0141; // EM_QUERYSEL

// An interpreter that answers each Tab on the launcher's link only when the
// test lets it (a line written to the FIFO "go" in its folder): "zebr"
// becomes zebra_cmd. Its folder is told it through the FIFO "linkname";
// "ready" says it reads the requests, "answered-N" that request N has its
// answer.
const char kHeldAnswers[] =
    "#!/bin/sh\nd=$(dirname \"$0\")\nmkfifo \"$d/linkname\" \"$d/go\"\n"
    "( read -r link < \"$d/linkname\"\n"
    "  exec 3<>\"$link/interrupt\"\n"
    "  : > \"$d/ready\"\n"
    "  while read -r kind id rest <&3; do\n"
    "    read -r x < \"$d/go\"\n"
    "    printf '%s 7a656272 1 7a656272615f636d64 7a656272615f636d64\\n' \"$id\" "
    "> \"$link/answers\" && : > \"$d/answered-$id\"\n"
    "  done ) &\n"
    // The helper waits on FIFOs that never end by themselves: it goes when
    // the window does, however the test ends.
    "cat > /dev/null\nkill $!\n";

// Writes a line to the FIFO at path once its reader waits.
bool tell(Program& p, const std::string& path, const std::string& line) {
    int fd = -1;
    p.waitUntil([&] { return (fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; });
    bool written = fd >= 0 && write(fd, line.data(), line.size()) == (ssize_t)line.size();
    if (fd >= 0)
        close(fd);
    return written;
}

// Bytes the window has not read from its answers FIFO yet.
int unread(const std::string& fifo) {
    int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC), n = -1;
    if (fd >= 0) {
        if (ioctl(fd, FIONREAD, &n) != 0)
            n = -1;
        close(fd);
    }
    return n;
}

// An answer that comes once the user has moved the caret or the selection
// is not put in: the field is the user's. (One that came before the key
// would have moved the caret behind the key's back.)
TEST(ConsoleCompletion, AnAnswerThatComesAfterTheCaretOrSelectionMovedLeavesTheFieldAlone) {
    Program p{std::string(kHeldAnswers)};
    ASSERT_NE(p.frame(), 0u);
    std::string fifo = answersFifo(p);
    ASSERT_TRUE(tell(p, p.dir() + "/linkname", fs::path(fifo).parent_path().string() + "\n"));
    ASSERT_TRUE(p.waitUntil([&] { return fs::exists(fs::path(p.dir()) / "ready"); }));
    struct Case {
        const char* key;
        const char* shown; // once "q" is typed
    } cases[] = {
        {"key a tap ctrl", "q"},
        {"key home tap", "qzebr"},
    };
    unsigned long entry = p.entry();
    int request = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        clearField(p);
        p.must("type zebr");
        ASSERT_TRUE(p.waitUntil([&] { return p.text(entry) == "zebr"; })) << p.text(entry);
        unsigned long before = p.send(entry, kQuerySel, 0, 0);
        p.must("key tab tap");
        p.must(k.key);
        ASSERT_TRUE(p.waitUntil([&] { return p.send(entry, kQuerySel, 0, 0) != before; }));
        ASSERT_TRUE(tell(p, p.dir() + "/go", "go\n"));
        ++request;
        ASSERT_TRUE(p.waitUntil([&] {
            return fs::exists(fs::path(p.dir()) / ("answered-" + std::to_string(request)));
        }));
        // Read by the window, so queued ahead of the next key.
        ASSERT_TRUE(p.waitUntil([&] { return unread(fifo) == 0; }))
            << unread(fifo) << " bytes of the answer left unread";
        p.must("type q");
        EXPECT_TRUE(p.waitUntil([&] { return p.text(entry) == k.shown; }))
            << "the field shows '" << p.text(entry) << "'";
    }
}

// The list of candidates above the entry field, once shown.
unsigned long candidateList(Program& p) {
    for (auto& c : p.children(p.frame()))
        if (c.cls == "#7" && c.visible())
            return c.hwnd;
    return 0;
}

// Presses Tab until the list opens: the first Tab only learns that the word
// has several candidates.
unsigned long openList(Program& p) {
    unsigned long list = 0;
    for (int attempt = 0; attempt < 6 && !list; ++attempt) {
        p.must("key tab tap");
        p.waitUntil([&] { return (list = candidateList(p)) != 0; }, 2000);
    }
    return list;
}

constexpr unsigned kQueryItemCount = 0x0160;

TEST(ConsoleCompletion, ASecondTabListsTheCandidatesAndKeysOrAClickPickOne) {
    Program p;
    ready(p, "proc zebra_one {} {}; proc zebra_two {} {}; proc zebra_three {} {}");
    unsigned long entry = p.entry();
    std::string paneBefore = p.paneText();

    // Keys: the third of zebra_one, zebra_three, zebra_two; the Enter that
    // picks it submits nothing.
    completes(p, "zebra_", "zebra_");
    unsigned long list = openList(p);
    ASSERT_NE(list, 0u) << "no list of candidates";
    EXPECT_EQ(p.send(list, kQueryItemCount, 0, 0), 3u);
    p.must("key down tap");
    p.must("key down tap");
    p.must("key enter tap");
    EXPECT_TRUE(p.waitUntil([&] { return p.text(entry) == "zebra_two"; })) << p.text(entry);
    EXPECT_TRUE(p.waitUntil([&] { return candidateList(p) == 0; }));
    p.must("type  1");
    EXPECT_TRUE(p.waitUntil([&] { return p.text(entry) == "zebra_two 1"; })) << p.text(entry);

    // Escape closes the list and leaves the word; a typed key goes on to
    // the field.
    completes(p, "zebra_t", "zebra_t");
    ASSERT_NE(openList(p), 0u);
    p.must("key esc tap");
    EXPECT_TRUE(p.waitUntil([&] { return candidateList(p) == 0; }));
    EXPECT_EQ(p.text(entry), "zebra_t");
    ASSERT_NE(openList(p), 0u);
    p.must("type h");
    EXPECT_TRUE(p.waitUntil([&] { return p.text(entry) == "zebra_th"; })) << p.text(entry);
    EXPECT_EQ(candidateList(p), 0u);

    // A click picks the item under it.
    completes(p, "zebra_", "zebra_");
    list = openList(p);
    ASSERT_NE(list, 0u);
    qvtest::WindowInfo info;
    for (auto& c : p.children(p.frame()))
        if (c.hwnd == list)
            info = c;
    long itemHeight = (info.cy - 4) / 3;
    p.must("click " + std::to_string(list) + " 20 " +
           std::to_string(info.cy - 2 - itemHeight - itemHeight / 2));
    EXPECT_TRUE(p.waitUntil([&] { return p.text(entry) == "zebra_three"; })) << p.text(entry);
    EXPECT_EQ(candidateList(p), 0u);

    EXPECT_EQ(p.paneText(), paneBefore);
}

TEST(ConsoleCompletion, ABusyInterpreterStillHasFileNamesCompleted) {
    Program p;
    fs::create_directories(fs::path(p.dir()) / "my dir");
    std::ofstream(fs::path(p.dir()) / "my dir" / "a [b]$c.tcl") << "puts hi\n";
    ready(p, "proc zebra_cmd {} {}");
    // Busy until the test says so.
    p.submit("puts busy; while {![file exists release]} {after 20}; puts idle");
    ASSERT_TRUE(p.waitForPane("\nbusy"));
    completes(p, "source my", "source my\\ dir/");
    completes(p, "source my\\ dir/a", "source my\\ dir/a\\ \\[b\\]\\$c.tcl");
    std::ofstream(fs::path(p.dir()) / "two\nlines.tcl") << "\n";
    completes(p, "source two", "source two\\u000Alines.tcl");
    std::ofstream(fs::path(p.dir()) / "release") << "\n";
    ASSERT_TRUE(p.waitForPane("\nidle", 20000));
    EXPECT_EQ(p.paneText().find("\nhi"), std::string::npos);
}

TEST(ConsoleCompletion, AnInterpreterThatIsNotTheLauncherHasFileNamesCompletedInItsFolder) {
    // A plain tclsh: no link to answer on.
    Program p("#!/bin/sh\nexec tclsh\n");
    fs::create_directories(fs::path(p.dir()) / "sub");
    std::ofstream(fs::path(p.dir()) / "sub" / "inner_file.tcl") << "\n";
    std::ofstream(fs::path(p.dir()) / "outer_file.tcl") << "\n";
    p.submit("puts started; flush stdout");
    ASSERT_TRUE(p.waitForPane("started\n")) << p.paneText();
    completes(p, "source out", "source outer_file.tcl");
    clearField(p);
    p.submit("cd sub; puts moved; flush stdout");
    ASSERT_TRUE(p.waitForPane("moved\n")) << p.paneText();
    completes(p, "source inn", "source inner_file.tcl");
}

// The common beginning is taken over every candidate, though the list
// shows the first thousand and says how many there are.
TEST(ConsoleCompletion, ACutListStillCompletesOverAllCandidatesAndSaysItWasCut) {
    Program p;
    ready(p, "for {set i 0} {$i <= 1000} {incr i} {proc [format p_a%04d $i] {} {}}; "
             "proc p_b {} {}");
    completes(p, "p_", "p_");
    unsigned long list = openList(p);
    ASSERT_NE(list, 0u) << "no list of candidates";
    EXPECT_EQ(p.send(list, kQueryItemCount, 0, 0), 1001u);
    // Its last line picks nothing.
    p.must("key end tap");
    p.must("key enter tap");
    EXPECT_TRUE(p.waitUntil([&] { return candidateList(p) == 0; }));
    EXPECT_EQ(p.text(p.entry()), "p_");
    completes(p, "p_a1", "p_a1000");
}

// Names come as one literal word each: a command or variable name with a
// line break or blanks in it never becomes a second command.
TEST(ConsoleCompletion, OddCommandAndVariableNamesComeAsOneLiteralWord) {
    Program p;
    ready(p, "proc \"zzcmd\\nputs INJECTED-RAN\" {} {puts proc-ran}; set {odd var} 5; "
             "set odd\\}var 6; set tally(x\\ y\\)) 7");
    completes(p, "zzc", "zzcmd\\u000Aputs\\ INJECTED-RAN");
    p.must("key enter tap");
    ASSERT_TRUE(p.waitForPane("\nproc-ran\n% ")) << p.paneText();
    EXPECT_EQ(p.paneText().find("\nINJECTED-RAN"), std::string::npos) << p.paneText();
    completes(p, "puts $od", "puts ${odd var}");
    completes(p, "puts $tally(", "puts $tally(x\\ y\\))");
    p.must("key enter tap");
    ASSERT_TRUE(p.waitForPane("\n7\n% ")) << p.paneText();
}

// A file whose name is not valid in the locale's encoding is not offered as
// the look-alike the interpreter would read instead, by the interpreter or
// by the window while the interpreter is busy.
TEST(ConsoleCompletion, AFileIsOfferedOnlyByANameThatReadsBackAsIt) {
    Program p(std::string(), {}, {"LC_ALL=C.UTF-8"});
    std::ofstream(fs::path(p.dir()) / "lk_ok.tcl") << "puts ok\n";
    std::ofstream(fs::path(p.dir()) / "lk\xff\xfe.tcl") << "puts wrong\n";
    ready(p, "proc zebra_cmd {} {}");
    completes(p, "source lk", "source lk_ok.tcl");
    clearField(p);
    p.submit("puts busy; while {![file exists release]} {after 20}; puts idle");
    ASSERT_TRUE(p.waitForPane("\nbusy"));
    completes(p, "source lk", "source lk_ok.tcl");
    std::ofstream(fs::path(p.dir()) / "release") << "\n";
    ASSERT_TRUE(p.waitForPane("\nidle", 20000));
}

} // namespace
