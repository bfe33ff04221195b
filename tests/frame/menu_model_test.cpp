// Mnemonics, item navigation and the lone-Alt detector.
#include "gfx/fold_case.h"
#include "menu/lone_alt.h"
#include "menu/menu_items.h"

#include <gtest/gtest.h>

using namespace pm::menu;

// A doubled tilde is a literal one, so ~~Tilde ~Here marks H; a tilde at the end or after the tab
// marks nothing. The case is kept here (F, not f), as folding is a separate step.
TEST(Mnemonic, MarkedCharacterOfItemTexts) {
    struct Case {
        const char* text;
        char32_t want; // 0: none
    } cases[] = {
        {"~File", U'F'},       {"E~xit\tAlt+F4", U'x'}, {"~~Tilde ~Here", U'H'},
        {"No mark", 0},        {"Trailing~", 0},        {"\x81~\x82", 0xE9}, // cp850 é
        {"Hint\t~Ignored", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // label() drops the text after the tab. The temporary Item lives until the end of the
        // statement, long enough for mnemonicOf to read its text.
        auto got = mnemonicOf(Item{{}, c.text}.label());
        EXPECT_EQ(got.value_or(0), c.want);
    }
    EXPECT_EQ(gfx::foldCase(U'X'), U'x');
    // Adding 0x20 takes 0xC9 to 0xE9, but would turn 0xD7 into 0xF7, the division sign.
    EXPECT_EQ(gfx::foldCase(0xC9), char32_t{0xE9});
    EXPECT_EQ(gfx::foldCase(0xD7), char32_t{0xD7}); // the multiplication sign has no case
}

TEST(MenuItems, NavigationSkipsWhatCannotBeSelected) {
    MenuItems items;
    auto add = [&](USHORT style, USHORT attr, const char* text) {
        MENUITEM info{};
        // MIT_END appends, so the numbers beside the calls below are the item indexes.
        info.iPosition = MIT_END;
        info.afStyle = style;
        info.afAttribute = attr;
        items.insert(info, text);
    };
    add(MIS_TEXT, 0, "~One");             // 0
    add(MIS_SEPARATOR, MIA_DISABLED, ""); // 1
    add(MIS_TEXT, MIA_DISABLED, "~Two");  // 2
    add(MIS_STATIC, 0, "~Static");        // 3
    add(MIS_TEXT, 0, "T~hree");           // 4
    // A start of -1 lies outside the list: forwards gives 0, backwards the last item, 4. From 0 a
    // step forwards passes the separator 1, the disabled 2 and the static 3 to reach 4; from 4 it
    // wraps to 0.
    struct Case {
        int from, step, want;
    } cases[] = {{-1, 1, 0}, {-1, -1, 4}, {0, 1, 4}, {4, 1, 0}, {0, -1, 4}, {4, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.step);
        EXPECT_EQ(items.nextSelectable(c.from, c.step), c.want);
    }
    EXPECT_EQ(items.mnemonicIndex(U'H'), 4);
    EXPECT_EQ(items.mnemonicIndex(U't'), 2); // found, though it cannot be chosen
    EXPECT_EQ(items.mnemonicIndex(U'z'), -1);
}

TEST(LoneAlt, OnlyAltPressedAndReleasedAloneCounts) {
    struct Key {
        USHORT fs, vk;
    };
    const Key altDown{KC_VIRTUALKEY, VK_ALT}, altRepeat{KC_VIRTUALKEY | KC_PREVDOWN, VK_ALT},
        altUp{KC_VIRTUALKEY | KC_KEYUP, VK_ALT}, f4Down{KC_VIRTUALKEY | KC_ALT, VK_F4},
        f4Up{KC_VIRTUALKEY | KC_ALT | KC_KEYUP, VK_F4}, letter{KC_CHAR | KC_ALT, 0};
    // Auto-repeat of Alt, marked KC_PREVDOWN, does not spoil the tap, but any event of another key
    // does, even the mere release in the fourth row.
    struct Case {
        const char* name;
        std::vector<Key> keys;
        bool fires;
    } cases[] = {
        {"tap", {altDown, altUp}, true},
        {"held with repeats", {altDown, altRepeat, altRepeat, altUp}, true},
        {"with F4", {altDown, f4Down, f4Up, altUp}, false},
        {"F4 released after Alt went down", {altDown, f4Up, altUp}, false},
        {"with a letter", {altDown, letter, altUp}, false},
        {"release without press", {altUp}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoneAlt detector;
        bool fired = false;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            bool f = detector.feed(c.keys[i].fs, c.keys[i].vk);
            // Nothing may fire before the last event; that one alone decides the row.
            if (i + 1 < c.keys.size()) {
                EXPECT_FALSE(f);
            }
            fired = f;
        }
        EXPECT_EQ(fired, c.fires);
    }
}
