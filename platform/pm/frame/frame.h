// Frame windows (WC_FRAME): a top-level window with its frame controls (the
// menu bar, FID_MENU, across the top and the client, FID_CLIENT, below it),
// accelerators and icon. Under a desktop the title bar, system menu,
// min/max buttons and sizing border belong to the window manager, so the
// frame draws none of them.
#pragma once

#include "pmwin.h"

namespace pm::frame {

void registerFrameClass();

// The standard frame procedure, which WinSubclassWindow hands back.
MRESULT EXPENTRY frameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Places the menu bar and the client inside the frame.
void layoutFrameControls(HWND frame);

} // namespace pm::frame
