// Shared set-up for dialog tests: a queue on the test thread, an owner
// window, and scripts that act inside modal loops.
//
// A modal call (WinMessageBox, WinDlgBox, WinFileDlg) runs its own message
// loop, so a test prepares its steps first: each step runs from a message
// posted to the thread's queue, after the input the step before injected has
// been handled, so it sees the dialog in the state that input left it in.
#pragma once

#include "host/driver.h"
#include "pmwin.h"
#include "testing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace dlgtest {

namespace t = pm::testing;

class Script {
public:
    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // A step that injects input or looks at the screen.
    Script& then(std::function<void()> step);
    // A step that opens a modal window itself: the next step is queued
    // first, so that it runs inside that window's loop.
    Script& thenOpen(std::function<void()> step);
    // Queues the first step; the modal call that follows runs them.
    void start();
    bool finished() const { return steps_.empty() && !running_; }

    void runNext(); // from the script window's procedure

private:
    struct Step {
        std::function<void()> fn;
        bool opens;
    };
    HWND hwnd_ = NULLHANDLE;
    std::deque<Step> steps_;
    bool running_ = false;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A visible top-level window with the focus, to own dialogs.
    HWND makeOwner(LONG x = 200, LONG y = 150, LONG cx = 500, LONG cy = 400);

    HAB hab = NULLHANDLE;
    HMQ hmq = NULLHANDLE;
};

// Keys as a user types them.
void press(host::Key key, t::Mods mods = {});
void type(const std::string& utf8);

// The top-level window that is active (an open dialog or message box).
HWND activeWindow();
std::string windowTextOf(HWND hwnd);
// The first child (in z-order) of this class, a WC_* number or a name.
HWND childOfClass(HWND parent, PCSZ cls);
// Clicks the middle of a window.
void clickMiddle(HWND hwnd);
// The host kind of a top-level window.
host::WindowKind hostKindOf(HWND hwnd);
// A pixel of a top-level window as last painted (0xRRGGBB), in its own
// coordinates (y up); paint it first with WinUpdateWindow.
std::uint32_t pixelAt(HWND top, int x, int y);
// A control's rectangle in its dialog's coordinates.
RECTL rectInParent(HWND control);

} // namespace dlgtest
