// Malformed scripts are refused with "file:line: message".
#include "compiler.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

namespace {

// Feeds malformed scripts to qrc::compileText and requires a CompileError whose text matches
// exactly, place included. Each row of the table becomes its own test case, run with a scratch
// folder in which the script's file names are looked up. A separate test covers a define that
// comes from a header, where the failure surfaces only at the use and the message names two
// places.
struct BadScript {
    // Printed only when the script compiles after all, to tell which row went wrong.
    const char* what;
    const char* script;
    // The whole message is compared, so line number, quotes and wording are all part of what is
    // tested.
    const char* error;
};

const BadScript kBadScripts[] = {
    {"unknown keyword", "MENU 1\nBEGIN\nEND\nMENUS 2\n", "t.rc:4: unknown keyword 'MENUS'"},
    {"unknown keyword in a menu", "MENU 1\nBEGIN\n  MENUITM \"a\", 1\nEND\n",
     "t.rc:3: unknown keyword 'MENUITM' in MENU"},
    {"unknown keyword in a dialog",
     "DLGTEMPLATE 1\nBEGIN\n DIALOG \"x\", 1, 0, 0, 9, 9\n BEGIN\n  BUTTON \"a\", 1, 0, 0, 9, 9\n "
     "END\nEND\n",
     "t.rc:5: unknown keyword 'BUTTON' in DIALOG"},
    {"unterminated string", "MENU 1\nBEGIN\n  MENUITEM \"Open, 1\nEND\n",
     "t.rc:3: unterminated string"},
    {"unterminated comment", "/* menus\n\nMENU 1\n", "t.rc:1: unterminated comment"},
    {"missing END", "MENU 1\nBEGIN\n  MENUITEM \"a\", 1\n", "t.rc:2: missing END of MENU"},
    {"missing END of a submenu",
     "MENU 1\nBEGIN\n SUBMENU \"a\", 1\n BEGIN\n  MENUITEM \"b\", 2\nEND\n",
     "t.rc:2: missing END of MENU"},
    {"END without BEGIN", "MENU 1\nBEGIN\nEND\nEND\n", "t.rc:4: END without BEGIN"},
    {"BEGIN without a statement", "BEGIN\nEND\n", "t.rc:1: BEGIN without a resource statement"},
    {"missing BEGIN", "ACCELTABLE 1\n  VK_F1, 20, VIRTUALKEY\n",
     "t.rc:2: expected BEGIN of ACCELTABLE, found 'VK_F1'"},
    {"unknown symbol", "MENU 1\nBEGIN\n  MENUITEM \"a\", IDM_NOPE\nEND\n",
     "t.rc:3: unknown symbol 'IDM_NOPE'"},
    {"bad number", "MENU 1\nBEGIN\n  MENUITEM \"a\", 12x\nEND\n", "t.rc:3: bad number '12x'"},
    {"bad hex number", "MENU 0x\nBEGIN\nEND\n", "t.rc:1: bad number '0x'"},
    {"number over 32 bits", "MENU 1\nBEGIN\n  MENUITEM \"a\", 0x100000000\nEND\n",
     "t.rc:3: bad number '0x100000000'"},
    {"id out of range", "MENU 70000\nBEGIN\nEND\n", "t.rc:1: resource id out of range: 70000"},
    {"coordinate out of range",
     "DLGTEMPLATE 1\nBEGIN\n DIALOG \"x\", 1, 0, 40000, 9, 9\n BEGIN\n END\nEND\n",
     "t.rc:3: y out of range: 40000"},
    {"missing icon file", "POINTER 1 missing.ico\n",
     "t.rc:1: cannot open POINTER file 'missing.ico'"},
    {"missing include file", "#include \"nowhere.h\"\n",
     "t.rc:1: cannot open include file 'nowhere.h'"},
    {"duplicate resource id", "MENU 1\nBEGIN\nEND\n\nMENU 1\nBEGIN\nEND\n",
     "t.rc:5: duplicate MENU resource 1 (first defined at t.rc:1)"},
    {"duplicate icon id", "POINTER 7 a.ico\nICON 7 a.ico\n",
     "t.rc:2: duplicate POINTER resource 7 (first defined at t.rc:1)"},
    {"unknown accelerator option", "ACCELTABLE 1\nBEGIN\n  VK_F1, 20, VIRTUAL\nEND\n",
     "t.rc:3: unknown accelerator option 'VIRTUAL'"},
    {"long accelerator string", "ACCELTABLE 1\nBEGIN\n  \"ab\", 20\nEND\n",
     "t.rc:3: accelerator key string \"ab\" is not one character"},
    {"missing comma", "MENU 1\nBEGIN\n  MENUITEM \"a\" 1\nEND\n",
     "t.rc:3: expected ',' after the item text, found '1'"},
    {"bad escape", "MENU 1\nBEGIN\n  MENUITEM \"a\\q\", 1\nEND\n",
     "t.rc:3: bad escape '\\q' in string"},
    {"dialog without DIALOG", "DLGTEMPLATE 1\nBEGIN\nEND\n", "t.rc:3: DLGTEMPLATE without DIALOG"},
    {"two dialogs",
     "DLGTEMPLATE 1\nBEGIN\n DIALOG \"x\", 1, 0, 0, 9, 9\n BEGIN\n END\n DIALOG \"y\", 2, 0, 0, 9, "
     "9\n BEGIN\n END\nEND\n",
     "t.rc:6: only one DIALOG in a DLGTEMPLATE"},
    {"unsupported directive", "#ifdef X\nMENU 1\n", "t.rc:1: unsupported directive '#ifdef'"},
    {"bad define in the script", "#define IDM_X 4 +\n",
     "t.rc:1: expected a number or a name, found end of file"},
    {"unexpected character", "MENU 1 ;\n", "t.rc:1: unexpected character ';'"},
};

class CompilerErrors : public testing::TestWithParam<BadScript> {};

TEST_P(CompilerErrors, ReportFileLineAndMessage) {
    qvtest::ScratchDir dir;
    // The duplicate icon row needs this file to exist, or it would fail on opening a.ico before
    // reaching the repeated id.
    dir.write("a.ico", "icon bytes");
    try {
        // The result is dropped because only the exception matters. An exception of another type
        // is not caught here and fails the test through the framework.
        qrc::compileText(GetParam().script, "t.rc", dir.path());
        FAIL() << "compiled: " << GetParam().what;
    } catch (const qrc::CompileError& e) {
        // STREQ compares the characters; EQ on two char pointers would compare addresses.
        EXPECT_STREQ(e.what(), GetParam().error);
    }
}

// Cases are numbered by their position in the table, so a row inserted in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Table, CompilerErrors, testing::ValuesIn(kBadScripts));

// A value that a header cannot define is an error where it is used, naming both places.
TEST(CompilerErrorsInHeaders, UnusableDefineIsReportedAtItsUse) {
    qvtest::ScratchDir dir;
    dir.write("ids.h", "#ifndef IDS_H\n#define IDS_H\n#define TITLE \"Quorvex\"\n"
                       "#define IDM_BAD IDM_MISSING\n#endif\n");
    try {
        qrc::compileText("#include \"ids.h\"\nMENU 1\nBEGIN\n  MENUITEM \"a\", IDM_BAD\nEND\n",
                         "t.rc", dir.path());
        FAIL();
    } catch (const qrc::CompileError& e) {
        // The message gives the header's full path, which depends on the scratch folder, so the
        // expected text is put together at run time.
        std::string header = (dir.path() / "ids.h").string();
        EXPECT_EQ(std::string(e.what()), "t.rc:4: symbol 'IDM_BAD' is not a number (" + header +
                                             ":4: unknown symbol 'IDM_MISSING')");
    }
}

} // namespace
