// What the script language accepts, seen through the compiled resources.
#include "compiler.h"
#include "scratch_dir.h"

#include "pm/resources/accel_table.h"
#include "pm/resources/dialog_template.h"
#include "pm/resources/menu_template.h"
#include "pm/resources/resource_blob.h"

#include "pmwin.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace pm::resources;

// Compiles small scripts and reads the result back with the loaders from pm/resources, so the
// script language is judged by the menus, tables, dialogs and files that come out. Each test
// writes its input files into a scratch folder, calls compile, and loads a resource by id from the
// returned blob. Compiled keeps the binary beside the blob opened on it, so both live equally
// long.
struct Compiled {
    std::vector<std::uint8_t> bytes;
    ResourceBlob blob;
};

// A script that fails to compile or a binary that fails to open ends the test by exception, so
// callers need no checks. Returning c moves it or builds it in place; either way the bytes stay in
// the same buffer, which a copy would not ensure.
Compiled compile(const std::string& script, const qvtest::ScratchDir& dir) {
    Compiled c;
    c.bytes = qrc::compileText(script, "t.rc", dir.path()).binary();
    c.blob = ResourceBlob::open(c.bytes).value();
    return c;
}

// Constants such as WC_FRAME carry a number in the pointer value itself, so the cast recovers that
// number. For a real class name it would give a meaningless address.
std::uint32_t classOf(PCSZ windowClass) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(windowClass));
}

TEST(CompilerGrammar, HeadersDefinesExpressionsAndComments) {
    qvtest::ScratchDir dir;
    // Covers an include guard, a trailing comment, a define built on another, a value continued on
    // the next line, an expression without parentheses, and a C declaration that has to be
    // skipped.
    dir.write("ids.h", "/* ids */\n#ifndef IDS_H\n#define IDS_H\n"
                       "#define IDM_A 5 // first\n"
                       "#define IDM_B (IDM_A + 2)\n"
                       "#define IDM_C \\\n    0x20\n"
                       "#define STYLE_AB MIS_TEXT | MIS_BREAK\n"
                       "int declarationsArePassedOver(void);\n#endif\n");
    // Braces stand in for BEGIN and END here. LOCAL is -5 + 1 = -4, which becomes 0xFFFC as a
    // 16-bit id, and ~0xFFFFFFFE is 1 in 32-bit arithmetic.
    auto c = compile("#include <os2.h>\n#include \"ids.h\"\n"
                     "#define LOCAL -IDM_A + 1  /* wraps like the window system's words */\n"
                     "// a comment\n"
                     "MENU 3 { MENUITEM \"a\", IDM_A\n"
                     "  MENUITEM \"b\", IDM_B, STYLE_AB, MIA_CHECKED\n"
                     "  MENUITEM \"c\", IDM_C /* inline */, 010\n"
                     "  MENUITEM \"d\", LOCAL, ~0xFFFFFFFE\n"
                     "}\n",
                     dir);
    auto menu = loadMenu(3, c.blob).value();
    // Stops the test here if an item is missing, since the lines below index the list directly.
    ASSERT_EQ(menu.items.size(), 4u);
    EXPECT_EQ(menu.items[0].id, 5);
    EXPECT_EQ(menu.items[1].id, 7);
    EXPECT_EQ(menu.items[1].style, MIS_TEXT | MIS_BREAK);
    EXPECT_EQ(menu.items[1].attribute, MIA_CHECKED);
    EXPECT_EQ(menu.items[2].id, 0x20);
    EXPECT_EQ(menu.items[2].style, 8); // octal, as in C
    EXPECT_EQ(menu.items[3].id, 0xFFFC);
    EXPECT_EQ(menu.items[3].style, 1);
}

TEST(CompilerGrammar, StringsKeepTheirBytes) {
    qvtest::ScratchDir dir;
    // "\x84" is a-umlaut in code page 850; it is stored, not converted.
    auto c = compile("MENU 1\nBEGIN\n"
                     "  MENUITEM \"E~xit\\tAlt+F4\", 1\n"
                     "  MENUITEM \"Qu\\\"o\\\\t\\x84\\101\", 2\n"
                     "  MENUITEM \"Gr\x94\xe1\", 3\n"
                     "END\n",
                     dir);
    auto menu = loadMenu(1, c.blob).value();
    // The script held a backslash and a t; the compiler turned them into one tab. In the second
    // item it likewise decodes the hex escape and the octal \101, which is 'A', while the third
    // item has its high bytes raw in the script.
    EXPECT_EQ(menu.items[0].text, "E~xit\tAlt+F4");
    // The literal is split because 'A' is a hex digit and would otherwise be read as part of the
    // \x84 escape.
    EXPECT_EQ(menu.items[1].text, "Qu\"o\\t\x84"
                                  "A");
    EXPECT_EQ(menu.items[2].text, "Gr\x94\xe1");
}

