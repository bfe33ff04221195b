/*
 * Decodes icon file bytes into ARGB pixels. readBitmap parses one header with its palette and
 * checks that the pixel rows lie inside the file; IconImage::decode calls it for the mask and, for
 * a colour icon, again from where the first call left the reader. A Bitmap only views the caller's
 * bytes and must not outlive them, whereas the finished IconImage owns its pixels.
 */
#include "pm/resources/icon_image.h"

#include "pm/resources/byte_reader.h"

#include "pmwin.h"

#include <string_view>

namespace pm::resources {
namespace {

constexpr std::uint32_t kMaxSide = 256;

struct Bitmap {
    std::string_view type;
    int xHotspot = 0;
    int yHotspot = 0;
    std::uint32_t offBits = 0;
    std::uint32_t cx = 0;
    std::uint32_t cy = 0;
    std::uint16_t bitCount = 0;
    std::vector<std::uint32_t> palette; // 0x00RRGGBB
    std::span<const std::uint8_t> bits;

    // Rows are rounded up to whole 32-bit words: 33 pixels at 1 bit give (33 + 31) / 32 * 4 = 8
    // bytes.
    std::size_t rowBytes() const { return (std::size_t{cx} * bitCount + 31) / 32 * 4; }

    // Pixel value at column x of stored row r (rows counted bottom-up).
    std::uint32_t at(std::uint32_t x, std::uint32_t r) const {
        // Nothing is checked here: x must be below cx and r below cy, the area readBitmap has
        // checked against the file.
        const std::uint8_t* row = bits.data() + r * rowBytes();
        switch (bitCount) {
        case 1:
            return (row[x / 8] >> (7 - x % 8)) & 1;
        case 4:
            return (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F;
        case 8:
            return row[x];
        default: // 24: blue, green, red
            return std::uint32_t{row[3 * x]} | std::uint32_t{row[3 * x + 1]} << 8 |
                   std::uint32_t{row[3 * x + 2]} << 16;
        }
    }

    std::uint32_t rgb(std::uint32_t x, std::uint32_t r) const {
        auto v = at(x, r);
        if (bitCount == 24)
            return v;
        // A palette may be shorter than the bit depth allows; an index past its end gives black.
        return v < palette.size() ? palette[v] : 0;
    }
};

// Reads the header at the reader's position and leaves it after the palette.
std::optional<Bitmap> readBitmap(ByteReader& in, std::span<const std::uint8_t> file) {
    Bitmap b;
    auto type = in.take(2);
    if (!in.ok())
        return std::nullopt;
    b.type = std::string_view(reinterpret_cast<const char*>(type.data()), 2);
    in.u32(); // cbSize: a header size by some writers, a file size by others
    b.xHotspot = in.i16();
    b.yHotspot = in.i16();
    b.offBits = in.u32();

    std::size_t infoStart = in.position();
    std::uint32_t cbFix = in.u32();
    b.cx = in.u32();
    b.cy = in.u32();
    in.u16(); // planes
    b.bitCount = in.u16();
    // Fields beyond cbFix are absent from the file, so a 16-byte header counts as uncompressed.
    std::uint32_t compression = cbFix >= 20 ? in.u32() : 0;
    in.seek(infoStart + 32);
    std::uint32_t colorsUsed = cbFix >= 36 ? in.u32() : 0;
    // The palette starts where the header says it ends, however many of its fields were read
    // above.
    in.seek(infoStart + cbFix);
    if (!in.ok() || cbFix < 16 || cbFix > 64 || compression != 0)
        return std::nullopt;
    if (b.bitCount != 1 && b.bitCount != 4 && b.bitCount != 8 && b.bitCount != 24)
        return std::nullopt;
    // The height limit is doubled because a mask stacks two halves: a 256-pixel icon has 512 mask
    // rows.
    if (b.cx == 0 || b.cy == 0 || b.cx > kMaxSide || b.cy > 2 * kMaxSide)
        return std::nullopt;

    std::uint32_t entries = b.bitCount == 24 ? 0 : (1u << b.bitCount);
    // The stated count can shorten the palette but not lengthen it: at 4 bits, 10 leaves 10
    // entries and 300 leaves 16.
    if (colorsUsed != 0 && colorsUsed < entries)
        entries = colorsUsed;
    for (std::uint32_t i = 0; i < entries; ++i) {
        std::uint32_t blue = in.u8(), green = in.u8(), red = in.u8();
        in.u8();
        b.palette.push_back(red << 16 | green << 8 | blue);
    }
    std::size_t need = b.rowBytes() * b.cy;
    // offBits counts from the start of the file, not from this header. It is compared first so
    // that the subtraction cannot wrap.
    if (!in.ok() || b.offBits > file.size() || need > file.size() - b.offBits)
        return std::nullopt;
    b.bits = file.subspan(b.offBits, need);
    return b;
}

} // namespace

std::optional<IconImage> IconImage::decode(std::span<const std::uint8_t> data) {
    ByteReader in(data);
    auto mask = readBitmap(in, data);
    if (!mask || mask->bitCount != 1 || mask->cy % 2 != 0)
        return std::nullopt;
    bool colour = mask->type == "CI" || mask->type == "CP";
    if (!colour && mask->type != "IC" && mask->type != "PT")
        return std::nullopt;

    std::uint32_t w = mask->cx, h = mask->cy / 2;
    std::optional<Bitmap> image;
    if (colour) {
        image = readBitmap(in, data);
        if (!image || image->type != mask->type || image->cx != w || image->cy != h)
            return std::nullopt;
    }

    IconImage icon;
    icon.width = static_cast<int>(w);
    icon.height = static_cast<int>(h);
    icon.xHotspot = mask->xHotspot;
    icon.yHotspot = mask->yHotspot;
    icon.argb.resize(std::size_t{w} * h);
    for (std::uint32_t top = 0; top < h; ++top) {
        // Output rows run top-down and stored rows bottom-up: with h = 32, top 0 reads colour and
        // AND row 31, and XOR row 63.
        std::uint32_t r = h - 1 - top;
        for (std::uint32_t x = 0; x < w; ++x) {
            bool andBit = mask->at(x, r) != 0;
            bool xorBit = mask->at(x, h + r) != 0;
            std::uint32_t argb = 0;
            if (!andBit)
                argb = 0xFF000000u | (image ? image->rgb(x, r) : (xorBit ? 0xFFFFFFu : 0u));
            icon.argb[std::size_t{top} * w + x] = argb;
        }
    }
    return icon;
}

std::optional<IconImage> loadIcon(std::uint16_t id, const ResourceBlob& blob) {
    auto data = blob.find(RT_POINTER, id);
    return data ? IconImage::decode(*data) : std::nullopt;
}

} // namespace pm::resources
