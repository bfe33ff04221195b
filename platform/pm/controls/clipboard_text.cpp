#include "controls/clipboard_text.h"

#include "base/utf8.h"
#include "controls/utf8_caret.h"
#include "core/window_system.h"

namespace pm::controls {

std::string clipboardTextOf(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            if (c != 0)
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        CharAt ch = charAt(bytes, i);
        if (ch.length > 1)
            out.append(bytes.substr(i, ch.length));
        else
            base::appendUtf8(out, ch.cp);
        i += ch.length;
    }
    return out;
}

std::string singleLineText(std::string_view text) {
    std::string in = clipboardTextOf(text);
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        // Going byte by byte cannot split a character, as bytes from 0x80 up pass unchanged;
        // "a\r\nb\tc" becomes "a b c".
        auto c = static_cast<unsigned char>(in[i]);
        if (c == '\r' && i + 1 < in.size() && in[i + 1] == '\n')
            continue; // the LF that follows stands for the pair
        if (c == '\r' || c == '\n' || c == '\t')
            out += ' ';
        else if (c >= 0x20 && c != 0x7F)
            out += static_cast<char>(c);
    }
    return out;
}

void copyToClipboard(std::string_view bytes) {
    clipboardSetText(clipboardTextOf(bytes));
}

std::optional<std::string> textFromClipboard() {
    return clipboardText();
}

void offerAsPrimary(std::string_view bytes) {
    primarySetText(clipboardTextOf(bytes));
}

std::optional<std::string> textFromPrimary() {
    return primaryText();
}

} // namespace pm::controls
