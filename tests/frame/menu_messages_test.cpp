// Querying and changing menu items with the MM_* messages.
#include "frame_fixture.h"

using namespace frametest;

namespace {

// Asks for all attribute bits. An item that is not found also gives 0, so a 0 alone does not prove
// that the item exists.
USHORT attr(HWND menu, USHORT id, bool deep) {
    return SHORT1FROMMR(
        WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, deep), MPFROMSHORT(0xFFFF)));
}

} // namespace

// Items 12 and 21 live in the pull-downs, so the bar finds them only with the TRUE flag; 99 exists
// nowhere.
TEST_F(FrameTest, SetItemAttrOnTheBarReachesPullDownsOnlyWhenAsked) {
    ASSERT_NE(createProgramFrame(), NULLHANDLE);
    struct Case {
        USHORT id;
        bool deep;
        bool found;
    } cases[] = {{12, TRUE, true}, {12, FALSE, false}, {21, TRUE, true}, {99, TRUE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        for (bool disable : {true, false}) {
            // The first half of mp2 names the bits to change, the second their new values:
            // MIA_DISABLED sets the bit and 0 clears it.
            MRESULT r = WinSendMsg(bar(), MM_SETITEMATTR, MPFROM2SHORT(c.id, c.deep),
                                   MPFROM2SHORT(MIA_DISABLED, disable ? MIA_DISABLED : 0));
            EXPECT_EQ(r != nullptr, c.found);
            if (c.found) {
                EXPECT_EQ(attr(bar(), c.id, true), disable ? MIA_DISABLED : 0);
            }
        }
    }
    // The pull-down itself answers for its own items.
    WinSendMsg(pulldown(1), MM_SETITEMATTR, MPFROM2SHORT(11, FALSE),
               MPFROM2SHORT(MIA_DISABLED | MIA_CHECKED, MIA_CHECKED));
    EXPECT_EQ(attr(bar(), 11, true), MIA_CHECKED);
    EXPECT_EQ(attr(bar(), 11, false), 0); // not found without submenus
}

TEST_F(FrameTest, ItemsAreFoundByIdAndPosition) {
    ASSERT_NE(createProgramFrame(), NULLHANDLE);
    HWND edit = pulldown(1);
    MENUITEM item{};
    // Edit holds 10, 11, 12 and 13 at positions 0 to 3, so 13 is reported at 3 and 12 at 2, while
    // 21, a File item, and position 9 give the error values.
    ASSERT_TRUE(WinSendMsg(bar(), MM_QUERYITEM, MPFROM2SHORT(13, TRUE), MPFROMP(&item)));
    EXPECT_EQ(item.iPosition, 3);
    EXPECT_EQ(item.afStyle, MIS_TEXT);
    EXPECT_EQ(item.id, 13);
    EXPECT_FALSE(WinSendMsg(bar(), MM_QUERYITEM, MPFROM2SHORT(13, FALSE), MPFROMP(&item)));
    EXPECT_EQ(
        SHORT1FROMMR(WinSendMsg(edit, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(12, FALSE), nullptr)), 2);
    // SHORT1FROMMR gives an unsigned number; without the cast a negative error value would compare
    // as a large positive one and never match.
    EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(
                  WinSendMsg(edit, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(21, FALSE), nullptr))),
              MIT_NONE);
    EXPECT_EQ(static_cast<SHORT>(
                  SHORT1FROMMR(WinSendMsg(edit, MM_ITEMIDFROMPOSITION, MPFROMSHORT(9), nullptr))),
              MID_ERROR);
    // The File item of the bar leads to the File pull-down.
    ASSERT_TRUE(WinSendMsg(bar(), MM_QUERYITEM, MPFROM2SHORT(kSubmenuId, FALSE), MPFROMP(&item)));
    EXPECT_EQ(item.hwndSubMenu, pulldown(0));
}

TEST_F(FrameTest, ItemsCanBeInsertedRenamedAndDeleted) {
    ASSERT_NE(createProgramFrame(), NULLHANDLE);
    HWND edit = pulldown(1);
    MENUITEM item{};
    item.iPosition = 1;
    item.afStyle = MIS_TEXT;
    item.id = 40;
    // Inserting at 1 gives 10, 40, 11, 12, 13: five items, with 11 moved to position 2.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(edit, MM_INSERTITEM, MPFROMP(&item), MPFROMP("~Undo"))), 1);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(edit, MM_QUERYITEMCOUNT, nullptr, nullptr)), 5);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(edit, MM_ITEMIDFROMPOSITION, MPFROMSHORT(2), nullptr)), 11);

    EXPECT_TRUE(WinSendMsg(bar(), MM_SETITEMTEXT, MPFROMSHORT(40), MPFROMP("~Redo\tCtrl+Y")));
    char text[32] = {};
    // The length leaves out the final zero: 5 for ~Redo, 1 for the tab and 6 for Ctrl+Y make 12.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar(), MM_QUERYITEMTEXT, MPFROM2SHORT(40, sizeof text),
                                      MPFROMP(text))),
              12);
    EXPECT_STREQ(text, "~Redo\tCtrl+Y");
    char small[4] = {};
    WinSendMsg(bar(), MM_QUERYITEMTEXT, MPFROM2SHORT(40, sizeof small), MPFROMP(small));
    EXPECT_STREQ(small, "~Re");

    // The result is the count left in the pull-down that held the item, not the bar's own.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar(), MM_DELETEITEM, MPFROM2SHORT(40, TRUE), nullptr)), 4);
    EXPECT_FALSE(WinSendMsg(bar(), MM_ISITEMVALID, MPFROM2SHORT(40, TRUE), nullptr));
    EXPECT_TRUE(WinSendMsg(bar(), MM_ISITEMVALID, MPFROM2SHORT(11, TRUE), nullptr));
}

TEST_F(FrameTest, DeletingASubmenuItemDestroysThePullDown) {
    ASSERT_NE(createProgramFrame(), NULLHANDLE);
    HWND file = pulldown(0);
    WinSendMsg(bar(), MM_DELETEITEM, MPFROM2SHORT(kSubmenuId, FALSE), nullptr);
    EXPECT_FALSE(WinIsWindow(hab, file));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar(), MM_QUERYITEMCOUNT, nullptr, nullptr)), 1);
    // Destroying the frame takes the remaining pull-down with it.
    HWND edit = pulldown(0);
    WinDestroyWindow(frame_);
    frame_ = NULLHANDLE;
    EXPECT_FALSE(WinIsWindow(hab, edit));
}
