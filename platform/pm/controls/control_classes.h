// The control window classes: WC_ENTRYFIELD, WC_MLE, WC_STATIC, WC_BUTTON,
// WC_LISTBOX and the file dialog's private list.
#pragma once

namespace pm::controls {

void registerControlClasses();

} // namespace pm::controls
