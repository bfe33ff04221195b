// Working the program's menu from the keyboard.
#include "frame_fixture.h"

using namespace frametest;
namespace t = pm::testing;

namespace {

class MenuKeyboardTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_NE(createProgramFrame(), NULLHANDLE);
        showAndActivate(frame_);
        // Showing the frame already leaves messages in the record, so it is emptied before the
        // test body starts.
        subclass().seen.clear();
    }

    // The command ids the subclass received, and the pull-downs initialised
    // before the first of them.
    std::vector<HWND> initialisedBeforeCommand() const {
        // Collects windows in the order of their WM_INITMENU messages, up to the first WM_COMMAND
        // or the end of the record. The bar can be among them as well as pull-downs, so look for a
        // window in the result rather than compare the whole list.
        std::vector<HWND> menus;
        for (const Seen& s : subclass().seen) {
            if (s.msg == WM_COMMAND)
                break;
            if (s.msg == WM_INITMENU)
                menus.push_back(HWNDFROMMP(s.mp2));
        }
        return menus;
    }
};

} // namespace

// For 'f' then 'x', altLetter opens pull-down 0, the focus sits on the bar and not on the
// pull-down, and the letter closes it and yields the single command 6. The last row repeats 'e',
// 'l' in capitals and must give the same 13, since mnemonics ignore case.
TEST_F(MenuKeyboardTest, AltMnemonicsReachEveryItem) {
    struct Case {
        char32_t pulldownKey;
        int pulldown;
        char32_t itemKey;
        USHORT id;
    } cases[] = {
        {'f', 0, 's', 21}, {'f', 0, 'a', 22}, {'f', 0, 'x', 6},  {'e', 1, 't', 10},
        {'e', 1, 'c', 11}, {'e', 1, 'p', 12}, {'e', 1, 'l', 13}, {'E', 1, 'L', 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << char(c.pulldownKey) << " " << char(c.itemKey));
        subclass().seen.clear();
        altLetter(c.pulldownKey);
        HWND pd = pulldown(c.pulldown);
        EXPECT_TRUE(WinIsWindowVisible(pd));
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), bar());
        letter(c.itemKey);
        EXPECT_FALSE(WinIsWindowVisible(pd));
        EXPECT_EQ(subclass().commands(), std::vector<USHORT>{c.id});
        // at(0) throws if no command came, because the EXPECT above does not end the test.
        auto command = subclass().of(WM_COMMAND).at(0);
        EXPECT_EQ(SHORT1FROMMP(command.mp2), CMDSRC_MENU);
        // The pull-down was initialised, with itself in mp2, before it showed.
        auto inits = initialisedBeforeCommand();
        EXPECT_NE(std::find(inits.begin(), inits.end(), pd), inits.end());
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), frame_); // the focus came back
    }
}

TEST_F(MenuKeyboardTest, PullDownIsInitialisedWithItsOwnIdAndWindow) {
    altLetter('e');
    auto inits = subclass().of(WM_INITMENU);
    ASSERT_FALSE(inits.empty());
    // inits is a copy, so this reference stays valid while later messages are added to the record.
    // The last entry is taken because the bar may be initialised first.
    const Seen& last = inits.back();
    EXPECT_EQ(HWNDFROMMP(last.mp2), pulldown(1));
    // File and Edit carry this same id, so mp2 is what tells the pull-downs apart.
    EXPECT_EQ(SHORT1FROMMP(last.mp1), kSubmenuId);
    // It holds the Edit items.
    EXPECT_EQ(SHORT1FROMMR(
                  WinSendMsg(HWNDFROMMP(last.mp2), MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), nullptr)),
              10);
    key(host::Key::Escape);
    key(host::Key::Escape);
    EXPECT_TRUE(subclass().commands().empty());
    EXPECT_FALSE(WinIsWindowVisible(pulldown(1)));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), frame_);
}

// Alt is pressed by the loop and left out of the key lists. In the fifth row Down opens File on
// 21, Right switches to Edit opened on 10, Down moves to 11 and Enter chooses it. In the sixth,
// Left wraps to Edit, Down opens it and End jumps to the last item, 13.
TEST_F(MenuKeyboardTest, ArrowsAndEnterChoose) {
    struct Case {
        const char* how;
        std::vector<host::Key> keys;
        USHORT id;
    } cases[] = {
        // Alt alone selects File; Down opens it on Source.
        {"Alt Down Enter", {host::Key::Down, host::Key::Enter}, 21},
        // Separators are skipped.
        {"Alt Down Down Enter", {host::Key::Down, host::Key::Down, host::Key::Enter}, 22},
        // Up wraps to the last item.
        {"Alt Down Up Enter", {host::Key::Down, host::Key::Up, host::Key::Enter}, 6},
        // Right moves to Edit; Enter opens it, Enter chooses Cut.
        {"Alt Right Enter Enter", {host::Key::Right, host::Key::Enter, host::Key::Enter}, 10},
        // In an open pull-down Right moves to the next one, opened.
        {"Alt Down Right Down Enter",
         {host::Key::Down, host::Key::Right, host::Key::Down, host::Key::Enter},
         11},
        // Left from File wraps to Edit.
        {"Alt Left Down End Enter",
         {host::Key::Left, host::Key::Down, host::Key::End, host::Key::Enter},
         13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        subclass().seen.clear();
        key(host::Key::Alt);
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), bar());
        // key() pumps after each tap, so a key acts on the menu state the one before it left.
        for (host::Key k : c.keys)
            key(k);
        EXPECT_EQ(subclass().commands(), std::vector<USHORT>{c.id});
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), frame_);
    }
}

