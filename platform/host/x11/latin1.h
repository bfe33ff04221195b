// X's STRING type is ISO Latin-1; the window system's text is UTF-8. Older
// programs ask for and offer only STRING.
#pragma once

#include <string>
#include <string_view>

namespace host::x11 {

std::string utf8FromLatin1(std::string_view latin1);

// Characters Latin-1 lacks, and bytes that are not UTF-8, become '?'.
std::string latin1FromUtf8(std::string_view utf8);

} // namespace host::x11
