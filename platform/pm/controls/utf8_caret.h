// Caret steps over text that is mostly UTF-8, as base/utf8.h reads it: a
// well-formed sequence is one character, any other byte one of its own.
#pragma once

#include "base/utf8.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace pm::controls {

using base::cutAtChar;
using base::nextCharPos;
using base::prevCharPos;
using base::snapToChar;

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
