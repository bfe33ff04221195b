// The message box icons, drawn by the window system itself: error (a red
// circle with a white cross), question (a blue circle with "?"), warning (a
// yellow triangle with "!") and information (a blue circle with "i").
#pragma once

#include "gfx/gfx.h"

namespace pm::dialogs {

// The numbers are those an SS_SYSICON static names in its text ("#1").
enum class SystemIcon { Error = 1, Question = 2, Warning = 3, Information = 4 };

// Draws the icon centred in r, as large as fits up to 32 × 32.
void drawSystemIcon(gfx::Painter& p, const gfx::Rect& r, SystemIcon icon);

} // namespace pm::dialogs
