/*
 * Converts text between Latin-1 and UTF-8 one character at a time. A Latin-1 byte equals its code
 * point, so only the way from UTF-8 can lose characters.
 */
#include "host/x11/latin1.h"

#include "base/utf8.h"

namespace host::x11 {

std::string utf8FromLatin1(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (char c : latin1)
        base::appendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::string latin1FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += utf8[i++];
            continue;
        }
        // Overlong forms and surrogates pass: only the shape is checked.
        std::size_t length = base::utf8CharLength(b);
        bool valid = length > 1 && i + length <= utf8.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = base::isUtf8Continuation(static_cast<unsigned char>(utf8[i + k]));
        // Only one byte is skipped, so a character right after a broken lead byte is still read:
        // C3 41 gives "?A".
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        char32_t code = base::utf8CodePoint(utf8.substr(i), length);
        // U+00E9 goes out as the single byte E9; U+20AC becomes '?'.
        out += code <= 0xFF ? static_cast<char>(code) : '?';
        i += length;
    }
    return out;
}

} // namespace host::x11
