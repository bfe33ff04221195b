// The pane fed the way the program feeds it: an output thread appending with
// the three-message append while the pane's own thread keeps serving and
// painting.
#include "controls_fixture.h"
#include "line_model.h"

#include <atomic>
#include <thread>

using namespace ctltest;
namespace t = pm::testing;

namespace {

class MleThreadTest : public ControlsTest {};

TEST_F(MleThreadTest, AppendsFromAnotherThreadArriveWholeAndInOrder) {
    HWND pane = mle();
    ASSERT_NE(pane, NULLHANDLE);
    std::string expected;
    std::vector<std::string> chunks;
    for (int i = 0; i < 3000; ++i) {
        // Chunks that end inside CR LF pairs and inside UTF-8 sequences.
        std::string c = "out " + std::to_string(i) + (i % 3 ? "\r" : "\r\n") +
                        (i % 5 ? "\n" : "\xC3") + (i % 5 ? "" : "\xA9 ");
        chunks.push_back(c);
        expected += c;
    }
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (const std::string& c : chunks)
            append(pane, c);
        done = true;
    });
    EXPECT_TRUE(t::pumpUntil([&] { return done.load(); }, 60000));
    writer.join();
    t::pump();
    EXPECT_EQ(textOf(pane), expected);
    EXPECT_EQ(send(pane, MLM_QUERYLINECOUNT), static_cast<LONG>(lineCount(expected)));
    // The view followed the output: the last line is the last one shown.
    const LONG visible = (240 - 2 - 16) / 17;
    LONG first = send(pane, MLM_LINEFROMCHAR, MPFROMLONG(send(pane, MLM_QUERYFIRSTCHAR)));
    EXPECT_EQ(first, send(pane, MLM_QUERYLINECOUNT) - visible);
}

} // namespace