TEST(CompilerGrammar, MenuItemsDefaultsSeparatorsAndSubmenus) {
    qvtest::ScratchDir dir;
    // LOADONCALL and MOVEABLE are accepted after the id and leave no trace in the expected menu.
    // The items nest two levels deep to show that each END closes the innermost submenu.
    auto c = compile("MENU 1 LOADONCALL MOVEABLE\nBEGIN\n"
                     "  SUBMENU \"~File\", -1\n"
                     "  BEGIN\n"
                     "    MENUITEM \"~Open\", 10\n"
                     "    MENUITEM SEPARATOR\n"
                     "    SUBMENU \"~Recent\", 11, MIS_TEXT, MIA_DISABLED\n"
                     "    BEGIN\n      MENUITEM \"one\", 12, MIS_TEXT | MIS_STATIC\n    END\n"
                     "  END\n"
                     "  MENUITEM \"~Help\", 20, MIS_HELP\n"
                     "END\n",
                     dir);
    // Fields are text, style, attribute, id and children, while the script gives the id before
    // style and attribute. An item without a style gets MIS_TEXT, but an explicit style replaces
    // it, as MIS_HELP does. A submenu has MIS_SUBMENU added even when its style is written out. Id
    // -1 is stored as 0xFFFF, and a separator gets that same id plus MIA_DISABLED.
    MenuTemplate expected;
    expected.items = {
        {"~File",
         MIS_TEXT | MIS_SUBMENU,
         0,
         0xFFFF,
         {{"~Open", MIS_TEXT, 0, 10, {}},
          {"", MIS_SEPARATOR, MIA_DISABLED, 0xFFFF, {}},
          {"~Recent",
           MIS_TEXT | MIS_SUBMENU,
           MIA_DISABLED,
           11,
           {{"one", MIS_TEXT | MIS_STATIC, 0, 12, {}}}}}},
        {"~Help", MIS_HELP, 0, 20, {}},
    };
    EXPECT_EQ(loadMenu(1, c.blob).value(), expected);
}

TEST(CompilerGrammar, AcceleratorKeysAndOptions) {
    qvtest::ScratchDir dir;
    // The second number after ACCELTABLE is the code page. Each line gives the key first and the
    // command second.
    auto c = compile("ACCELTABLE 2 437\nBEGIN\n"
                     "  VK_F4, 6, VIRTUALKEY, ALT\n"
                     "  \"a\", 7\n"
                     "  \"^s\", 8, SHIFT\n"
                     "  0x1B, 9, SCANCODE, LONEKEY\n"
                     "  VK_F10, SC_APPMENU, VIRTUALKEY, SYSCOMMAND\n"
                     "  VK_F1, 10, VIRTUALKEY, HELP\n"
                     "  66, 11\n"
                     "END\n",
                     dir);
    // Entries hold flags, key and command. A key with no type named counts as a character, whether
    // written "a" or 66. The caret in "^s" is not stored: it becomes AF_CONTROL on the key 's', to
    // which SHIFT is added.
    AccelTable expected;
    expected.codepage = 437;
    expected.entries = {
        {AF_VIRTUALKEY | AF_ALT, VK_F4, 6},
        {AF_CHAR, 'a', 7},
        {AF_CHAR | AF_CONTROL | AF_SHIFT, 's', 8},
        {AF_SCANCODE | AF_LONEKEY, 0x1B, 9},
        {AF_VIRTUALKEY | AF_SYSCOMMAND, VK_F10, SC_APPMENU},
        {AF_VIRTUALKEY | AF_HELP, VK_F1, 10},
        {AF_CHAR, 66, 11},
    };
    EXPECT_EQ(loadAccelTable(2, c.blob).value(), expected);
}

