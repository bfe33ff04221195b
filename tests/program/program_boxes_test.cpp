// Every message box the whole program shows, as it asks for it (text,
// caption, parent, owner, style) and as it shows on the screen.
#include "call_trace.h"
#include "program_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using qvtest::Program;
using qvtest::TracedCall;

namespace {

const char* kSilent = "#!/bin/sh\nexec cat > /dev/null\n";
const char* kEndsAtOnce = "#!/bin/sh\nexit 0\n";

std::string resultOf(const TracedCall& c) {
    return c.call.substr(c.call.rfind(' ') + 1);
}

struct BoxCase {
    const char* name;
    const char* interpreter;
    std::vector<std::string> env;
    std::function<void(Program&)> trigger;
    // $frame: the frame; the thread "pump" is the output pump.
    const char* call;
    const char* thread;
    std::vector<std::string> buttons;
    const char* answer;           // the key that closes it
    std::optional<int> exitAfter; // the exit status it leads to; none: the program goes on
};

TEST(ProgramBoxes, EachBoxHasItsTextCaptionParentOwnerAndStyle) {
    const BoxCase cases[] = {
        {"no frame",
         kSilent,
         {"PM_FAIL=WinCreateWindow#1"},
         nullptr,
         "WinMessageBox 1 1 \"Window creation error...\" \"Quorvex/2\" 0 0x40",
         "main",
         {"OK"},
         "enter",
         -1},
        {"no interpreter machinery",
         kSilent,
         {"DOS_FAIL=DosCreateEventSem"},
         nullptr,
         "WinMessageBox 1 1 \"Interpreter creation error...\" \"Quorvex/2\" 0 0x40",
         "main",
         {"OK"},
         "enter",
         -3},
        {"a failed read of the output",
         kSilent,
         {"DOS_FAIL=read:1"},
         nullptr,
         "WinMessageBox 1 1 \"Input/output error\" \"Error!\" 0 0x40",
         "pump",
         {"OK"},
         "enter",
         std::nullopt},
        {"the interpreter ended",
         kEndsAtOnce,
         {},
         nullptr,
         "WinMessageBox $frame 1 \"Tcl interpreter exited\" \"Quorvex/2\" 0 0x30",
         "main",
         {"OK"},
         "enter",
         1},
        {"closing",
         kSilent,
         {},
         [](Program& p) { p.must("key f4 tap alt"); },
         "WinMessageBox 1 $frame \"Really want to close Quorvex ?\" \"Quorvex/2\" 0 0x14",
         "main",
         {"~Yes", "~No"},
         "n",
         std::nullopt},
        {"help",
         kSilent,
         {},
         [](Program& p) { p.must("key f1 tap"); },
         "WinMessageBox 1 $frame \"Help not yet implemented!\" \"Quorvex/2\" 0 0x20",
         "main",
         {"OK"},
         "enter",
         std::nullopt},
    };
    for (const BoxCase& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::string> env = k.env;
        env.push_back(qvtest::kTraceCalls);
        Program p(k.interpreter, {}, env);
        if (k.trigger) {
            ASSERT_NE(p.frame(), 0u);
            k.trigger(p);
        }
        // The box's own text is the second of its call's quoted words.
        std::string text = k.call;
        text = text.substr(text.find('"') + 1);
        text = text.substr(0, text.find('"'));
        unsigned long box = p.waitForBox(text);
        ASSERT_NE(box, 0u);

        // What the program asked for: this box alone, once.
        auto calls = qvtest::parseTrace(p.readFile("trace.txt"));
        qvtest::Bindings bound;
        for (auto& c : calls) {
            if (c.thread == "main" && c.depth == 0 && c.name() == "WinCreateStdWindow")
                bound["$frame"] = resultOf(c);
            if (c.thread == "main" && c.name() == "_beginthread" && c.arg(0) == "8192" &&
                !bound.count("$pump"))
                bound["$pump"] = resultOf(c);
        }
        const std::string thread =
            std::string(k.thread) == "pump" ? "t" + bound["$pump"] : std::string(k.thread);
        auto boxes = qvtest::selectCalls(
            calls, [](const TracedCall& c) { return c.name() == "WinMessageBox"; });
        // Wherever it is called from (a close may be sent from a command).
        for (auto& b : boxes)
            b.depth = 0;
        std::string differs = qvtest::matchCalls(boxes, {k.call}, bound);
        EXPECT_TRUE(differs.empty()) << differs;
        if (!boxes.empty()) {
            EXPECT_EQ(boxes[0].thread, thread);
        }

        // What shows: the caption as its title, the text, and its buttons.
        std::string caption = k.call;
        caption = caption.substr(caption.find("\" \"") + 3);
        caption = caption.substr(0, caption.find('"'));
        std::vector<std::string> buttons;
        bool textShown = false;
        for (auto& w : p.windows()) {
            if (w.hwnd == box) {
                EXPECT_EQ(w.text, caption);
            }
        }
        for (auto& c : p.descendants(box)) {
            if (c.cls == "#3")
                buttons.push_back(c.text);
            textShown |= c.text == text;
        }
        EXPECT_TRUE(textShown) << p.windowTexts(box);
        EXPECT_EQ(buttons, k.buttons);

        p.mayEnd("key " + std::string(k.answer) + " tap");
        if (k.exitAfter) {
            EXPECT_EQ(p.waitExit(), *k.exitAfter);
        } else {
            EXPECT_TRUE(p.waitUntil([&] { return p.findBox(text, false) == 0; }));
            EXPECT_FALSE(p.waitExit(0).has_value());
        }
    }
}

} // namespace
