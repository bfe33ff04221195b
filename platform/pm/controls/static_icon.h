// The icon an SS_ICON static shows: its text "#n" names icon resource n.
#pragma once

#include "pm/resources/icon_image.h"
#include "pmwin.h"

#include <optional>
#include <string>

namespace pm::dialogs {

// The number in a "#n" text.
std::optional<unsigned> resourceNumber(const std::string& text);

std::optional<resources::IconImage> staticIcon(HWND hwnd);

// An icon is shown at its own size: a smaller control grows to it around
// its centre, as templates often give icons a nominal size only.
void fitIconControl(HWND hwnd);

} // namespace pm::dialogs
