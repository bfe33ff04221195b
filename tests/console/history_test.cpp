// Up and Down through the submitted lines.
#include "console/console.h"

#include <gtest/gtest.h>

namespace {

HISTORY make(std::initializer_list<const char*> lines) {
    HISTORY h{};
    for (const char* l : lines)
        HistoryAdd(&h, l);
    return h;
}

// One step from the field's text; "-" when the field is left as it is.
std::string step(HISTORY& h, const std::string& field, bool back, size_t cbMax = 300) {
    std::string out;
    return HistoryWalk(&h, field, back ? TRUE : FALSE, cbMax, out) ? out : "-";
}

TEST(History, AddSkipsEmptyLinesAndRepeatsOfTheLineBefore) {
    HISTORY h = make({"a", "", "a", "b", "a"});
    EXPECT_EQ(h.vstrLines, (std::deque<std::string>{"a", "b", "a"}));
    EXPECT_EQ(h.vstrUnsaved, h.vstrLines);
}

TEST(History, KeepsTheNewestThousand) {
    HISTORY h{};
    for (int i = 0; i < HISTORY_MAX + 5; ++i)
        HistoryAdd(&h, "line " + std::to_string(i));
    ASSERT_EQ(h.vstrLines.size(), size_t(HISTORY_MAX));
    EXPECT_EQ(h.vstrLines.front(), "line 5");
    EXPECT_EQ(h.vstrLines.back(), "line " + std::to_string(HISTORY_MAX + 4));
}

TEST(History, WalksNewestFirstAndGivesBackTheDraft) {
    HISTORY h = make({"one", "two", "three"});
    // Each row: the key and what the field shows after it.
    struct Step {
        bool back;
        const char* shown;
    } steps[] = {{true, "three"}, {true, "two"},    {true, "one"}, {true, "-"},
                 {false, "two"},  {false, "three"}, {false, ""},   {false, "-"}};
    std::string field;
    for (auto& s : steps) {
        std::string got = step(h, field, s.back);
        EXPECT_EQ(got, s.shown) << (s.back ? "Up" : "Down") << " from '" << field << "'";
        if (got != "-")
            field = got;
    }
}

TEST(History, TypedTextSearchesByPrefixAndComesBack) {
    HISTORY h = make({"set a 1", "puts x", "set b 2", "puts y"});
    EXPECT_EQ(step(h, "set", true), "set b 2");
    EXPECT_EQ(step(h, "set b 2", true), "set a 1");
    EXPECT_EQ(step(h, "set a 1", true), "-");
    EXPECT_EQ(step(h, "set a 1", false), "set b 2");
    EXPECT_EQ(step(h, "set b 2", false), "set");
}

TEST(History, AnEditedFieldStartsANewSearch) {
    HISTORY h = make({"puts a", "set x 1", "puts b"});
    EXPECT_EQ(step(h, "", true), "puts b");
    // The user changes the entry shown to "set": the next Up searches for it.
    EXPECT_EQ(step(h, "set", true), "set x 1");
    EXPECT_EQ(step(h, "set x 1", false), "set");
}

TEST(History, SkipsEntriesThatWouldLeaveTheFieldUnchanged) {
    HISTORY h = make({"x", "y", "x"});
    EXPECT_EQ(step(h, "x", true), "-") << "only x itself begins with x";
    EXPECT_EQ(step(h, "", true), "x");
    EXPECT_EQ(step(h, "x", true), "y");
}

TEST(History, PassesOverLinesTooLongForTheField) {
    HISTORY h = make({"short", "a longer one", "tiny"});
    EXPECT_EQ(step(h, "", true, 5), "tiny");
    EXPECT_EQ(step(h, "tiny", true, 5), "short");
    EXPECT_EQ(step(h, "short", false, 5), "tiny");
}

TEST(History, ASubmittedLineEndsTheWalk) {
    HISTORY h = make({"a", "b"});
    EXPECT_EQ(step(h, "", true), "b");
    HistoryAdd(&h, "b");
    // A fresh walk from an empty field starts at the newest again.
    EXPECT_EQ(step(h, "", true), "b");
}

} // namespace
