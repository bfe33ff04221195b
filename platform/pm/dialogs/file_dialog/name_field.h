// A minimal one-line text field for the file dialog's name, used when the
// window system has no entry field class: typing, Backspace, Delete, the
// cursor keys, Home, End and paste; its text is selected as a whole when it
// is set or gets the focus, so typing replaces it. Keys it does not use
// (Enter, Tab, Esc, Alt with a letter) go to its owner.
#pragma once

namespace pm::dialogs {

inline constexpr const char* kNameFieldClass = "#dialogfield";

void registerNameFieldClass();

} // namespace pm::dialogs
