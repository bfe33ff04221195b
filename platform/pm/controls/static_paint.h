// Drawing of the static control's kinds.
#pragma once

#include "gfx/gfx.h"
#include "pmwin.h"

namespace pm::dialogs {

void paintStatic(HWND hwnd, gfx::Painter& p, const gfx::Rect& r);

} // namespace pm::dialogs
