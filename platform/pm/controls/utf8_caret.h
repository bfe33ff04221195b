// Caret steps over text that is mostly UTF-8. A well-formed sequence is one
// character; any other byte is a character of its own (it is shown through
// code page 850), so every byte offset is reachable and none is skipped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pm::controls {

// The caret position after the character at pos (s.size() at the end).
std::size_t nextCharPos(std::string_view s, std::size_t pos);
// The caret position before the character that ends at pos (0 at the start).
std::size_t prevCharPos(std::string_view s, std::size_t pos);
// pos, moved back to the start of the well-formed sequence it falls inside.
std::size_t snapToChar(std::string_view s, std::size_t pos);
// The longest prefix of s of at most max bytes that ends on a character
// boundary.
std::size_t cutAtChar(std::string_view s, std::size_t max);

// The code point of the character at pos and its length in bytes; a byte
// that is not well-formed UTF-8 is read as code page 850.
struct CharAt {
    char32_t cp;
    std::size_t length;
};
CharAt charAt(std::string_view s, std::size_t pos);

// cp as UTF-8.
std::string utf8Of(char32_t cp);

} // namespace pm::controls
