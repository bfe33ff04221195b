// Pasted text cut into the lines it submits.
#include "console/console.h"

#include <gtest/gtest.h>

namespace {

// Checks that SplitPastedText returns each ended line without its line end and leaves unended text
// in rest. CR LF counts as one end, NUL bytes vanish, and tabs stay.
TEST(PasteSplit, EveryLineEndKindEndsALine) {
    using namespace std::string_literals;
    struct Case {
        // A std::string, because a plain char pointer would lose everything after the first NUL.
        std::string text;
        std::vector<std::string> lines;
        std::string rest;
    } cases[] = {
        {"a\nb\n", {"a", "b"}, ""},
        {"a\r\nb\r\nc", {"a", "b"}, "c"},
        {"a\rb\rc", {"a", "b"}, "c"},
        {"a\n\nb", {"a", ""}, "b"},
        {"a\r\n\r\nb\n", {"a", "", "b"}, ""},
        {"\r\n", {""}, ""},
        {"no end", {}, "no end"},
        {"pu\0ts 1\nse\0t"s, {"puts 1"}, "set"},
        {"\ta {\n\tb\n}", {"\ta {", "\tb"}, "}"},
    };
    for (auto& c : cases) {
        std::vector<std::string> lines;
        std::string rest;
        SplitPastedText(c.text, lines, rest);
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(rest, c.rest) << c.text;
    }
}

} // namespace
