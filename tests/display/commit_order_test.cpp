// The order in which an input method's text reaches the window system.
#include "host/sdl/commit_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using host::sdl::CommitOrder;

namespace {

// Events as SDL reports them: "+x" text x, "~x" composition x ("~" none),
// "k" a key pressed, "." the end of a round's events.
std::vector<std::string> delivered(const std::vector<std::string>& events) {
    std::vector<std::string> out;
    CommitOrder order([&](const std::string& s) { out.push_back(s); });
    for (const std::string& e : events) {
        if (e == ".")
            order.endOfEvents();
        else if (e == "k")
            order.keyPressed();
        else if (e[0] == '~')
            order.composing(e.size() > 1);
        else
            order.text(e.substr(1));
    }
    return out;
}

TEST(CommitOrder, ComposedTextComesBeforeTheKeyThatCompletedIt) {
    struct Case {
        const char* name;
        std::vector<std::string> events;
        std::vector<std::string> expected;
    } cases[] = {
        {"plain typing", {"k", "+a", "k", "+b", "."}, {"a", "b"}},
        // As IBus's m17n engine gives them to SDL 2.26, in one round.
        {"a letter completes an accent and is typed after it",
         {"~a", "~\xC3\xA1", "k", "+x", "~", "~\xC3\xA1", "~", "+\xC3\xA1", "~", "."},
         {"\xC3\xA1", "x"}},
        {"a blank completes a word and is typed after it",
         {"~k", "~ko", "k", "+ ", "~", "+ko", "k", "+y", "."},
         {"ko", " ", "y"}},
        {"a commit that starts the next composition", {"~a", "+\xC3\xA1", "~b", "."}, {"\xC3\xA1"}},
        {"the next key's text comes after what is held",
         {"~a", "k", "+x", "k", "+y", "."},
         {"x", "y"}},
        {"nothing is held past the round", {"~a", "+x", ".", "+y", "."}, {"x", "y"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(delivered(c.events), c.expected) << c.name;
}

} // namespace
