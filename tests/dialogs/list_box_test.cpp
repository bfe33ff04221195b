// The file dialog's list: keys, mouse and wheel, and what it tells its owner.
#include "dialog_test_support.h"

#include "controls/list_box.h"

#include <cstdio>
#include <vector>

using namespace dlgtest;
namespace dlg = pm::dialogs;

namespace {

// A global, because the window procedure is a plain function with no access to the fixture. SetUp
// empties it so that tests do not see each other's notices.
std::vector<USHORT> notices;

MRESULT EXPENTRY OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CONTROL)
        notices.push_back(SHORT2FROMMP(mp1));
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Places a list 200 units high with 50 items in a window that records its notices, and gives it
// the focus so that keys reach it.
class ListBoxTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        notices.clear();
        WinRegisterClass(hab, "ListOwner", OwnerProc, 0, 0);
        top = WinCreateWindow(HWND_DESKTOP, "ListOwner", "", WS_VISIBLE, 100, 100, 300, 300,
                              NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
        list = WinCreateWindow(top, dlg::kListBoxClass, "", WS_VISIBLE, 10, 10, 200, 200, top,
                               HWND_TOP, 7, nullptr, nullptr);
        std::vector<std::string> items;
        // Names run from "a00" to "a24" and from "b25" to "b49", so the number in a name is its
        // index and the first "b" is item 25.
        for (int i = 0; i < 50; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "%c%02d", i < 25 ? 'a' : 'b', i);
            items.push_back(name);
        }
        dlg::listSetItems(list, items);
        WinSetFocus(HWND_DESKTOP, list);
        RECTL r;
        WinQueryWindowRect(list, &r);
        itemHeight = gfx::Font::defaultUi().height() + 2;
        // Counts whole rows between the two borders of 2: with an item height of 18, (200 - 4) /
        // 18 gives 10.
        visible = (r.yTop - 4) / itemHeight;
    }
    // Gives the middle of a row counted from the top of the view, in coordinates that grow
    // upwards. The 200 is the height the list is created with.
    int rowY(int row) const { return 200 - 2 - row * itemHeight - itemHeight / 2; }
    HWND top = NULLHANDLE, list = NULLHANDLE;
    int itemHeight = 0, visible = 0;
};

// The cases build on each other, so their order matters: Home returns to item 0, PageDown then
// goes to the last visible row, and Up moves one back from there.
TEST_F(ListBoxTest, KeysMoveTheSelectionAndKeepItInView) {
    struct Case {
        host::Key key;
        const char* text; // typed instead of the key when set
        int selection;
    } cases[] = {
        {host::Key::Down, nullptr, 1},
        {host::Key::End, nullptr, 49},
        {host::Key::Home, nullptr, 0},
        {host::Key::PageDown, nullptr, visible - 1},
        {host::Key::Up, nullptr, visible - 2},
        {host::Key::None, "b", 25}, // the first item with that letter
        {host::Key::None, "b", 26}, // and then the next one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        if (c.text)
            type(c.text);
        else
            press(c.key);
        t::pump();
        EXPECT_EQ(dlg::listSelection(list), c.selection);
        int topIndex = dlg::listTopIndex(list);
        // These two bounds together say that the selected row lies inside the view.
        EXPECT_LE(topIndex, c.selection);
        EXPECT_GT(topIndex + visible, c.selection);
    }
    // Holds because each of the seven cases changes the selection.
    EXPECT_EQ(notices.size(), std::size(cases)); // one selection notice per move
}

TEST_F(ListBoxTest, TheMouseSelectsOpensAndScrolls) {
    t::click(list, 20, rowY(2));
    t::pump();
    EXPECT_EQ(dlg::listSelection(list), 2);
    t::doubleClick(list, 20, rowY(3));
    t::pump();
    EXPECT_EQ(dlg::listSelection(list), 3);
    // The single click gives one selection notice; the double click gives another for its first
    // press and then the enter notice.
    EXPECT_EQ(notices, (std::vector<USHORT>{dlg::kListSelect, dlg::kListSelect, dlg::kListEnter}));

    t::wheel(list, 20, 100, -1); // one notch towards the user
    t::pump();
    // One notch moves the list by three rows.
    EXPECT_EQ(dlg::listTopIndex(list), 3);
    EXPECT_EQ(dlg::listSelection(list), 3); // scrolling does not select

    // Lies 5 inside the right border and, as y counts from the bottom, near the lower end of the
    // bar. A click there moves the view one page on, from row 3 to 3 + visible.
    t::click(list, 200 - 2 - 5, 10); // the scroll bar, below the thumb
    t::pump();
    EXPECT_EQ(dlg::listTopIndex(list), 3 + visible);
}

// Enter works on a list nobody has touched and reports the opening alone, with no selection notice
// before it.
TEST_F(ListBoxTest, EnterOpensTheSelectedItem) {
    press(host::Key::Enter);
    t::pump();
    EXPECT_EQ(notices, std::vector<USHORT>{dlg::kListEnter});
}

} // namespace
