// The program's own resources, res/quorvex.rc, as linked into the program:
// the menu bar, the accelerators and the About dialog exactly as the program
// expects them.
#include "compiler.h"

#include "pm/resources/accel_table.h"
#include "pm/resources/dialog_template.h"
#include "pm/resources/menu_template.h"
#include "pm/resources/resource_blob.h"

#include "pmwin.h"
#include "quorvex_ids.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace pm::resources;

// Built-in classes such as WC_FRAME are small numbers carried in a pointer type, and the templates
// store them as 32-bit ids. The cast goes through uintptr_t because a 64-bit pointer can't be cast
// straight to a 32-bit integer; any upper half is dropped.
std::uint32_t classOf(PCSZ windowClass) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(windowClass));
}

TEST(ProgramResources, LinkedBlobIsTheCompiledScript) {
    // Compiles the script again at run time, so a program linked with an outdated blob fails here.
    auto compiled = qrc::compileFile(QV_RES_DIR "/quorvex.rc").binary();
    ASSERT_FALSE(ResourceBlob::linked().empty());
    // The count rules out extra resources and the lookups below rule out missing ones, so together
    // they fix the exact set.
    EXPECT_EQ(ResourceBlob::linked().entries().size(), 4u);
    auto linked = ResourceBlob::linked().bytes();
    // The form of std::equal with two end iterators also compares the lengths; a blob that merely
    // starts with the compiled bytes is not equal.
    EXPECT_TRUE(std::equal(compiled.begin(), compiled.end(), linked.begin(), linked.end()));
    for (auto [type, id] : {std::pair{RT_POINTER, ID_MAINWND}, std::pair{RT_MENU, ID_MAINWND},
                            std::pair{RT_ACCELTABLE, ID_MAINWND}, std::pair{RT_DIALOG, IDD_ABOUT}})
        EXPECT_TRUE(ResourceBlob::linked().find(type, id)) << type << " " << id;
}

TEST(ProgramResources, MenuBarIsCompleteAndInOrder) {
    // value() throws when the menu is missing or refused by the decoder, which fails the test
    // instead of comparing an empty result.
    auto menu = loadMenu(ID_MAINWND).value();
    MenuTemplate expected;
    expected.codepage = 850;
    // 0xFFFF fills the id of entries that send no command: the separators and the two submenu
    // headings.
    const MenuItem separator{"", MIS_SEPARATOR, MIA_DISABLED, 0xFFFF, {}};
    expected.items = {
        {"~File",
         0x0011,
         0,
         0xFFFF,
         {
             {"~Source...", MIS_TEXT, 0, 21, {}},
             separator,
             {"~About Quorvex...", MIS_TEXT, 0, 22, {}},
             separator,
             {"E~xit\tAlt+F4", MIS_TEXT, 0, 6, {}},
         }},
        {"~Edit",
         0x0011,
         0,
         0xFFFF,
         {
             {"Cu~t\tShift+Del", MIS_TEXT, 0, 10, {}},
             {"~Copy\tCtrl+Ins", MIS_TEXT, 0, 11, {}},
             {"~Paste\tShift+Ins", MIS_TEXT, 0, 12, {}},
             {"De~lete\tDel", MIS_TEXT, 0, 13, {}},
         }},
    };
    // Compares the whole tree at once, so a swapped item, a changed id or a wrong nesting level
    // fails as well as a wrong text.
    EXPECT_EQ(menu, expected);
}

TEST(ProgramResources, AcceleratorTableHasTheSixKeysInOrder) {
    // The first number is the virtual key bit 0x02 plus the modifiers: 0x08 for Shift, 0x10 for
    // Ctrl, 0x20 for Alt. Shift+Del is therefore 0x02 + 0x08 = 0x0A. The last number is the
    // command, and 10 to 13 and 6 must stay equal to the ids of the menu items that show these
    // keys.
    AccelTable expected{850,
                        {
                            {0x000A, 0x1B, 10}, // Shift+Del: Cut
                            {0x0012, 0x1A, 11}, // Ctrl+Ins: Copy
                            {0x000A, 0x1A, 12}, // Shift+Ins: Paste
                            {0x0002, 0x1B, 13}, // Del: Delete
                            {0x0002, 0x20, 20}, // F1: Help
                            {0x0022, 0x23, 6},  // Alt+F4: Exit
                        }};
    EXPECT_EQ(loadAccelTable(ID_MAINWND).value(), expected);
}

TEST(ProgramResources, AboutDialogFrame) {
    auto dialog = loadDialog(IDD_ABOUT).value();
    EXPECT_EQ(dialog.codepage, 850);
    const WindowTemplate& f = dialog.frame;
    EXPECT_EQ(f.classId, classOf(WC_FRAME));
    EXPECT_EQ(f.text, "About");
    EXPECT_EQ(f.id, 100);
    // Both sides must be arrays of int16_t: the left one takes its element type from the fields,
    // and arrays of different element types can't be compared.
    EXPECT_EQ((std::array{f.x, f.y, f.cx, f.cy}), (std::array<std::int16_t, 4>{31, 16, 226, 140}));
    EXPECT_EQ(f.style, 0x94000080u);
    EXPECT_EQ(f.frameFlags, 0u);
    EXPECT_TRUE(f.presParams.empty());
}

