// Finding text in the pane's store against a simple model: the same search
// on a plain string whose letters the test folds by hand. Chunks of a few
// bytes put matches across chunk boundaries all the time.
#include "controls/text_search.h"
#include "controls/text_store.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace pm::controls;

namespace {

// A piece of text, its small-letter form and its capital form.
struct Letter {
    std::string small, capital;
};

// clang-format off
const Letter kLetters[] = {
    {"a", "A"}, {"z", "Z"}, {"q", "Q"}, {" ", " "}, {"\n", "\n"}, {"\r\n", "\r\n"}, {"@", "@"},
    {"[", "["}, {"`", "`"},                                  // beside 'A' to 'Z' in ASCII
    {"\xC3\xA9", "\xC3\x89"},                                // é É
    {"\xC3\xBF", "\xC5\xB8"},                                // ÿ Ÿ
    {"\xCF\x83", "\xCE\xA3"},                                // σ Σ
    {"\xD0\xB4", "\xD0\x94"},                                // д Д
    {"\xEF\xBD\x81", "\xEF\xBC\xA1"},                        // fullwidth a A
    {"\xF0\x90\x90\xA8", "\xF0\x90\x90\x80"},                // Deseret, four bytes each
    {"\xE4\xB8\xAD", "\xE4\xB8\xAD"},                        // a character without case
    {"i\xCC\x87", "\xC4\xB0"},                               // İ has a longer small form: no match
};
// clang-format on

struct Text {
    std::string bytes;  // as written
    std::string folded; // each letter small
};

// A capital whose small form is longer is not folded: it only matches itself.
void add(Text& t, const Letter& l, bool capital) {
    const std::string& written = capital ? l.capital : l.small;
    t.bytes += written;
    t.folded += l.capital.size() == l.small.size() ? l.small : written;
}

Text randomText(std::mt19937& rng, std::size_t letters) {
    Text t;
    for (std::size_t i = 0; i < letters; ++i)
        add(t, kLetters[rng() % std::size(kLetters)], rng() % 2);
    return t;
}

std::vector<std::size_t> matchesIn(const std::string& s, const std::string& pattern) {
    std::vector<std::size_t> out;
    for (std::size_t at = s.find(pattern); at != std::string::npos; at = s.find(pattern, at + 1))
        out.push_back(at);
    return out;
}

// Of these letters a text holds, the positions search must give.
std::optional<std::size_t> firstIn(const std::vector<std::size_t>& all, std::size_t from,
                                   std::size_t to, std::size_t m) {
    for (std::size_t at : all)
        if (at >= from && at + m <= to)
            return at;
    return std::nullopt;
}

std::optional<std::size_t> lastIn(const std::vector<std::size_t>& all, std::size_t from,
                                  std::size_t before) {
    std::optional<std::size_t> found;
    for (std::size_t at : all)
        if (at >= from && at < before)
            found = at;
    return found;
}

TEST(TextSearch, FindsWhatAPlainStringSearchFindsWithAndWithoutCase) {
    std::mt19937 rng(0xF1D);
    for (std::size_t chunk : {std::size_t{3}, std::size_t{5}, std::size_t{64}}) {
        for (int round = 0; round < 300; ++round) {
            SCOPED_TRACE("chunks of " + std::to_string(chunk) + ", round " + std::to_string(round));
            Text text = randomText(rng, 10 + rng() % 60);
            TextStore store(chunk);
            // In pieces, as output arrives.
            for (std::size_t at = 0; at < text.bytes.size();) {
                std::size_t n = std::min(text.bytes.size() - at, std::size_t{1} + rng() % 9);
                store.insert(at, text.bytes.substr(at, n));
                at += n;
            }
            // The pattern: letters of the text, each in either case.
            Text pattern = randomText(rng, 0);
            std::size_t start = rng() % 8, count = 1 + rng() % 3;
            std::mt19937 again(static_cast<unsigned>(round));
            for (std::size_t i = 0; i < count; ++i)
                add(pattern, kLetters[(start + i * 5) % std::size(kLetters)], again() % 2);
            // Sometimes a stretch of the text itself, as the user types what is seen.
            if (rng() % 2) {
                std::size_t from = rng() % text.bytes.size();
                std::size_t n = 1 + rng() % 6;
                pattern.bytes = text.bytes.substr(from, n);
                pattern.folded = text.folded.substr(from, n);
            }
            const std::size_t size = text.bytes.size(), m = pattern.bytes.size();
            for (bool matchCase : {true, false}) {
                TextSearch search(pattern.bytes, matchCase);
                auto all = matchCase ? matchesIn(text.bytes, pattern.bytes)
                                     : matchesIn(text.folded, pattern.folded);
                // A stretch cut from inside a character matches as bytes only.
                if (!matchCase && pattern.folded != pattern.bytes &&
                    TextSearch(pattern.folded, false).pattern() != search.pattern())
                    continue;
                std::size_t from = rng() % (size + 1), to = rng() % (size + 1);
                if (from > to)
                    std::swap(from, to);
                ASSERT_EQ(search.first(store, from, to), firstIn(all, from, to, m))
                    << "forward from " << from << " to " << to << ", case " << matchCase;
                ASSERT_EQ(search.last(store, from, to), lastIn(all, from, to))
                    << "backward from " << to << " down to " << from << ", case " << matchCase;
                ASSERT_EQ(search.first(store, 0, size), firstIn(all, 0, size, m));
                ASSERT_EQ(search.all(text.bytes), all);
            }
        }
    }
}

// A match across the edge of the windows the store is read in, far into a
// long text, found both ways.
TEST(TextSearch, FindsAMatchAcrossTheEdgeOfWhatItReadsAtATime) {
    TextStore store;
    std::string text(std::size_t{3} << 20, 'x');
    for (std::size_t edge : {std::size_t{256} << 10, std::size_t{1} << 20, std::size_t{3} << 20}) {
        text.replace(edge - 3, 6,
                     "\xC3\x89"
                     "CHO"); // É splits across the edge too
    }
    store.insert(0, text);
    TextSearch search("\xC3\xA9"
                      "cho",
                      false);
    std::size_t pos = 0;
    std::vector<std::size_t> found;
    while (auto at = search.first(store, pos, store.size())) {
        found.push_back(*at);
        pos = *at + 1;
    }
    std::vector<std::size_t> expected{(std::size_t{256} << 10) - 3, (std::size_t{1} << 20) - 3,
                                      (std::size_t{3} << 20) - 3};
    EXPECT_EQ(found, expected);
    std::vector<std::size_t> back;
    std::size_t before = store.size();
    while (std::optional<std::size_t> at = search.last(store, 0, before)) {
        back.push_back(*at);
        before = *at;
    }
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, expected);
    EXPECT_FALSE(TextSearch("\xC3\x89"
                            "cho",
                            true)
                     .first(store, 0, store.size()));
}

} // namespace
