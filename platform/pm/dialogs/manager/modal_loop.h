// Modality: while a dialog runs, its owner's top-level window is disabled
// and the calling thread runs a message loop of its own.
#pragma once

#include "pmwin.h"

#include <functional>

namespace pm::dialogs {

// Disables the owner's top-level window for its lifetime (nothing for an
// owner of HWND_DESKTOP), then enables it again and gives the focus back to
// where it was before the dialog took it. Nested dialogs over the same owner
// count, so only the last one to end enables it.
class ModalScope {
public:
    // focusBefore: where the focus was before the dialog took it.
    ModalScope(HWND dlg, HWND focusBefore);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    HWND dlg_;
    HWND ownerTop_ = NULLHANDLE;
    HWND previousFocus_;
    bool disabled_ = false;
};

// Gets and dispatches messages until done() holds. A key goes to the window
// that has the focus when it is read, not when it was typed: keys typed
// ahead (before the dialog took the focus, or before a Tab moved it) are
// meant for where the focus is by the time they are handled.
// False when WM_QUIT ended the loop; the WM_QUIT is posted again for the
// outer loop.
bool runDialogLoop(HWND dlg, const std::function<bool()>& done);

} // namespace pm::dialogs
