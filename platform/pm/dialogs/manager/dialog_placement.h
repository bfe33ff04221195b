// Where a dialog appears. Users expect a dialog over the window it belongs
// to, so one with an owner is centred over the owner's top-level window.
// Without an owner a template's position counts from the parent's lower-left
// corner, and a dialog with no position is centred over its parent (or the
// screen). Whatever the rule gives is moved fully onto the screen.
#pragma once

#include "pmwin.h"

#include <optional>

namespace pm::dialogs {

POINTL placeDialog(HWND parent, HWND owner, int cx, int cy,
                   std::optional<POINTL> fromParent = std::nullopt);

} // namespace pm::dialogs
