// Pictures of both controls with selections and text in several scripts,
// written to the working directory for a person to look at, plus the checks
// a program can make on them.
#include "controls_fixture.h"
#include "core/window_system.h"

using namespace ctltest;
using namespace std::string_literals;
namespace t = pm::testing;

namespace {

class SnapshotTest : public ControlsTest {
protected:
    // Counts pixels of a colour inside a child's rectangle of the owner.
    int pixelsOf(HWND child, gfx::Rgb color) {
        SWP swp;
        WinQueryWindowPos(child, &swp);
        pm::WindowSystem& ws = pm::WindowSystem::get();
        std::shared_ptr<gfx::Surface> surface;
        {
            std::lock_guard<std::mutex> g(ws.lock);
            surface = ws.find(owner)->surface;
        }
        int n = 0;
        for (int y = swp.y; y < swp.y + swp.cy; ++y)
            for (int x = swp.x; x < swp.x + swp.cx; ++x)
                n += (surface->pixel(x, surface->height() - 1 - y) & 0xFFFFFF) == color;
        return n;
    }
};

TEST_F(SnapshotTest, BothControlsWithSelectionsInSeveralScripts) {
    HWND pane = mle(kPaneStyle, 8, 34, 404, 258);
    HWND field = entryField(kEntryStyle, 8, 10, 404, 15); // the program's entry height
    ASSERT_NE(pane, NULLHANDLE);
    ASSERT_NE(field, NULLHANDLE);
    send(field, EM_SETTEXTLIMIT, MPFROMSHORT(300));
    append(pane,
           "% puts \"Caf\xC3\xA9 d\xC3\xA9j\xC3\xA0 vu, na\xC3\xAFve \xC3\xA5ngstr\xC3\xB6m\"\n");
    append(pane, "Caf\xC3\xA9 d\xC3\xA9j\xC3\xA0 vu, na\xC3\xAFve \xC3\xA5ngstr\xC3\xB6m\n");
    append(pane, "% set greek \"\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 "
                 "\xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5\"\n");
    append(pane, "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 "
                 "\xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5\n");
    append(pane, "% puts \xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C "
                 "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n");
    append(pane, "\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C "
                 "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n");
    append(pane, "tab\there, NUL[\0], cp850 byte [\x82], EOF [\x1A]\n"s);
    append(pane, "% ");
    // From inside the Latin line to inside the Greek one: a selection over a
    // line break.
    sendL(pane, MLM_SETSEL, 48, 80);
    WinSetWindowText(field,
                     "puts \"\xCE\xB1\xCE\xB2\xCE\xB3 \xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9\"");
    WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(6, 13), nullptr);
    WinSetFocus(HWND_DESKTOP, field);
    t::pump();
    ASSERT_TRUE(t::snapshot(owner, "controls_entry_and_pane.png"));

    EXPECT_GT(pixelsOf(pane, gfx::colors::highlightBackground), 500);
    EXPECT_GT(pixelsOf(field, gfx::colors::highlightBackground), 100);
}

TEST_F(SnapshotTest, EntryFieldScrolledToItsCaretAndAFocusedPane) {
    HWND pane = mle(kPaneStyle & ~MLS_READONLY, 8, 40, 404, 100);
    HWND field = entryField(kEntryStyle, 8, 10, 200, 20);
    send(field, EM_SETTEXTLIMIT, MPFROMSHORT(300));
    WinSetFocus(HWND_DESKTOP, field);
    t::typeText("set total [expr {$price * 1.19}] ;# \xE2\x82\xAC per item, \xCE\xB1 \xE4\xB8\xAD");
    t::pump();
    EXPECT_GT(send(field, EM_QUERYFIRSTCHAR), 0);
    WinSetFocus(HWND_DESKTOP, pane);
    t::typeText("typed into the pane");
    t::pump();
    ASSERT_TRUE(t::snapshot(owner, "controls_entry_scrolled_pane_caret.png"));
}

TEST_F(SnapshotTest, PaneScrolledAcrossALongLine) {
    HWND pane = mle(kPaneStyle, 8, 10, 404, 282);
    std::string line;
    for (int i = 0; i < 2000; ++i)
        line += "col" + std::to_string(i) + " ";
    for (int i = 0; i < 40; ++i)
        append(pane, "row " + std::to_string(i) + ": " + line.substr(i * 7, 400) + "\n");
    append(pane, line); // the caret at its end: scrolled far to the right
    t::pump();
    ASSERT_TRUE(t::snapshot(owner, "controls_pane_scrolled.png"));
    EXPECT_GT(pixelsOf(pane, gfx::colors::buttonFace), 1000); // both bars and their thumbs
}

// Styles and the matches of a search are drawn over the text, which stays
// exactly as it was.
TEST_F(SnapshotTest, StyledRunsAndMatchesAreDrawnOverTheText) {
    HWND pane = mle(kPaneStyle, 8, 10, 404, 282);
    const std::string text = "% puts \"hello\"\r\nhello\n% expr {1/0}\r\n"
                             "divide by zero\n% set x hello; # HELLO\r\nhello\n% ";
    append(pane, text);
    auto style = [&](const char* what, ULONG fl, ULONG fore, ULONG back = 0) {
        MLESTYLE st{static_cast<IPT>(text.find(what)), static_cast<LONG>(strlen(what)), fl, fore,
                    back};
        EXPECT_TRUE(send(pane, MLM_SETSTYLE, &st));
    };
    style("puts \"hello\"", MLSTY_COLOR | MLSTY_BOLD, 0x1F4FB0);
    style("divide by zero", MLSTY_COLOR, 0xC00000);
    style("expr {1/0}", MLSTY_UNDERLINE | MLSTY_BACKCOLOR, 0, 0xDDEEFF);
    MLE_SEARCHDATA sd{};
    sd.cb = sizeof sd;
    sd.pchFind = const_cast<PCHAR>("hello");
    sd.cchFind = 5;
    send(pane, MLM_SETHIGHLIGHT, 0, &sd);
    sendL(pane, MLM_SETSEL, static_cast<LONG>(text.rfind("hello")),
          static_cast<LONG>(text.rfind("hello") + 5));
    t::pump();
    ASSERT_TRUE(t::snapshot(owner, "controls_pane_styles_and_matches.png"));
    EXPECT_GT(pixelsOf(pane, 0xC00000), 20);
    EXPECT_GT(pixelsOf(pane, 0x1F4FB0), 20);
    EXPECT_GT(pixelsOf(pane, 0xDDEEFF), 500);
    // Five matches (HELLO too), four of them marked, the fifth selected.
    const int cell = 8 * 17;
    EXPECT_GT(pixelsOf(pane, gfx::colors::matchBackground), 4 * 5 * cell / 2);
    EXPECT_LT(pixelsOf(pane, gfx::colors::matchBackground), 4 * 5 * cell);
    EXPECT_GT(pixelsOf(pane, gfx::colors::highlightBackground), 5 * cell / 2);
    EXPECT_EQ(textOf(pane), text);

    send(pane, MLM_SETHIGHLIGHT, 0, nullptr);
    style("divide by zero", 0, 0);
    t::pump();
    EXPECT_EQ(pixelsOf(pane, gfx::colors::matchBackground), 0);
    EXPECT_EQ(pixelsOf(pane, 0xC00000), 0);
}

} // namespace
