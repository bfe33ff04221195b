// A picture of the message box styles: the four icons and several button
// sets, all open at once over four corners of the screen.
#include "dialog_test_support.h"

using namespace dlgtest;

namespace {

class MessageBoxSnapshotTest : public DialogTest {};

TEST_F(MessageBoxSnapshotTest, TheFourIconsAndSeveralButtonSets) {
    struct Box {
        const char* text;
        const char* caption;
        ULONG style;
        LONG x, y; // of the window the box is shown over
    } boxes[] = {
        {"No such file or directory", "Error!", MB_OK | MB_ICONHAND, 0, 384},
        {"Really want to close Quorvex ?", "Quorvex/2", MB_YESNO | MB_ICONQUESTION, 512, 384},
        {"Help not yet implemented!", "Quorvex/2",
         MB_ABORTRETRYIGNORE | MB_ICONEXCLAMATION | MB_DEFBUTTON2, 0, 0},
        {"Tcl interpreter exited. This text is long enough to show how a message box wraps "
         "what it has to say at a width that stays easy to read.",
         "Quorvex/2", MB_YESNOCANCEL | MB_ICONASTERISK, 512, 0},
    };
    // Invisible windows as parents only decide where each box appears.
    std::vector<HWND> parents;
    for (const Box& b : boxes)
        parents.push_back(WinCreateWindow(HWND_DESKTOP, "DlgTestOwner", "", 0, b.x, b.y, 512, 384,
                                          NULLHANDLE, HWND_TOP, 1, nullptr, nullptr));
    std::vector<HWND> open;
    std::vector<ULONG> results(4, 0);
    Script script;
    for (int i = 1; i < 4; ++i)
        script.thenOpen([&, i] {
            open.push_back(activeWindow());
            results[static_cast<std::size_t>(i)] =
                WinMessageBox(parents[static_cast<std::size_t>(i)], HWND_DESKTOP, boxes[i].text,
                              boxes[i].caption, 0, boxes[i].style);
        });
    script.then([&] {
        open.push_back(activeWindow());
        for (HWND box : open)
            WinUpdateWindow(box);
        EXPECT_TRUE(t::screenSnapshot("message_boxes.png"));
        EXPECT_TRUE(t::snapshot(open.back(), "message_box_wrapped.png"));
    });
    for (int i = 0; i < 4; ++i)
        script.then([] { press(host::Key::Enter); }); // innermost first
    script.start();
    results[0] =
        WinMessageBox(parents[0], HWND_DESKTOP, boxes[0].text, boxes[0].caption, 0, boxes[0].style);
    EXPECT_EQ(results, (std::vector<ULONG>{MBID_OK, MBID_YES, MBID_RETRY, MBID_YES}));
    EXPECT_EQ(open.size(), 4u);
}

} // namespace
