/*
 * Decodes the character at a byte offset and encodes a code point back to UTF-8.
 */
#include "controls/utf8_caret.h"

#include "gfx/gfx.h"

namespace pm::controls {

CharAt charAt(std::string_view s, std::size_t pos) {
    if (pos >= s.size())
        return {0, 0};
    auto c = static_cast<unsigned char>(s[pos]);
    if (c < 0x80)
        return {c, 1};
    std::size_t len = base::validUtf8Length(s.substr(pos));
    // Length 1 lets a caller stepping by length get past the malformed byte.
    if (len == 0)
        return {gfx::cp850ToUnicode(c), 1};
    return {base::utf8CodePoint(s.substr(pos), len), len};
}

std::string utf8Of(char32_t cp) {
    std::string out;
    base::appendUtf8(out, cp);
    return out;
}

} // namespace pm::controls
