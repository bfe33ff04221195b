// Keyboard and mouse input through the display's event path.
#include "pm_fixture.h"

#include "core/window_system.h"
#include "testing.h"

using namespace pmtest;
namespace t = pm::testing;

namespace {

// Feeds synthetic keys, text, clicks and wheel turns into the display layer and checks which
// window gets which message. The fixture builds a top window and a focused field inside it, with
// top as both parent and owner of the field. A test queues input through the t:: helpers, calls
// pump() so that it is handled, then reads the shared recorder log. Since that log only grows,
// clear() has to separate one step from the next before messages are counted.
class InputTest : public PmTest {
protected:
    void SetUp() override {
        // The base set-up must come first: it makes the queue and registers the class that both
        // windows need.
        PmTest::SetUp();
        top = topWindow(300, 200);
        // The last argument makes top the owner too; child() leaves the owner null by default, and
        // the Enter test depends on this link.
        field = child(top, 10, 10, 100, 20, 5, top);
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, field));
        // Drops what creation and the focus change logged, so tests start counting from zero.
        clear();
    }
    void clear() {
        std::lock_guard<std::mutex> g(logLock());
        log().clear();
    }
    // received() returns copies in order of arrival, so this filter needs no lock, and a press
    // stays ahead of its release.
    std::vector<Received> charsAt(HWND hwnd) {
        std::vector<Received> out;
        for (auto& r : received(WM_CHAR))
            if (r.hwnd == hwnd)
                out.push_back(r);
        return out;
    }
    HWND top = NULLHANDLE;
    HWND field = NULLHANDLE;
};

TEST_F(InputTest, UnusedEnterReachesTheOwnerOnPressAndRelease) {
    struct Case {
        host::Key key;
        USHORT vk;
    } cases[] = {{host::Key::Enter, VK_NEWLINE}, {host::Key::KeypadEnter, VK_ENTER}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.vk);
        clear();
        t::keyDown(k.key);
        t::keyUp(k.key);
        t::pump();
        auto atOwner = charsAt(top);
        ASSERT_EQ(atOwner.size(), 2u);
        // The low word of mp1 holds the KC_ flags and the high word of mp2 the virtual key.
        USHORT down = SHORT1FROMMP(atOwner[0].mp1), up = SHORT1FROMMP(atOwner[1].mp1);
        EXPECT_TRUE(down & KC_VIRTUALKEY);
        EXPECT_FALSE(down & KC_KEYUP);
        EXPECT_TRUE(up & KC_VIRTUALKEY);
        EXPECT_TRUE(up & KC_KEYUP);
        EXPECT_EQ(SHORT2FROMMP(atOwner[0].mp2), k.vk);
        EXPECT_EQ(SHORT2FROMMP(atOwner[1].mp2), k.vk);
        EXPECT_EQ(charsAt(field).size(), 2u); // the focus window saw them first
    }
}

TEST_F(InputTest, AReleaseFollowsItsPressNotTheFocus) {
    // The press goes to the field, which moves the focus away (as a dialog
    // closed by Enter does); the release must not reach the new focus.
    HWND other = child(top, 150, 10, 50, 20, 6, top);
    t::keyDown(host::Key::Enter);
    t::pump();
    WinSetFocus(HWND_DESKTOP, other);
    // The press was logged by the old focus window and may have climbed to top; without this the
    // check that top is empty would count it.
    clear();
    t::keyUp(host::Key::Enter);
    t::pump();
    EXPECT_TRUE(charsAt(other).empty());
    EXPECT_TRUE(charsAt(top).empty());

    // A later press and release on the new focus window arrive as usual.
    t::keyDown(host::Key::Enter);
    t::keyUp(host::Key::Enter);
    t::pump();
    EXPECT_EQ(charsAt(other).size(), 2u);
}

TEST_F(InputTest, ShiftStatesAndTypedText) {
    t::keyDown(host::Key::Delete, {.shift = true});
    // Seven bytes make three characters here: one byte, then two, then four.
    t::typeText("a\xC3\xA9\xF0\x9F\x98\x80"); // a, é, an emoji
    t::pump();
    auto got = charsAt(field);
    // One message for the Delete press, for which no release is queued, and one for each of the
    // three characters.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_TRUE(SHORT1FROMMP(got[0].mp1) & KC_SHIFT);
    EXPECT_EQ(SHORT2FROMMP(got[0].mp2), VK_DELETE);
    ULONG expected[] = {'a', 0xE9, 0x1F600};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(SHORT1FROMMP(got[i + 1].mp1) & KC_CHAR);
        // The last value, 0x1F600, does not fit in 16 bits; it must still arrive whole in one
        // message, not as two halves.
        EXPECT_EQ(CHARMSG_CODEPOINT(got[i + 1].mp1, got[i + 1].mp2), expected[i]);
    }
}

