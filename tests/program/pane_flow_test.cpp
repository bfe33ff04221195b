// The pane as a Tcl user works with it in the real program: keys of typing
// pressed in the pane reach the entry field, the entry field scrolls the
// pane, a view scrolled back and a selection survive output arriving.
#include "program_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using qvtest::Program;

namespace {

constexpr unsigned kMlmQueryTextLength = 0x01C0;
constexpr unsigned kMlmSetSel = 0x01CA;
constexpr unsigned kMlmQuerySel = 0x01CB;
constexpr unsigned kMlmQueryFirstChar = 0x01D6;
constexpr unsigned kAnchorSel = 3, kCursorSel = 4;

// Output of 300 numbered lines, then a marker, so that the pane has pages.
const std::string kFill = "for {set i 0} {$i < 300} {incr i} {puts \"line $i\"}; puts filled";

void fillPane(Program& p) {
    ASSERT_TRUE(p.waitForPane("% "));
    p.submit(kFill);
    ASSERT_TRUE(p.waitForPane("\nfilled\n% ")) << p.paneText();
}

unsigned long focus(Program& p) {
    return std::stoul(p.must("focus"));
}

void focusPane(Program& p) {
    unsigned long pane = p.pane();
    p.must("click " + std::to_string(pane) + " 40 40");
    ASSERT_TRUE(p.waitUntil([&] { return focus(p) == pane; })) << "the pane has no focus";
}

// The note over the pane that output came below the view.
bool moreBelowShown(Program& p) {
    for (auto& w : p.children(p.frame()))
        if (w.text.find("More output below") != std::string::npos)
            return w.visible();
    return false;
}

unsigned long firstChar(Program& p) {
    return p.send(p.pane(), kMlmQueryFirstChar, 0, 0);
}

TEST(PaneFlow, KeysOfTypingInThePaneGoToTheEntryField) {
    Program p;
    fillPane(p);
    unsigned long entry = p.entry(), pane = p.pane();
    struct Case {
        const char* key;     // pressed with the pane focused
        unsigned long* ends; // the window that then has the focus
        std::string field;   // what the entry field then holds
    } cases[] = {
        {"key up tap", &entry, kFill},
        {"key backspace tap", &entry, kFill.substr(0, kFill.size() - 1)},
        {"key left tap shift", &pane, kFill.substr(0, kFill.size() - 1)}, // selecting stays
        {"key esc tap", &entry, kFill.substr(0, kFill.size() - 1)},
        {"type d", &entry, kFill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        focusPane(p);
        p.must(c.key);
        EXPECT_TRUE(p.waitUntil([&] { return focus(p) == *c.ends; }))
            << "the focus is on " << focus(p);
        EXPECT_TRUE(p.waitUntil([&] { return p.text(entry) == c.field; }))
            << "the field holds '" << p.text(entry) << "'";
    }
    // Enter in the pane sends the field's line.
    p.must("key a tap ctrl");
    p.must("type puts sent-from-pane");
    focusPane(p);
    p.must("key enter tap");
    EXPECT_TRUE(p.waitForPane("\nsent-from-pane\n% ")) << p.paneText();
    EXPECT_TRUE(p.waitUntil([&] { return focus(p) == entry; })) << "the focus is on " << focus(p);
}

TEST(PaneFlow, TheEntryFieldPagesThePaneAndTypingBringsItsEndBack) {
    Program p;
    fillPane(p);
    const unsigned long end = firstChar(p);
    ASSERT_GT(end, 0u);
    p.must("key pageup tap");
    ASSERT_TRUE(p.waitUntil([&] { return firstChar(p) < end; })) << "Page Up did not scroll";
    unsigned long paged = firstChar(p);
    p.must("key pagedown tap shift");
    EXPECT_TRUE(p.waitUntil([&] { return firstChar(p) > paged; })) << "Shift+Page Down did not";
    p.must("key home tap ctrl");
    EXPECT_TRUE(p.waitUntil([&] { return firstChar(p) == 0; })) << "Ctrl+Home did not";
    p.must("key end tap ctrl");
    EXPECT_TRUE(p.waitUntil([&] { return firstChar(p) == end; })) << "Ctrl+End did not";
    p.must("key home tap ctrl");
    ASSERT_TRUE(p.waitUntil([&] { return firstChar(p) == 0; }));
    p.must("type x");
    EXPECT_TRUE(p.waitUntil([&] { return firstChar(p) == end; })) << "typing did not";
}

// Output arriving while the user reads back does not move the view, nor
// take the user's selection; at the end, the view follows the output.
TEST(PaneFlow, AViewScrolledBackAndASelectionSurviveOutput) {
    Program p;
    fillPane(p);
    unsigned long pane = p.pane();
    // Output that comes once the test says go, with the interpreter idle.
    p.submit("proc late {} {if {![file exists go]} {after 20 late; return}; "
             "for {set i 0} {$i < 100} {incr i} {puts \"late $i\"}; puts done-late}; late");
    ASSERT_TRUE(p.waitForPane("; late\r\n% ")) << p.paneText();
    p.must("key home tap ctrl");
    ASSERT_TRUE(p.waitUntil([&] { return firstChar(p) == 0; }));
    p.send(pane, kMlmSetSel, 2, 9);
    std::ofstream(p.dir() + "/go") << "\n";
    ASSERT_TRUE(p.waitForPane("\ndone-late\n")) << p.paneText();
    EXPECT_EQ(firstChar(p), 0u) << "the view was moved by the output";
    EXPECT_TRUE(moreBelowShown(p)) << "nothing says that output came below";
    EXPECT_EQ(p.send(pane, kMlmQuerySel, kAnchorSel, 0), 2u);
    EXPECT_EQ(p.send(pane, kMlmQuerySel, kCursorSel, 0), 9u);

    // Back at the end, the view follows what comes.
    p.must("key end tap ctrl");
    unsigned long end = 0;
    ASSERT_TRUE(p.waitUntil([&] { return (end = firstChar(p)) > 0; }));
    EXPECT_TRUE(p.waitUntil([&] { return !moreBelowShown(p); })) << "the note stayed at the end";
    p.submit("puts one-more");
    ASSERT_TRUE(p.waitForPane("\none-more\n% "));
    EXPECT_TRUE(p.waitUntil([&] { return firstChar(p) > end; })) << "the view did not follow";
    // The last byte is on the screen: the view is at the end.
    unsigned long length = p.send(pane, kMlmQueryTextLength, 0, 0);
    EXPECT_GT(length, firstChar(p));
}

// Ctrl+L empties the pane, from the entry field or the pane; the session
// and what it prints afterwards are untouched.
TEST(PaneFlow, CtrlLClearsThePaneAndNothingElse) {
    Program p;
    fillPane(p);
    p.submit("set kept 5");
    ASSERT_TRUE(p.waitForPane("\n5\n% "));
    p.must("key l tap ctrl");
    ASSERT_TRUE(p.waitUntil([&] { return p.paneText().empty(); })) << p.paneText();
    p.submit("puts \"after $kept\"");
    EXPECT_TRUE(p.waitUntil([&] { return p.paneText() == "puts \"after $kept\"\r\nafter 5\n% "; }))
        << p.paneText();
    focusPane(p);
    p.must("key l tap ctrl");
    EXPECT_TRUE(p.waitUntil([&] { return p.paneText().empty(); })) << p.paneText();
}

// Ctrl+plus, Ctrl+minus, Ctrl+0 and Ctrl with the wheel change the pane's
// text size, from the entry field or the pane, and the size is kept for the
// next start.
TEST(PaneFlow, ZoomKeysChangeTheTextSizeAndKeepIt) {
    Program p;
    ASSERT_TRUE(p.waitForPane("% "));
    const std::string settings = p.dir() + "/config/quorvex/settings";
    auto kept = [&] { return p.readFile("config/quorvex/settings"); };
    struct Case {
        const char* key;
        bool inPane;
        const char* file;
    } cases[] = {
        {"type +", false, ""}, // without Ctrl: typed
        {"key = tap ctrl", false, "font-size 11\n"},
        {"key + tap ctrl", true, "font-size 12\n"},
        {"key - tap ctrl", false, "font-size 11\n"},
        {"key 0 tap ctrl", true, "font-size 10\n"},
        {"wheel PANE 60 60 2 ctrl", false, "font-size 12\n"}, // a notch a point
        {"wheel ENTRY 20 5 -1 ctrl", false, "font-size 11\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        if (c.inPane)
            focusPane(p);
        std::string key = c.key;
        for (auto [name, hwnd] : {std::pair{"PANE", p.pane()}, std::pair{"ENTRY", p.entry()}})
            if (auto at = key.find(name); at != std::string::npos)
                key.replace(at, strlen(name), std::to_string(hwnd));
        p.must(key);
        EXPECT_TRUE(p.waitUntil([&] { return kept() == c.file; }))
            << "the file holds '" << kept() << "'";
    }
    EXPECT_EQ(p.text(p.entry()), "+");
}

// Ctrl+S saves the pane's text, byte for byte, to the file picked in the
// file dialog; an existing file is replaced only when the user says so.
TEST(PaneFlow, CtrlSSavesThePaneToTheFilePicked) {
    Program p;
    ASSERT_TRUE(p.waitForPane("% "));
    p.submit("puts \"saved \\u00e9 text\"");
    ASSERT_TRUE(p.waitForPane("\nsaved \xC3\xA9 text\n% ")) << p.paneText();
    const std::string file = p.dir() + "/pane.txt";
    auto save = [&] {
        p.must("key s tap ctrl");
        ASSERT_NE(p.waitForBox("~Save"), 0u) << "no file dialog";
        p.must("type " + file);
        p.must("key enter tap");
    };
    save();
    ASSERT_TRUE(p.waitUntil([&] { return p.readFile("pane.txt") == p.paneText(); }))
        << "the file holds '" << p.readFile("pane.txt") << "'";

    // Asked before an existing file is replaced: No keeps it, Yes replaces it.
    p.submit("puts more");
    ASSERT_TRUE(p.waitForPane("\nmore\n% "));
    const std::string before = p.readFile("pane.txt");
    for (const char* answer : {"n", "y"}) {
        save();
        ASSERT_NE(p.waitForBox("Replace it"), 0u);
        p.must(std::string("key ") + answer + " tap");
        ASSERT_TRUE(p.waitUntil([&] { return p.findBox("Replace it", false) == 0; }));
    }
    EXPECT_TRUE(p.waitUntil([&] { return p.readFile("pane.txt") == p.paneText(); }))
        << "the file holds '" << p.readFile("pane.txt") << "'";
    EXPECT_NE(p.readFile("pane.txt"), before);
}

// The find bar's field: the entry field beside the program's own.
unsigned long findField(Program& p) {
    for (auto& w : p.children(p.frame()))
        if (w.cls == "#6" && w.id != 1 && w.visible())
            return w.hwnd;
    return 0;
}

bool findStatusSays(Program& p, const std::string& text) {
    for (auto& w : p.children(p.frame()))
        if (w.cls == "#5" && w.visible() && w.text == text)
            return true;
    return false;
}

std::pair<unsigned long, unsigned long> paneSelection(Program& p) {
    return {p.send(p.pane(), kMlmQuerySel, 1, 0), p.send(p.pane(), kMlmQuerySel, 2, 0)};
}

// Ctrl+F opens the bar, typing finds as it goes from where the search began,
// Enter and Shift+Enter (F3 and Shift+F3) step on and back around the text,
// the case switch narrows, Escape goes back to the entry field; the pane's
// text is never touched.
TEST(PaneFlow, TheFindBarFindsAsYouTypeAndStepsThroughTheMatches) {
    Program p;
    ASSERT_TRUE(p.waitForPane("% "));
    p.submit("puts \"Caf\\u00c9 one\"; puts \"caf\\u00e9 two\"; puts \"CAF\\u00c9 three\"");
    ASSERT_TRUE(p.waitForPane("three\n% ")) << p.paneText();
    const std::string text = p.paneText();
    // Where each of the three output lines' word begins.
    std::vector<unsigned long> at;
    for (const char* word : {"Caf\xC3\x89 one", "caf\xC3\xA9 two", "CAF\xC3\x89 three"})
        at.push_back(text.find(word));
    auto selects = [&](unsigned long from) {
        return p.waitUntil([&] { return paneSelection(p) == std::make_pair(from, from + 5); });
    };
    p.must("key f tap ctrl");
    ASSERT_TRUE(p.waitUntil([&] { return findField(p) != 0 && focus(p) == findField(p); }))
        << "no find bar has the focus";
    // "café" in any case: É and é are the same letter.
    p.must("type caf\xC3\xA9");
    EXPECT_TRUE(selects(at[0])) << paneSelection(p).first;
    struct Step {
        const char* key;
        unsigned long match;
    } steps[] = {
        {"key enter tap", at[1]},       {"key enter tap", at[2]},
        {"key enter tap", at[0]},       // around from the top
        {"key enter tap shift", at[2]}, // around from the end
        {"key f3 tap", at[0]},          {"key f3 tap shift", at[2]},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        p.must(s.key);
        EXPECT_TRUE(selects(s.match)) << paneSelection(p).first;
    }
    // With the case switch, only the small one.
    p.must("key c tap alt");
    EXPECT_TRUE(selects(at[1])) << paneSelection(p).first;
    p.must("type x");
    EXPECT_TRUE(p.waitUntil([&] { return findStatusSays(p, "Not found"); }));
    p.must("key backspace tap");
    EXPECT_TRUE(p.waitUntil([&] { return !findStatusSays(p, "Not found"); }));
    p.must("key esc tap");
    EXPECT_TRUE(p.waitUntil([&] { return findField(p) == 0 && focus(p) == p.entry(); }))
        << "the focus is on " << focus(p);
    // Closed, F3 from the entry field opens it again with what was found.
    p.must("key f3 tap");
    EXPECT_TRUE(p.waitUntil([&] { return findField(p) != 0; }));
    EXPECT_EQ(p.text(findField(p)), "caf\xC3\xA9");
    p.must("key esc tap");
    EXPECT_EQ(p.paneText(), text);
}

// A right click on the pane, or the Menu key or Shift+F10, pops up the
// pane's commands; each does what its key does.
TEST(PaneFlow, TheContextMenuDoesWhatThePanesKeysDo) {
    Program p;
    fillPane(p);
    const unsigned long pane = p.pane(), entry = p.entry();
    auto menuShown = [&] {
        for (auto& w : p.windows())
            if (w.cls == "#4" && w.visible())
                return true;
        return false;
    };
    auto length = [&] { return p.send(pane, kMlmQueryTextLength, 0, 0); };
    struct Case {
        const char* open;   // how the menu is opened
        const char* choose; // the key that chooses in it
    } cases[] = {
        {"right", "key a tap"},     // Select All
        {"right", "key c tap"},     // Copy
        {"menu", "key down tap"},   // the keyboard: a move, then Escape leaves
        {"shift+f10", "key g tap"}, // Larger
        {"menu", "key m tap"},      // Smaller
        {"right", "key l tap"},     // Clear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.open) + " then " + c.choose);
        if (std::string(c.open) == "right")
            p.must("click " + std::to_string(pane) + " 60 60 right");
        else if (std::string(c.open) == "menu")
            p.must("key menu tap");
        else
            p.must("key f10 tap shift");
        ASSERT_TRUE(p.waitUntil(menuShown)) << "no menu popped up";
        p.must(c.choose);
        if (std::string(c.choose) == "key down tap")
            p.must("key esc tap");
        EXPECT_TRUE(p.waitUntil([&] { return !menuShown(); })) << "the menu stayed";
        EXPECT_TRUE(p.waitUntil([&] { return focus(p) == entry; }))
            << "the focus is on " << focus(p);
    }
    // Select All, then Copy: the clipboard holds what the pane held. Larger
    // and Smaller went back to the default size; Clear emptied the pane.
    EXPECT_TRUE(p.waitUntil([&] { return length() == 0; })) << length() << " bytes left";
    EXPECT_NE(p.must("clipboard").find("\nfilled\n% "), std::string::npos);
    EXPECT_EQ(p.readFile("config/quorvex/settings"), "font-size 10\n");
}

} // namespace
