// Whether lines make a whole command: the window's answer is Tcl's own, as
// the tclsh of the machine gives it through `info complete`, case for case.
#include "console/console.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Tcl's answer for each text, from one run of tclsh.
std::vector<int> tclAnswers(const std::vector<std::string>& texts) {
    // The folder holds both the cases and the script, and has to exist until tclsh has finished;
    // it is therefore a local of the whole function.
    qvtest::ScratchDir dir;
    std::string hexes;
    // The cases contain newlines, quotes and braces, so each is sent as hex digits on a line of
    // its own. "a\n" becomes "610a", and the empty text becomes an empty line, for which gets
    // returns 0 and not -1, so it is answered too.
    for (const std::string& text : texts) {
        static const char digits[] = "0123456789abcdef";
        // unsigned char matters: 0xc3 must give the digits c and 3, while a negative char would
        // index before the array.
        for (unsigned char c : text)
            hexes += {digits[c >> 4], digits[c & 15]};
        hexes += "\n";
    }
    auto input = dir.write("cases.txt", hexes);
    // The hex is decoded to bytes and then from UTF-8 to characters, so Tcl judges the same text
    // that IsCompleteCommand receives as UTF-8. One answer is printed for each line, in the order
    // of the cases.
    auto script = dir.write("answer.tcl", "set f [open [lindex $argv 0]]\n"
                                          "fconfigure $f -translation lf\n"
                                          "while {[gets $f hex] >= 0} {\n"
                                          "    set text [encoding convertfrom utf-8 "
                                          "[binary decode hex $hex]]\n"
                                          "    puts [info complete $text]\n"
                                          "}\n");
    // The single quotes keep the shell from splitting a path that has blanks in it.
    std::string command = "tclsh '" + script.string() + "' '" + input.string() + "'";
    std::vector<int> answers;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        int c;
        // c is an int so that EOF differs from every byte. Only the digits count, which skips the
        // newline that puts adds.
        while ((c = fgetc(pipe)) != EOF)
            if (c == '0' || c == '1')
                answers.push_back(c - '0');
        pclose(pipe);
    }
    return answers;
}

TEST(CompleteCommand, AnswersAsTclsInfoCompleteDoes) {
    // As the console hands them over: each line ends in a newline.
    const std::vector<std::string> texts = {
        "",
        "\n",
        "puts hi\n",
        "proc f {} {\n",
        "proc f {} {\nreturn 5\n}\n",
        "set a \"open\n",
        "set a \"closed\"\n",
        "set a \"x\"y\n",
        "set a [list\n",
        "set a [list a b]\n",
        "set a {b}c\n",
        "set a {b}c; proc x {\n",
        "list a \\\n",
        "list a \\\\\n",
        "list a\\\n",
        "# comment {\n",
        "# comment \\\n",
        "# c \\\nmore\n",
        "set x ${name\n",
        "set x ${name}\n",
        "set x $a(b\n",
        "set x $a([list)\n",
        "set x $a(b)\n",
        "set x $::ns::a(b\n",
        "puts \"[expr {1 +\n",
        "puts \"$a(\n",
        "{*}{a\n",
        "{*}{a b}\n",
        "{*} {a\n",
        "set a x{\n",
        "set a x\"\n",
        "set a \\{\n",
        "set a {\\}\n",
        "set a {\\}}\n",
        "while 1 {\n  if {$x} {\n",
        "a; b {\n",
        "a [b; c {]\n",
        "a [b\n]\n",
        "set a [\n",
        "puts [# comment]\n",
        "puts [# comment\n]\n",
        "\"\n",
        "{\n",
        "[\n",
        "]\n",
        "}\n",
        "set s \"caf\xc3\xa9 {\n",
        "set \xc3\xa9(x\n",
        "set a $\n",
        "set a ${\n",
        "set a $(\n",
        "set a \"\\\"\n",
        "set a \"\\\\\"\n",
        "a\\\n b {\n",
        "puts {a}\\\n",
        "set a {x}; # {\n",
        "proc p {} {\n# }\n",
        "switch $x {\n a {\n",
        "set a \"\n\"\n",
        "array set a {\n k v\n}\n",
    };
    std::vector<int> expected = tclAnswers(texts);
    // When tclsh is missing the shell prints nothing to the pipe and the list comes back empty.
    // The test must stop here, both to avoid passing without a comparison and because the loop
    // below indexes expected by case.
    ASSERT_EQ(expected.size(), texts.size()) << "tclsh gave no answer for every case";
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(IsCompleteCommand(texts[i]) ? 1 : 0, expected[i]) << "'" << texts[i] << "'";
}

} // namespace
