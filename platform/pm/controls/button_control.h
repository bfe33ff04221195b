// The button control (WC_BUTTON): push buttons, which tell their owner with
// WM_COMMAND, and check boxes and radio buttons, which tell it with
// WM_CONTROL. Pushed by the mouse (press and release inside), by Space
// (press on key down, click on release), by BM_CLICK and, in a dialog, by
// Enter or the mnemonic.
#pragma once

namespace pm::dialogs {

void registerButtonClass();

} // namespace pm::dialogs
