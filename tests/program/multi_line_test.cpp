// Commands of several lines in the real program: one entry of the history
// each, recalled and edited whole in the block editor, shown while they are
// unfinished, and dropped with Ctrl+C.
#include "program_harness.h"

#include <gtest/gtest.h>

#include <string>

using qvtest::Program;

namespace {

// An interpreter that records every byte it receives and says nothing.
const char* kRecorder = "#!/bin/sh\nexec cat > \"$(dirname \"$0\")/received.bin\"\n";

const unsigned long kBlockEditorId = 0x7C21, kNoteId = 0x7C20, kFindBarId = 0x7C04;

std::string withoutCr(std::string text) {
    std::erase(text, '\r');
    return text;
}

// The frame's child of the given id.
qvtest::WindowInfo child(Program& p, unsigned long id) {
    for (auto& c : p.children(p.frame()))
        if (c.id == id)
            return c;
    return {};
}

unsigned long focus(Program& p) {
    return std::stoul(p.must("focus"));
}

// The block editor, open and focused, holds `text`.
void editorHolds(Program& p, const std::string& text) {
    unsigned long editor = child(p, kBlockEditorId).hwnd;
    EXPECT_TRUE(p.waitUntil(
        [&] {
            return child(p, kBlockEditorId).visible() && focus(p) == editor &&
                   withoutCr(p.text(editor)) == text;
        },
        10000))
        << "the block editor shows '" << withoutCr(p.text(editor)) << "', not '" << text << "'";
}

void fieldHolds(Program& p, const std::string& text) {
    EXPECT_TRUE(
        p.waitUntil([&] { return focus(p) == p.entry() && p.text(p.entry()) == text; }, 10000))
        << "the entry field shows '" << p.text(p.entry()) << "', not '" << text << "'";
}

void expectReceived(Program& p, const std::string& expected) {
    p.waitUntil([&] { return p.readFile("received.bin").size() >= expected.size(); });
    EXPECT_EQ(p.readFile("received.bin"), expected);
}

void key(Program& p, const std::string& k) {
    p.must("key " + k + " tap");
}

TEST(BlockEditor, UpRecallsACommandOfSeveralLinesWholeAndEnterSendsEveryLine) {
    Program p(kRecorder);
    ASSERT_NE(p.frame(), 0u);
    for (const char* line : {"proc f {} {", "  return 5", "}", "f"})
        p.submit(line);
    expectReceived(p, "proc f {} {\r\n  return 5\r\n}\r\nf\r\n");
    key(p, "up");
    fieldHolds(p, "f");
    key(p, "up");
    editorHolds(p, "proc f {} {\n  return 5\n}");
    // Edited, and sent as a paste of its lines would send them.
    key(p, "end");
    p.must("type  ;# again");
    editorHolds(p, "proc f {} {\n  return 5\n} ;# again");
    p.must("key enter down");
    p.must("key enter up");
    fieldHolds(p, "");
    EXPECT_FALSE(child(p, kBlockEditorId).visible());
    expectReceived(p, "proc f {} {\r\n  return 5\r\n}\r\nf\r\nproc f {} {\r\n  return 5\r\n} ;# "
                      "again\r\n");
    // Echoed as it was sent.
    EXPECT_TRUE(p.waitForPane("proc f {} {\r\n  return 5\r\n} ;# again\r\n")) << p.paneText();
}

// Pasted, the lines of each whole command make one entry as typed ones do.
TEST(BlockEditor, PastedCommandsAreOneEntryEach) {
    Program p(kRecorder);
    ASSERT_NE(p.frame(), 0u);
    p.setClipboard("proc g {} {\n  return 1\n}\nputs a; if 1 {\nputs b}\nset c 3\n");
    p.must("key v tap ctrl");
    expectReceived(p, "proc g {} {\r\n  return 1\r\n}\r\nputs a; if 1 {\r\nputs b}\r\nset c 3\r\n");
    key(p, "up");
    fieldHolds(p, "set c 3");
    key(p, "up");
    editorHolds(p, "puts a; if 1 {\nputs b}");
    p.must("key home tap ctrl"); // to its first line
    key(p, "up");
    editorHolds(p, "proc g {} {\n  return 1\n}");
}

TEST(BlockEditor, ItsKeysEditWalkAndDrop) {
    Program p(kRecorder);
    ASSERT_NE(p.frame(), 0u);
    for (const char* line : {"set a 1", "if 1 {", "puts one", "}", "set b 2"})
        p.submit(line);
    expectReceived(p, "set a 1\r\nif 1 {\r\nputs one\r\n}\r\nset b 2\r\n");
    // Ctrl+E takes the field's text to the editor, where Shift+Enter
    // starts a new line.
    p.must("type while 0 {");
    p.must("key e tap ctrl");
    editorHolds(p, "while 0 {");
    p.must("key enter tap shift");
    editorHolds(p, "while 0 {\n");
    p.must("type body");
    p.must("key enter tap shift");
    p.must("type }");
    editorHolds(p, "while 0 {\nbody\n}");
    // Escape drops the block: nothing is sent, the field is as it was.
    key(p, "esc");
    fieldHolds(p, "while 0 {");
    EXPECT_FALSE(child(p, kBlockEditorId).visible());
    p.must("key a tap ctrl");
    p.must("key backspace tap");
    fieldHolds(p, "");
    // Up in the field to the block; Up on its first line goes on to the
    // older entry, Down on its last to the newer ones, past the newest to
    // what was typed.
    key(p, "up");
    fieldHolds(p, "set b 2");
    key(p, "up");
    editorHolds(p, "if 1 {\nputs one\n}");
    key(p, "up");
    editorHolds(p, "if 1 {\nputs one\n}"); // the caret was on the last line
    key(p, "up");
    key(p, "up");
    fieldHolds(p, "set a 1");
    key(p, "down");
    editorHolds(p, "if 1 {\nputs one\n}");
    key(p, "down"); // the caret is on the last line
    fieldHolds(p, "set b 2");
    key(p, "down");
    fieldHolds(p, "");
    expectReceived(p, "set a 1\r\nif 1 {\r\nputs one\r\n}\r\nset b 2\r\n");
}

TEST(Continuation, TheWindowShowsAnUnfinishedCommandWithItsLinesAndNotInThePane) {
    Program p;
    ASSERT_TRUE(p.waitForPane("% "));
    p.submit("proc f {} {");
    p.submit("  return 5");
    EXPECT_TRUE(p.waitUntil([&] {
        auto note = child(p, kNoteId);
        std::string text = p.text(note.hwnd);
        return note.visible() &&
               text.find("Unfinished command, 2 lines so far") != std::string::npos &&
               text.find("\n      proc f {} {\n        return 5") != std::string::npos;
    })) << p.text(child(p, kNoteId).hwnd);
    // The find bar opens beneath the note, which moves up over it, and back.
    const long noteY = child(p, kNoteId).y;
    p.must("key f tap ctrl");
    EXPECT_TRUE(p.waitUntil([&] {
        auto bar = child(p, kFindBarId), note = child(p, kNoteId);
        return bar.visible() && note.visible() && note.y >= bar.y + bar.cy;
    })) << child(p, kNoteId).y
        << " " << child(p, kFindBarId).y;
    p.must("key esc tap");
    EXPECT_TRUE(p.waitUntil([&] {
        return !child(p, kFindBarId).visible() && child(p, kNoteId).y == noteY;
    })) << child(p, kNoteId).y
        << " " << noteY;
    p.submit("}");
    EXPECT_TRUE(p.waitUntil([&] { return !child(p, kNoteId).visible(); }))
        << child(p, kNoteId).text;
    // The note may go before the prompt arrives; a line typed ahead of the
    // prompt would be echoed before it.
    ASSERT_TRUE(p.waitUntil([&] {
        return withoutCr(p.paneText()) == "% proc f {} {\n  return 5\n}\n% ";
    })) << p.paneText();
    p.submit("puts [f]");
    ASSERT_TRUE(p.waitForPane("\n5\n% ")) << p.paneText();
    // The pane holds the echo and what the interpreter wrote, nothing else.
    EXPECT_EQ(withoutCr(p.paneText()), "% proc f {} {\n  return 5\n}\n% puts [f]\n5\n% ");
}

TEST(Abandon, CtrlCDropsAnUnfinishedCommandOfWhichNothingRuns) {
    Program p;
    ASSERT_TRUE(p.waitForPane("% "));
    for (const char* k : {"c tap ctrl", "pause tap ctrl"}) {
        SCOPED_TRACE(k);
        p.submit("proc bad {} {");
        p.submit("  set ::ran 1");
        ASSERT_TRUE(p.waitUntil([&] {
            return child(p, kNoteId).text.find("Unfinished command, 2 lines") != std::string::npos;
        })) << child(p, kNoteId).text;
        p.must(std::string("key ") + k);
        EXPECT_TRUE(p.waitUntil([&] {
            return child(p, kNoteId).text.find("dropped (2 lines)") != std::string::npos;
        })) << child(p, kNoteId).text;
        // A closing brace now is a command of its own, not the end of the
        // dropped one.
        size_t from = withoutCr(p.paneText()).size();
        p.submit("puts \"[info procs bad] [info exists ::ran]\"");
        EXPECT_TRUE(p.waitUntil([&] {
            return withoutCr(p.paneText()).find("\n 0\n% ", from) != std::string::npos;
        })) << p.paneText();
    }
    // It stays in the history, to be mended: Up brings it back whole.
    key(p, "up");
    key(p, "up");
    editorHolds(p, "proc bad {} {\n  set ::ran 1");
    key(p, "esc");
    p.must("key a tap ctrl");
    p.must("key backspace tap");
    // With a command running, Ctrl+C interrupts it as before.
    p.submit("while 1 {}");
    EXPECT_TRUE(p.pressUntil("c tap ctrl", [&] {
        return withoutCr(p.paneText()).ends_with("\ninterrupted\n% ");
    })) << p.paneText();
}

// Lines typed ahead of a running command: Ctrl+C interrupts the command
// first, then drops the unfinished one the lines began.
TEST(Abandon, LinesTypedAheadWaitBehindTheRunningCommandWhichCtrlCInterruptsFirst) {
    Program p;
    ASSERT_TRUE(p.waitForPane("% "));
    p.submit("while 1 {}");
    p.submit("proc ahead {} {");
    p.submit("  set ::ran 1");
    ASSERT_TRUE(p.pressUntil("c tap ctrl", [&] {
        return withoutCr(p.paneText()).find("\ninterrupted\n") != std::string::npos;
    })) << p.paneText();
    // A press after the one that interrupted may have dropped them already.
    auto note = [&] { return p.text(child(p, kNoteId).hwnd); };
    ASSERT_TRUE(p.waitUntil([&] {
        return note().find("Unfinished command, 2 lines") != std::string::npos ||
               note().find("dropped (2 lines)") != std::string::npos;
    })) << note();
    if (note().find("dropped") == std::string::npos)
        p.must("key c tap ctrl");
    EXPECT_TRUE(p.waitUntil([&] { return note().find("dropped (2 lines)") != std::string::npos; }))
        << note();
    size_t from = withoutCr(p.paneText()).size();
    p.submit("puts \"ahead:[info procs ahead] [info exists ::ran]\"");
    EXPECT_TRUE(p.waitUntil([&] {
        return withoutCr(p.paneText()).find("\nahead: 0\n% ", from) != std::string::npos;
    })) << p.paneText();
}

} // namespace
