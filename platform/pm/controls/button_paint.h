// Drawing of push buttons, check boxes and radio buttons.
#pragma once

#include "controls/button_state.h"
#include "gfx/gfx.h"

namespace pm::dialogs {

void paintButton(HWND hwnd, const ButtonState& state, gfx::Painter& p, const gfx::Rect& r);

} // namespace pm::dialogs
