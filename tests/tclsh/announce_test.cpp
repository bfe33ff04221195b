// What the console launcher tells the window over its link about what it
// writes: each error message, each write to stderr and each prompt, byte for
// byte as they reach the pipe, and which commands failed or ran. The window
// here is the test: it makes the link folder the launcher looks for.

#include "console_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using qvtest::ConsoleProcess;
using qvtest::TempDir;

const std::string kLauncher = QV_TCLSH_LAUNCHER_PATH;

std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

struct Told {
    std::string word; // out, failed, ran, wrote
    std::string kind; // of out
    std::string text; // decoded
};

// The folder a window of this process would make: its runtime folder with
// the two FIFOs the launcher finds by its parent's process id.
class LinkFolder {
public:
    LinkFolder() {
        std::filesystem::permissions(runtime_.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        const auto folder = runtime_.path() / ("quorvex-" + std::to_string(getpid()));
        std::filesystem::create_directory(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        EXPECT_EQ(mkfifo((folder / "interrupt").c_str(), 0600), 0);
        EXPECT_EQ(mkfifo((folder / "answers").c_str(), 0600), 0);
        answers_ = open((folder / "answers").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(answers_, 0);
    }
    ~LinkFolder() {
        if (reader_.joinable())
            reader_.join();
        close(answers_);
    }

    std::string runtimeDir() const { return runtime_.path().string(); }

    // Reads what the launcher tells while it runs, as the window does: one
    // that is not read from waits until it is.
    void startReading() {
        reader_ = std::thread([this] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            char buf[65536];
            bool writerSeen = false;
            while (std::chrono::steady_clock::now() < deadline) {
                ssize_t n = read(answers_, buf, sizeof buf);
                if (n > 0) {
                    all_.append(buf, static_cast<size_t>(n));
                    writerSeen = true;
                    continue;
                }
                if (n == 0 && writerSeen)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }

    // Everything told until the launcher has ended (its side of the FIFO
    // closed), in order.
    std::vector<Told> toldUntilEnd() {
        reader_.join();
        const std::string& all = all_;
        std::vector<Told> told;
        std::string parts;
        size_t start = 0;
        for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string line = all.substr(start, end - start);
            Told t;
            size_t blank = line.find(' ');
            t.word = line.substr(0, blank);
            std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
            if (t.word == "part") {
                parts += rest;
                continue;
            }
            if (t.word == "out") {
                blank = rest.find(' ');
                t.kind = rest.substr(0, blank);
                rest = rest.substr(blank + 1);
            }
            if (t.word == "out" || t.word == "failed" || t.word == "ran") {
                t.text = fromHex(parts + rest);
                parts.clear();
                told.push_back(t);
            } else if (t.word == "wrote") {
                told.push_back(t);
            }
        }
        return told;
    }

private:
    TempDir runtime_;
    int answers_ = -1;
    std::thread reader_;
    std::string all_;
};

class Console : public ConsoleProcess {
public:
    Console(const TempDir& home, const LinkFolder& link)
        : ConsoleProcess(kLauncher,
                         {{"HOME", home.path().string()}, {"XDG_RUNTIME_DIR", link.runtimeDir()}}) {
    }
};

// What the launcher wrote and told, run through to its end.
struct Session {
    std::string out, err;
    std::vector<Told> told;
};

Session runLines(const std::string& input) {
    TempDir home;
    LinkFolder link;
    Console console(home, link);
    link.startReading();
    console.send(input);
    console.closeInput();
    console.finish();
    return Session{console.out(), console.err(), link.toldUntilEnd()};
}

std::string joined(const std::vector<Told>& told, const std::string& word,
                   const std::vector<std::string>& kinds) {
    std::string s;
    for (const Told& t : told)
        if (t.word == word &&
            (kinds.empty() || std::find(kinds.begin(), kinds.end(), t.kind) != kinds.end()))
            s += t.text;
    return s;
}

TEST(LauncherAnnouncements, TellEveryErrorByteAndPromptAsWritten) {
    // A message longer than a pipe buffer, bytes that are not UTF-8 and a
    // change of encoding and line ends: what is told is what the pipe gets.
    Session r = runLines("foo\r\n"
                         "puts stderr \"to stderr\"\r\n"
                         "set l {}; for {set i 0} {$i <= 3000} {incr i} {lappend l item$i}\r\n"
                         "error [join $l]\r\n"
                         "fconfigure stderr -encoding iso8859-1 -translation crlf\r\n"
                         "puts stderr \"\\xff\\xfe bytes\"\r\n"
                         "puts done\r\n");
    EXPECT_EQ(joined(r.told, "out", {"error", "stderr", "more"}), r.err);
    std::string prompts = joined(r.told, "out", {"prompt"});
    EXPECT_EQ(prompts, "% % % % % % % % ");
    EXPECT_NE(r.err.find("\xff\xfe bytes\r\n"), std::string::npos);
    EXPECT_GT(r.err.size(), 20000u);
}

TEST(LauncherAnnouncements, EachFailureComesWithItsErrorInfoBeforeItsMessage) {
    Session r = runLines("proc f {} {error deep}\r\nf\r\nset a 1\r\n");
    std::vector<std::string> seen;
    for (const Told& t : r.told)
        if (t.word != "wrote" && !(t.word == "out" && t.kind == "prompt"))
            seen.push_back(t.word + (t.kind.empty() ? "" : " " + t.kind) + ": " + t.text);
    std::vector<std::string> expected = {
        "ran: proc f {} {error deep}",
        "failed: deep\n    while executing\n\"error deep\"\n    (procedure \"f\" line 1)\n"
        "    invoked from within\n\"f\"",
        "out error: deep\n",
        "ran: set a 1",
    };
    EXPECT_EQ(seen, expected);
}

TEST(LauncherAnnouncements, LongCommandsAndErrorInfoComeWhole) {
    std::string body(20000, 'x');
    Session r = runLines("set long " + body + "\r\nerror " + body + "\r\n");
    ASSERT_EQ(joined(r.told, "ran", {}), "set long " + body);
    EXPECT_TRUE(
        joined(r.told, "failed", {}).starts_with(body + "\n    while executing\n\"error x"));
}

TEST(LauncherAnnouncements, TheCommandSeesNoTimerAndTheSameStderr) {
    Session r = runLines("puts stderr x; after info\r\n"
                         "puts [after info]|[fconfigure stderr -buffering]\r\n");
    EXPECT_EQ(r.out, "% % |none\n% ");
    EXPECT_EQ(r.err, "x\n");
}

} // namespace