TEST_F(InputTest, AcceleratorsBecomeCommandsForTheFrameOnKeyDownOnly) {
    // The first two entries share a key and differ only in Shift, so a match has to compare the
    // modifiers as well.
    HACCEL table = pm::createAccelTable({{AF_VIRTUALKEY | AF_SHIFT, VK_DELETE, 10},
                                         {AF_VIRTUALKEY, VK_DELETE, 13},
                                         {AF_VIRTUALKEY | AF_ALT, VK_F4, 6},
                                         {AF_CHAR | AF_CONTROL, 'q', 99}});
    // The table belongs to top while the focus is on the field, so the lookup must reach beyond
    // the focus window.
    ASSERT_TRUE(WinSetAccelTable(hab, table, top));
    struct Case {
        host::Key key;
        t::Mods mods;
        char32_t ch;
        USHORT cmd;
    } cases[] = {{host::Key::Delete, {.shift = true}, 0, 10},
                 {host::Key::Delete, {}, 0, 13},
                 {host::Key::F4, {.alt = true}, 0, 6},
                 {host::Key::Character, {.ctrl = true}, U'q', 99}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cmd);
        clear();
        t::tap(k.key, k.mods, k.ch);
        t::pump();
        auto cmds = received(WM_COMMAND);
        // A tap is a press and a release; exactly one command shows that the release did not
        // trigger a second.
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0].hwnd, top);
        EXPECT_EQ(SHORT1FROMMP(cmds[0].mp1), k.cmd);
        EXPECT_EQ(SHORT1FROMMP(cmds[0].mp2), CMDSRC_ACCELERATOR);
        auto keys = charsAt(field); // only the release reaches the focus window
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_TRUE(SHORT1FROMMP(keys[0].mp1) & KC_KEYUP);
    }
    clear();
    // Were extra modifiers ignored, the plain Delete entry would match and send command 13.
    t::tap(host::Key::Delete, {.ctrl = true}); // no entry for Ctrl+Del
    t::pump();
    EXPECT_TRUE(received(WM_COMMAND).empty());
}

TEST_F(InputTest, MouseGoesToTheWindowUnderThePointerInItsCoordinates) {
    // The field sits at 10,10 in top, so this point is 17,13 there; the message must carry 7,3.
    t::click(field, 7, 3);
    t::pump();
    auto downs = received(WM_BUTTON1DOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, field);
    EXPECT_EQ(SHORT1FROMMP(downs[0].mp1), 7);
    EXPECT_EQ(SHORT2FROMMP(downs[0].mp1), 3);
    ASSERT_EQ(received(WM_BUTTON1UP).size(), 1u);

    clear();
    t::click(top, 200, 150); // outside the child
    t::pump();
    downs = received(WM_BUTTON1DOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, top);
    EXPECT_EQ(SHORT1FROMMP(downs[0].mp1), 200);
    EXPECT_EQ(SHORT2FROMMP(downs[0].mp1), 150);

    clear();
    t::doubleClick(field, 1, 1);
    t::pump();
    // The double-click message comes in addition to both presses and does not replace the second.
    EXPECT_EQ(received(WM_BUTTON1DOWN).size(), 2u);
    EXPECT_EQ(received(WM_BUTTON1DBLCLK).size(), 1u);
}

TEST_F(InputTest, CaptureAndDisabledWindows) {
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, field));
    t::click(top, 250, 150);
    t::pump();
    auto downs = received(WM_BUTTON1DOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, field);
    // The field starts 10 to the right of top's edge, so 250 becomes 240, although the point lies
    // outside the field.
    EXPECT_EQ(SHORT1FROMMP(downs[0].mp1), 240); // in the field's coordinates
    // Capture is given up so that the next click is routed by position again.
    WinSetCapture(HWND_DESKTOP, NULLHANDLE);

    clear();
    // Only the parent is disabled, yet the click aimed at its child must be dropped as well.
    WinEnableWindow(top, FALSE);
    t::click(field, 5, 5);
    t::pump();
    EXPECT_TRUE(received(WM_BUTTON1DOWN).empty());
}

TEST_F(InputTest, WheelScrollsTheWindowUnderThePointer) {
    t::wheel(field, 5, 5, 1);
    t::wheel(field, 5, 5, -1);
    t::pump();
    auto scrolls = received(WM_VSCROLL);
    ASSERT_FALSE(scrolls.empty());
    EXPECT_EQ(scrolls.front().hwnd, field);
    // Only the first and last messages are compared, so one wheel step may produce several
    // scrolls.
    EXPECT_EQ(SHORT2FROMMP(scrolls.front().mp2), SB_LINEUP);
    EXPECT_EQ(SHORT2FROMMP(scrolls.back().mp2), SB_LINEDOWN);
}

TEST_F(InputTest, FocusMovesWithNotifications) {
    HWND other = child(top, 150, 10, 50, 20, 6, top);
    clear();
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, other));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), other);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), top);
    auto f = received(WM_SETFOCUS);
    // The window losing the focus is told first, with FALSE, and then the one gaining it, with
    // TRUE.
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].hwnd, field);
    EXPECT_EQ(SHORT1FROMMP(f[0].mp2), FALSE);
    EXPECT_EQ(f[1].hwnd, other);
    EXPECT_EQ(SHORT1FROMMP(f[1].mp2), TRUE);
    WinDestroyWindow(other);
    // Destroying the focus window leaves no focus at all; it does not fall back to the field or to
    // top.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), NULLHANDLE);
}

} // namespace
