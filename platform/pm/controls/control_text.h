// Texts of controls as they are drawn and matched against mnemonics.
#pragma once

#include "pmwin.h"

#include <string>
#include <string_view>

namespace pm::dialogs {

// A control's window text.
std::string windowText(HWND hwnd);

// Text for display: UTF-8 as it is, anything else taken as code page 850
// (the code page of the program's resources and strings).
std::string displayText(std::string_view bytes);

// The first character of utf8 (0 when it is empty).
char32_t firstCodePoint(std::string_view utf8);

// Whether the "~"-marked letter of text is ch, ignoring case.
bool mnemonicMatches(std::string_view utf8, ULONG ch);

} // namespace pm::dialogs
