// The static control (WC_STATIC): text, icons, rectangles, frames and group
// boxes that show something and take no input. A static text with
// DT_MNEMONIC answers its mnemonic for the control that follows it.
#pragma once

namespace pm::dialogs {

void registerStaticClass();

} // namespace pm::dialogs
