// The console launcher's link, in one process: what the launcher writes to
// the answers pipe reaches the window as posted messages, line for line and
// in order, however it is cut into writes; a line too long for any message
// of the launcher's is dropped whole, and requests reach the launcher's end.
#include "quorvex.h"
#include "scratch_dir.h"
#include "top_window_fixture.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> taken;

MRESULT EXPENTRY TakerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_LINKMESSAGES) {
        std::vector<std::string> lines;
        TakeLinkMessages(lines);
        taken.insert(taken.end(), lines.begin(), lines.end());
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class LinkReader : public qvtest::TopWindowTest {};

TEST_F(LinkReader, LinesArriveInOrderAndAnOverLongOneIsDroppedWhole) {
    qvtest::ScratchDir runtime;
    ::chmod(runtime.path().c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    ASSERT_TRUE(OpenInterpreterLink());
    const std::string folder = runtime.path().string() + "/quorvex-" + std::to_string(::getpid());
    ASSERT_NE(top, NULLHANDLE);
    WinSubclassWindow(top, TakerProc);
    ASSERT_TRUE(StartLinkReader(top));

    // Requests: one line each, to whoever reads the requests pipe.
    EXPECT_EQ(SendInterruptRequest(), ERROR_PIPE_NOT_CONNECTED) << "no launcher reads yet";
    int requests = ::open((folder + "/interrupt").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(requests, 0);
    EXPECT_EQ(SendInterruptRequest(), NO_ERROR);
    EXPECT_EQ(SendCompletionRequest(7, "pu"), NO_ERROR);
    EXPECT_EQ(SendLinkRequest("two\nlines"), ERROR_INVALID_PARAMETER);
    char buf[256] = {};
    EXPECT_EQ(std::string(buf, std::max<ssize_t>(0, ::read(requests, buf, sizeof buf))),
              "interrupt\ncomplete 7 7075\n");
    ::close(requests);

    // Answers: many lines in writes of any size, a huge line among them.
    std::string stream;
    std::vector<std::string> expected;
    for (int i = 0; i < 20000; ++i) {
        if (i == 777)
            stream += std::string(3 << 20, 'x') + "\n";
        expected.push_back("line " + std::to_string(i));
        stream += expected.back() + "\n";
    }
    stream += "no line end yet";
    std::thread writer([&] {
        int fd = ::open((folder + "/answers").c_str(), O_WRONLY | O_CLOEXEC);
        std::mt19937 random(12345);
        std::uniform_int_distribution<size_t> piece(1, 9000);
        for (size_t at = 0; fd >= 0 && at < stream.size();) {
            ssize_t n =
                ::write(fd, stream.data() + at, std::min(piece(random), stream.size() - at));
            if (n <= 0)
                break;
            at += static_cast<size_t>(n);
        }
        if (fd >= 0)
            ::close(fd);
    });
    QMSG qmsg;
    bool all = qvtest::waitUntil([&] {
        while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE))
            WinDispatchMsg(hab, &qmsg);
        return taken.size() >= expected.size();
    });
    writer.join();
    ASSERT_TRUE(all) << taken.size() << " of " << expected.size() << " lines came";
    EXPECT_EQ(taken, expected);
}

} // namespace
