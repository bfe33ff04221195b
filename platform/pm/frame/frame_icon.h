// The frame's icon, kept as 32x32 ARGB for the display to show.
#pragma once

#include "pm/resources/icon_image.h"
#include "pmwin.h"

#include <cstdint>
#include <vector>

namespace pm::frame {

constexpr int kIconSize = 32;

// The icon's pixels at 32x32 (nearest neighbour when it has another size).
std::vector<std::uint32_t> iconPixels32(const resources::IconImage& icon);

// Makes argb (32x32) the frame's icon, also on a host window already shown.
void setFrameIcon(HWND frame, std::vector<std::uint32_t> argb);

} // namespace pm::frame