TEST_F(MenuKeyboardTest, AltOrF10EnterAndLeaveMenuMode) {
    struct Case {
        const char* how;
        host::Key enter, leave;
    } cases[] = {{"Alt, Alt", host::Key::Alt, host::Key::Alt},
                 {"F10, F10", host::Key::F10, host::Key::F10},
                 {"F10, Esc", host::Key::F10, host::Key::Escape},
                 {"Alt, F10", host::Key::Alt, host::Key::F10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        subclass().seen.clear();
        key(c.enter);
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), bar());
        EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar(), MM_QUERYSELITEMID, nullptr, nullptr)),
                  kSubmenuId); // File is selected
        auto inits = subclass().of(WM_INITMENU);
        // Entering by Alt or F10 opens no pull-down, so the bar alone is initialised.
        ASSERT_EQ(inits.size(), 1u);
        EXPECT_EQ(HWNDFROMMP(inits[0].mp2), bar());
        EXPECT_EQ(SHORT1FROMMP(inits[0].mp1), FID_MENU);
        key(c.leave);
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), frame_);
        EXPECT_EQ(static_cast<SHORT>(
                      SHORT1FROMMR(WinSendMsg(bar(), MM_QUERYSELITEMID, nullptr, nullptr))),
                  MIT_NONE);
    }
    EXPECT_TRUE(subclass().commands().empty());
}

TEST_F(MenuKeyboardTest, DisabledItemCannotBeChosenByMnemonic) {
    // This must be set before the menu opens, as SubclassProc greys the items on WM_INITMENU.
    subclass().greyOnInit = {12};
    altLetter('e');
    letter('p');
    EXPECT_TRUE(subclass().commands().empty());
    EXPECT_TRUE(WinIsWindowVisible(pulldown(1))); // still open
    // Arrows skip it: Cut, Copy, then Delete.
    key(host::Key::Down);
    // From Cut the two Downs go 10 to 11 to 13; if 12 were not skipped, the selection would stop
    // there.
    key(host::Key::Down);
    key(host::Key::Enter);
    EXPECT_EQ(subclass().commands(), std::vector<USHORT>{13});
}

TEST_F(MenuKeyboardTest, UnknownAltLetterIsLeftToOthers) {
    altLetter('q');
    // A letter that matches no bar item must not start menu mode, and releasing Alt afterwards
    // must not either, since a key came between.
    EXPECT_NE(WinQueryFocus(HWND_DESKTOP), bar());
    EXPECT_TRUE(subclass().of(WM_INITMENU).empty());
}

TEST_F(MenuKeyboardTest, ActivatingAnOpenPullDownKeepsTheMenuWorking) {
    // A display may give the activation to the pull-down's own window.
    altLetter('e');
    WinSetActiveWindow(HWND_DESKTOP, pulldown(1));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame_);
    EXPECT_TRUE(WinIsWindowVisible(pulldown(1)));
    letter('c');
    EXPECT_EQ(subclass().commands(), std::vector<USHORT>{11});
}

// Alt with a letter that a control of the frame takes for itself (the frame
// never sees it) is a combination, not Alt alone, whichever key is released
// first.
TEST_F(MenuKeyboardTest, AltWithAKeyAControlTakesIsNoLoneAlt) {
    static PFNWP standard;
    HWND field = WinCreateWindow(frame_, WC_ENTRYFIELD, "", WS_VISIBLE, 10, 10, 200, 20, frame_,
                                 HWND_TOP, 5, nullptr, nullptr);
    ASSERT_NE(field, NULLHANDLE);
    standard = WinSubclassWindow(field, [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg == WM_CHAR && (CHARMSG_FS(mp1) & KC_ALT) && (CHARMSG_FS(mp1) & KC_CHAR))
            return MRFROMSHORT(TRUE);
        return standard(hwnd, msg, mp1, mp2);
    });
    for (bool letterFirst : {true, false}) {
        SCOPED_TRACE(letterFirst ? "the letter released first" : "Alt released first");
        WinSetFocus(HWND_DESKTOP, field);
        t::pump();
        t::keyDown(host::Key::Alt, {.alt = true});
        t::keyDown(host::Key::Character, {.alt = true}, U'q');
        if (letterFirst)
            t::keyUp(host::Key::Character, {.alt = true}, U'q');
        t::keyUp(host::Key::Alt);
        if (!letterFirst)
            t::keyUp(host::Key::Character, {}, U'q');
        t::pump();
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), field);
    }
}