TEST(CompilerGrammar, DialogStatementsAndShorthands) {
    qvtest::ScratchDir dir;
    // PRESPARAMS belongs to the statement before it: the first one to the dialog frame, the second
    // to the control "own". CODEPAGE comes before the template and is expected in it.
    auto c = compile("CODEPAGE 437\n"
                     "DLGTEMPLATE 5\nBEGIN\n"
                     "  DIALOG \"Find\", 5, 10, 20, 150, 60\n"
                     "    PRESPARAMS PP_FONTNAMESIZE, \"8.Helv\"\n"
                     "  BEGIN\n"
                     "    LTEXT \"~Text:\", -1, 5, 40, 30, 8\n"
                     "    RTEXT \"r\", 2, 5, 30, 30, 8, DT_VCENTER\n"
                     "    ENTRYFIELD \"\", 3, 40, 40, 100, 8\n"
                     "    PUSHBUTTON \"Cancel\", DID_CANCEL, 80, 2, 40, 12\n"
                     "    GROUPBOX \"g\", 4, 1, 1, 148, 58\n"
                     "    ICON 9, 6, 2, 2, 16, 16\n"
                     "    CONTROL 9, 7, 2, 2, 16, 16, WC_STATIC, SS_ICON | WS_VISIBLE\n"
                     "    CONTROL \"own\", 8, -1, -2, 3, 4, \"MyClass\"\n"
                     "      PRESPARAMS PP_BORDERCOLOR, 1, 2\n"
                     "  END\n"
                     "END\n",
                     dir);
    auto dialog = loadDialog(5, c.blob).value();
    EXPECT_EQ(dialog.codepage, 437);
    EXPECT_EQ(dialog.frame.classId, classOf(WC_FRAME));
    // These are the styles a DIALOG gets when the script names none; WS_VISIBLE is not among them.
    EXPECT_EQ(dialog.frame.style, FS_DLGBORDER | WS_CLIPSIBLINGS | WS_SAVEBITS);
    EXPECT_EQ(dialog.frame.findPresParam(PP_FONTNAMESIZE)->text(), "8.Helv");

    struct Expected {
        PCSZ windowClass;
        std::uint32_t style;
        std::uint16_t id;
    };
    // Rows follow the order of the script. A shorthand adds its own defaults to what is written,
    // so RTEXT with DT_VCENTER keeps SS_TEXT, DT_RIGHT and WS_GROUP. The plain CONTROL in the last
    // row gets no such extras: it lacks the WS_GROUP that ICON brings.
    const Expected expected[] = {
        {WC_STATIC, SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE, 0xFFFF},
        {WC_STATIC, SS_TEXT | DT_RIGHT | DT_VCENTER | WS_GROUP | WS_VISIBLE, 2},
        {WC_ENTRYFIELD, ES_MARGIN | ES_AUTOSCROLL | WS_TABSTOP | WS_VISIBLE, 3},
        {WC_BUTTON, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, DID_CANCEL},
        {WC_STATIC, SS_GROUPBOX | WS_GROUP | WS_VISIBLE, 4},
        {WC_STATIC, SS_ICON | WS_GROUP | WS_VISIBLE, 6},
        {WC_STATIC, SS_ICON | WS_VISIBLE, 7},
    };
    // One more than the table, because "own" comes last and is checked separately below.
    ASSERT_EQ(dialog.controls.size(), std::size(expected) + 1);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        // Compares pointer values, which suits the built-in class constants; the named class
        // further down needs a string comparison.
        EXPECT_EQ(dialog.controls[i].windowClass(), expected[i].windowClass);
        EXPECT_EQ(dialog.controls[i].style, expected[i].style);
        EXPECT_EQ(dialog.controls[i].id, expected[i].id);
    }
    // Controls 5 and 6 are the ICON shorthand and its CONTROL spelling, and both must refer to
    // icon 9. A text control has no icon id.
    EXPECT_EQ(dialog.controls[5].iconId(), 9);
    EXPECT_EQ(dialog.controls[6].iconId(), 9);
    EXPECT_EQ(dialog.controls[0].iconId(), std::nullopt);

    const WindowTemplate& own = dialog.controls.back();
    // A class given by name has no class number, so the id is 0 and the name is carried instead.
    EXPECT_EQ(own.classId, 0u);
    EXPECT_STREQ(own.windowClass(), "MyClass");
    // With no style in the script a CONTROL is still made visible.
    EXPECT_EQ(own.style, WS_VISIBLE);
    EXPECT_EQ((std::array{own.x, own.y, own.cx, own.cy}),
              (std::array<std::int16_t, 4>{-1, -2, 3, 4}));
    // Several values in one parameter follow each other.
    EXPECT_EQ(own.presParams.at(0).value, (std::vector<std::uint8_t>{1, 0, 0, 0, 2, 0, 0, 0}));
}

TEST(CompilerGrammar, FileResourcesAreStoredAsTheyAre) {
    qvtest::ScratchDir dir;
    // The length is passed because the data begins with a zero byte, at which a plain C string
    // would end.
    dir.write("p.ico", std::string("\0\1\2CI", 5));
    dir.write("b.bmp", "BM...");
    // File names work bare or quoted. POINTER 1 and BITMAP 1 may share an id because their types
    // differ, and ICON is stored as RT_POINTER.
    auto c = compile("POINTER 1 p.ico\nICON 2 \"p.ico\"\nBITMAP 1 b.bmp\n", dir);
    auto bytes = [](std::span<const std::uint8_t> s) { return std::string(s.begin(), s.end()); };
    EXPECT_EQ(bytes(*c.blob.find(RT_POINTER, 1)), std::string("\0\1\2CI", 5));
    EXPECT_EQ(bytes(*c.blob.find(RT_POINTER, 2)), std::string("\0\1\2CI", 5));
    EXPECT_EQ(bytes(*c.blob.find(RT_BITMAP, 1)), "BM...");
}

} // namespace
