// Registration of the dialog manager's classes: the dialog window, WC_STATIC,
// WC_BUTTON and the file dialog's private list control.
#pragma once

namespace pm::dialogs {

void registerClasses();

} // namespace pm::dialogs
