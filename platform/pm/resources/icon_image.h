// Icons and pointers (RT_POINTER data) in the 2.x bitmap file format, decoded
// to ARGB for drawing and for the host's window icon.
//
// A colour icon ("CI", also "CP") is two BITMAPFILEHEADER2 records, each a
// 14-byte file header (u16 type, u32 cbSize, i16 x/y hotspot, u32 offBits)
// with a BITMAPINFOHEADER2 (cbFix 16..64) and its palette (4-byte entries:
// blue, green, red, reserved). The first describes the 1-bpp mask, as wide
// as the icon and twice as high; the second the colour image. Bitmap rows run
// bottom-up, padded to 4 bytes, leftmost pixel in the high bits. The mask's
// first half (its lower rows) is the AND mask, its second half the XOR mask.
// A monochrome icon ("IC", "PT") has only the mask.
//
// Per pixel: AND 0 shows the colour image (black or white by XOR for a
// monochrome icon); AND 1 with XOR 0 is transparent; AND 1 with XOR 1 would
// invert the screen, which ARGB cannot say, and is transparent too.
#pragma once

#include "pm/resources/resource_blob.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pm::resources {

struct IconImage {
    int width = 0;
    int height = 0;
    int xHotspot = 0; // from the lower-left corner, as the file gives it
    int yHotspot = 0;
    std::vector<std::uint32_t> argb; // 0xAARRGGBB, not premultiplied, row 0 at the top

    std::uint32_t pixel(int x, int yFromTop) const { return argb[yFromTop * width + x]; }

    static std::optional<IconImage> decode(std::span<const std::uint8_t> data);
};

std::optional<IconImage> loadIcon(std::uint16_t id,
                                  const ResourceBlob& blob = ResourceBlob::linked());

} // namespace pm::resources
