// Word boundaries for Ctrl+Left/Right and double-click selection. A word is
// a run of letters, digits and underscores (any non-ASCII letter counts), a
// run of other visible characters is a word of punctuation, and blanks
// separate words.
#pragma once

#include <cstddef>
#include <string_view>

namespace pm::controls {

struct Span {
    std::size_t from;
    std::size_t to;
};

// The start of the next word after pos (or the end of s).
std::size_t nextWordStart(std::string_view s, std::size_t pos);
// The start of the word before pos (or 0).
std::size_t prevWordStart(std::string_view s, std::size_t pos);
// The word, punctuation run or run of blanks at pos; at the very end, the
// one that ends there.
Span wordAt(std::string_view s, std::size_t pos);

} // namespace pm::controls
