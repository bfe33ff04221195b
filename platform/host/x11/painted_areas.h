// The parts of a picture that differ from a plain white background. A window
// the server has just filled with white needs only these sent for its first
// picture, which is mostly empty space: for a window as large as the screen
// that is a tenth of the pixels or less.
#pragma once

#include "gfx/gfx.h"

#include <cstdint>
#include <vector>

namespace host::x11 {

// pixels: 0xAARRGGBB words, rowPixels to a row; area and the answer in
// pixels, top-left rectangles (yBottom is the upper edge). The answer
// covers every pixel of area that is not opaque white (and some white ones),
// in rectangles that do not overlap.
std::vector<gfx::Rect> paintedAreas(const std::uint32_t* pixels, int rowPixels,
                                    const gfx::Rect& area);

} // namespace host::x11
