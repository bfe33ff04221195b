// The pieces of the standard frame procedure.
#pragma once

#include "pmwin.h"

namespace pm::frame {

// WM_CREATE with a FRAMECDATA: loads the menu, accelerator table and icon
// the creation flags ask for. False when a resource is missing.
bool createFrameControls(HWND frame, const FRAMECDATA* data);
// WM_DESTROY: frees what createFrameControls loaded.
void releaseFrameControls(HWND frame);

// WM_ACTIVATE: on activation the focus goes back to where it was, else to
// the client or the first child one can type into; on deactivation (for
// other, the window activated instead) menu mode ends.
void activationChanged(HWND frame, bool active, HWND other);
// The window that should get the focus when the frame is activated.
HWND focusOnActivation(HWND frame);

void paintFrame(HWND frame);
// Width of the border the frame draws itself (0 when the desktop draws it).
int ownBorderWidth(HWND frame);

} // namespace pm::frame
