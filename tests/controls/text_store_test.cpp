// The pane's text storage against a plain string, with chunks small enough
// that line breaks fall across chunk boundaries all the time.
#include "controls/text_store.h"
#include "line_model.h"

#include <gtest/gtest.h>

#include <random>

using namespace pm::controls;

namespace {

// Checks each answer the store gives against the model string. An ASSERT here returns only from
// this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
void expectSame(const TextStore& store, const std::string& model) {
    ASSERT_EQ(store.size(), model.size());
    ASSERT_EQ(store.copy(0, store.size()), model);
    auto starts = ctltest::lineStarts(model);
    ASSERT_EQ(store.lineCount(), starts.size());
    for (std::size_t line = 0; line < starts.size(); ++line) {
        ASSERT_EQ(store.lineStart(line), starts[line]) << "line " << line;
        std::size_t end = line + 1 < starts.size() ? starts[line + 1] : model.size();
        if (line + 1 < starts.size()) {
            --end; // the break's last byte
            if (model[end] == '\n' && end > starts[line] && model[end - 1] == '\r')
                --end;
        }
        ASSERT_EQ(store.lineEnd(line), end) << "line " << line;
    }
    for (std::size_t pos = 0; pos <= model.size(); ++pos) {
        auto line = std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin() - 1;
        ASSERT_EQ(store.lineOf(pos), static_cast<std::size_t>(line)) << "pos " << pos;
    }
}

TEST(TextStore, RandomEditsAgreeWithAPlainString) {
    // A fixed seed repeats the same edits each run, so a failing step number can be reproduced.
    std::mt19937 rng(20240611);
    const std::string pieces[] = {
        "a", "\r", "\n", "\r\n", "xyz", "\xC3\xA9", std::string(1, '\0'), "long line of text "};
    for (std::size_t chunk : {std::size_t{4}, std::size_t{7}, std::size_t{64}}) {
        SCOPED_TRACE(chunk);
        TextStore store(chunk);
        std::string model;
        for (int step = 0; step < 1500; ++step) {
            int op = static_cast<int>(rng() % 10);
            std::size_t a = model.empty() ? 0 : rng() % (model.size() + 1);
            if (op < 6) {
                std::string s;
                for (int n = static_cast<int>(rng() % 4); n >= 0; --n)
                    s += pieces[rng() % std::size(pieces)];
                std::size_t at = op < 3 ? model.size() : a; // half of them appends
                store.insert(at, s);
                model.insert(at, s);
            } else if (op < 9) {
                std::size_t b = std::min(model.size(), a + rng() % 12);
                store.erase(a, b);
                model.erase(a, b - a);
            } else {
                // Drops at most a quarter of the text; the + 1 avoids a modulo by zero on an empty
                // model. 20 bytes give 0 to 5.
                std::size_t n = rng() % (model.size() / 4 + 1);
                store.dropFront(n);
                model.erase(0, n);
            }
            ASSERT_NO_FATAL_FAILURE(expectSame(store, model)) << "step " << step;
        }
    }
}

TEST(TextStore, CrAtTheEndIsABreakUntilAnLfJoinsIt) {
    TextStore store(4);
    store.insert(0, "abc\r");
    EXPECT_EQ(store.lineCount(), 2u);
    store.insert(4, "\nd");
    EXPECT_EQ(store.lineCount(), 2u);
    EXPECT_EQ(store.lineStart(1), 5u);
    EXPECT_EQ(store.lineEnd(0), 3u);
}

TEST(TextStore, MemoryStaysWithinHalfAgainTheText) {
    // Empty lines are the hardest case for line bookkeeping: one whole byte per line would already
    // double the text.
    struct Case {
        const char* name;
        std::string line;
    } cases[] = {{"typical output", "proc result {a b} { return [expr {$a + $b}] } ;# 42\n"},
                 {"empty lines only", "\n"},
                 {"one endless line", "x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextStore store;
        std::string block;
        while (block.size() < 999)
            block += c.line;
        // Trimming to 999 bytes lets inserts end in mid-line.
        block.resize(999);
        while (store.size() < (std::size_t{8} << 20))
            store.insert(store.size(), block);
        EXPECT_LE(store.memoryUsed(), store.size() * 3 / 2);
    }
}

} // namespace
