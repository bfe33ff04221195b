// The program's six accelerator keys reach a subclass of the frame as
// WM_COMMAND, without entering menu mode.
#include "frame_fixture.h"

using namespace frametest;
namespace t = pm::testing;

TEST_F(FrameTest, EachAcceleratorGivesItsCommand) {
    ASSERT_NE(createProgramFrame(), NULLHANDLE);
    showAndActivate(frame_);
    struct Case {
        const char* name;
        host::Key key;
        t::Mods mods;
        USHORT id;
    } cases[] = {
        {"Shift+Del", host::Key::Delete, {.shift = true}, 10},
        {"Ctrl+Ins", host::Key::Insert, {.ctrl = true}, 11},
        {"Shift+Ins", host::Key::Insert, {.shift = true}, 12},
        {"Del", host::Key::Delete, {}, 13},
        {"F1", host::Key::F1, {}, 20},
        {"Alt+F4", host::Key::F4, {.alt = true}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        subclass().seen.clear();
        // The modifier keys go down and up around the key, as on a keyboard.
        host::Key modifier = c.mods.shift  ? host::Key::Shift
                             : c.mods.ctrl ? host::Key::Ctrl
                             : c.mods.alt  ? host::Key::Alt
                                           : host::Key::None;
        if (modifier != host::Key::None)
            t::keyDown(modifier, c.mods);
        t::tap(c.key, c.mods);
        if (modifier != host::Key::None)
            t::keyUp(modifier);
        t::pump();
        auto commands = subclass().of(WM_COMMAND);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), c.id);
        EXPECT_EQ(SHORT1FROMMP(commands[0].mp2), CMDSRC_ACCELERATOR);
        EXPECT_TRUE(subclass().of(WM_INITMENU).empty()); // Alt was not alone
    }
}