// The expected state of one control of the About box. Rows are matched to the loaded dialog by
// position, not by id, since several controls share the id 0xFFFF.
struct AboutControl {
    // Used only in failure messages; it is one more than the row's index.
    int number; // the control's number in the About box, 1 to 12
    PCSZ windowClass;
    const char* text; // nullptr: ours to word, checked elsewhere
    std::uint32_t style;
    std::int16_t x, y, cx, cy;
    std::uint16_t id;
    // Compared as a vector, so the order of the parameters counts too.
    std::vector<PresParam> presParams;
};

// Must stay above the table: both are set up at run time in the order they are written, and the
// rows copy this value.
const PresParam kBlack = PresParam::makeColor(PP_FOREGROUNDCOLOR, 0);

// Rows stand in the order of the dialog template, so a control moved in the script needs its row
// moved here.
const AboutControl kAboutControls[] = {
    {1,
     WC_STATIC,
     "Quorvex for OS/2 ver 1.0",
     0x80010101,
     3,
     129,
     220,
     9,
     0xFFFF,
     {PresParam::makeText(PP_FONTNAMESIZE, "14.Times New Roman Bold"),
      PresParam::makeColor(PP_BACKGROUNDCOLOR, 0x00BE7DBE), kBlack}},
    {2,
     WC_STATIC,
     nullptr,
     0x80010101,
     3,
     42,
     220,
     9,
     0xFFFF,
     {PresParam::makeColor(PP_FOREGROUNDCOLOR, 0x00FF0000)}},
    {3, WC_STATIC, nullptr, 0x80010101, 4, 32, 217, 8, 0xFFFF, {kBlack}},
    {4, WC_STATIC, nullptr, 0x80010101, 3, 22, 218, 9, 0xFFFF, {kBlack}},
    {5, WC_BUTTON, "OK", 0x80020400, 3, 1, 221, 12, DID_OK, {}},
    {6,
     WC_STATIC,
     "[ Tcl shell for OS/2 Presentasion Manager ]",
     0x80012901,
     3,
     101,
     220,
     8,
     0xFFFF,
     {kBlack}},
    {7, WC_STATIC, "#1", 0x80010003, 101, 114, 17, 11, 0xFFFF, {}},
    {8, WC_STATIC, nullptr, 0x80012501, 2, 80, 222, 8, 0xFFFF, {kBlack}},
    {9, WC_STATIC, nullptr, 0x80012501, 2, 71, 222, 8, 101, {kBlack}},
    {10, WC_STATIC, nullptr, 0x80012501, 2, 62, 222, 8, 103, {kBlack}},
    {11, WC_STATIC, "Sample", 0x80010008, 55, 93, 111, 1, 102, {}},
    {12, WC_STATIC, "Sample", 0x80010008, 55, 55, 111, 1, 104, {}},
};

// The parameter is an index into both the table and the controls of the loaded dialog.
class AboutDialogControl : public testing::TestWithParam<std::size_t> {};

TEST_P(AboutDialogControl, MatchesTheTable) {
    auto dialog = loadDialog(IDD_ABOUT).value();
    // Has to be an assertion that ends the test: with fewer controls than rows, the index below
    // would run past the end.
    ASSERT_EQ(dialog.controls.size(), std::size(kAboutControls));
    const AboutControl& want = kAboutControls[GetParam()];
    const WindowTemplate& got = dialog.controls[GetParam()];
    SCOPED_TRACE("control " + std::to_string(want.number));
    EXPECT_EQ(got.classId, classOf(want.windowClass));
    // A control without a fixed text must still have some text.
    if (want.text)
        EXPECT_EQ(got.text, want.text);
    else
        EXPECT_FALSE(got.text.empty());
    EXPECT_EQ(got.style, want.style);
    EXPECT_EQ((std::array{got.x, got.y, got.cx, got.cy}),
              (std::array{want.x, want.y, want.cx, want.cy}));
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.presParams, want.presParams);
    EXPECT_EQ(got.frameFlags, 0u);
}

// The end of the range is not included, so twelve rows give the indexes 0 to 11, one test each.
INSTANTIATE_TEST_SUITE_P(InTemplateOrder, AboutDialogControl,
                         testing::Range(std::size_t{0}, std::size(kAboutControls)));

TEST(ProgramResources, AboutDialogTextsOfOurOwn) {
    // Indexes start at 0 here, so c[1] is control 2 of the table and c[4], the one allowed to be a
    // tab stop, is control 5.
    auto c = loadDialog(IDD_ABOUT).value().controls;
    EXPECT_NE(c[1].text.find("NO WARRANTY"), std::string::npos);
    // The phrase may be split between controls 3 and 4, so they are joined with a blank before the
    // search.
    EXPECT_NE((c[2].text + " " + c[3].text).find("copy, modify and distribute"), std::string::npos);
    EXPECT_NE(c[9].text.find('@'), std::string::npos);
    // Control 7 has the text "#1"; iconId has to turn that into the id under which the program's
    // pointer is stored.
    EXPECT_EQ(c[6].iconId(), ID_MAINWND);
    // Only the OK button takes the focus.
    for (std::size_t i = 0; i < c.size(); ++i)
        EXPECT_EQ((c[i].style & WS_TABSTOP) != 0, i == 4) << i;
}

} // namespace
