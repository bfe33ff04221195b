// Text between the controls and the clipboard, which holds UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pm::controls {

// Bytes of a control as clipboard text: well-formed UTF-8 stays, any other
// byte is read as code page 850, NUL bytes are left out (the clipboard's
// text ends at a NUL); line breaks and tabs are kept as they are.
std::string clipboardTextOf(std::string_view bytes);

// Clipboard text made fit for a one-line field. Each line break (CR LF, LF
// or a lone CR) and each tab becomes one blank, so a pasted block of lines
// arrives whole as one line instead of being cut at its first break; other
// control characters are left out.
std::string singleLineText(std::string_view text);

void copyToClipboard(std::string_view bytes);
// The clipboard's text, if it has any.
std::optional<std::string> textFromClipboard();
// The desktop's primary selection: what the user selected, and its text.
void offerAsPrimary(std::string_view bytes);
std::optional<std::string> textFromPrimary();

} // namespace pm::controls
