// Decoding icons in the 2.x bitmap format, on small icons made here.
#include "pm/resources/byte_writer.h"
#include "pm/resources/icon_image.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using pm::resources::ByteWriter;
using pm::resources::IconImage;

using PixelFn = std::function<unsigned(int x, int yFromTop)>;

// Builds small icon files in memory from an IconSpec and checks what IconImage::decode makes of
// them. Three functions supply the pixels of the AND mask, the XOR mask and the colour image, with
// y counted from the top, and makeIcon lays them out as headers, palettes and bottom-up rows. The
// tests compare decoded pixels with the same functions, or damage a good file at one place and
// expect a refusal.
struct IconSpec {
    std::string type = "CI";
    int size = 8;
    int bitCount = 4;
    PixelFn andBit = [](int, int) { return 0u; };
    PixelFn xorBit = [](int, int) { return 0u; };
    PixelFn colour = [](int, int) { return 0u; };
    std::vector<std::uint32_t> palette; // 0x00RRGGBB
};

// Writes 78 bytes: 14 for the type, size, hotspot and offset, then a 64-byte part that starts with
// its own length. The height is a separate argument because the mask holds two images and so is
// twice as high as the icon.
void header(ByteWriter& out, const IconSpec& s, int cy, int bitCount, std::uint32_t offBits) {
    out.bytes(s.type);
    out.u32(78);
    out.u16(3); // hotspot
    out.u16(5);
    out.u32(offBits);
    out.u32(64);
    out.u32(static_cast<std::uint32_t>(s.size));
    out.u32(static_cast<std::uint32_t>(cy));
    out.u16(1);
    out.u16(static_cast<std::uint16_t>(bitCount));
    // Fills up the 64-byte part: 16 bytes are written before this, 48 remain.
    for (int i = 0; i < 48; ++i)
        out.u8(0);
}

void palette(ByteWriter& out, const std::vector<std::uint32_t>& rgb) {
    for (auto c : rgb) {
        // Stored blue, green, red and a zero byte, so 0x112233 becomes 33 22 11 00.
        out.u8(static_cast<std::uint8_t>(c));
        out.u8(static_cast<std::uint8_t>(c >> 8));
        out.u8(static_cast<std::uint8_t>(c >> 16));
        out.u8(0);
    }
}

// Rows bottom-up, padded to 4 bytes, leftmost pixel in the high bits.
void bits(ByteWriter& out, int size, int bitCount, const PixelFn& pixel) {
    // Rounds up to whole 32-bit words: 40 pixels at 1 bit give (40 + 31) / 32 * 4 = 8 bytes, not
    // 5.
    int rowBytes = (size * bitCount + 31) / 32 * 4;
    for (int yTop = size - 1; yTop >= 0; --yTop) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes));
        for (int x = 0; x < size; ++x) {
            unsigned v = pixel(x, yTop);
            if (bitCount == 24) {
                row[3 * x] = static_cast<std::uint8_t>(v);
                row[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
                row[3 * x + 2] = static_cast<std::uint8_t>(v >> 16);
            } else {
                int bit = x * bitCount;
                // Places the value from the high end of the byte. At 4 bits, pixel 0 is shifted by
                // 4 and pixel 1 by 0. The row starts as zeros and v must fit in bitCount bits, or
                // it would spill into a neighbour.
                row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - bitCount - bit % 8));
            }
        }
        out.bytes(row);
    }
}

// Offsets are worked out before anything is written, because the headers that hold them come
// first. They must match the order of writes below: all headers and palettes, then mask bits, then
// colour bits.
std::vector<std::uint8_t> makeIcon(const IconSpec& s) {
    bool colour = s.type == "CI" || s.type == "CP";
    std::size_t maskRow = (s.size + 31) / 32 * 4;
    // For a 16-colour icon this is 2 * 78 + 8 + 64 = 228 bytes; a monochrome one has a single
    // header and needs 86.
    std::size_t headers = colour ? 2 * 78 + 8 + 4 * s.palette.size() : 78 + 8;
    std::size_t maskOffset = headers;
    std::size_t colourOffset = maskOffset + 2 * maskRow * s.size;
    ByteWriter out;
    header(out, s, 2 * s.size, 1, static_cast<std::uint32_t>(maskOffset));
    palette(out, {0x000000, 0xFFFFFF});
    if (colour) {
        header(out, s, s.size, s.bitCount, static_cast<std::uint32_t>(colourOffset));
        palette(out, s.palette);
    }
    bits(out, s.size, 1, s.andBit); // AND half first: the mask's lower rows
    bits(out, s.size, 1, s.xorBit);
    if (colour)
        bits(out, s.size, s.bitCount, s.colour);
    return out.take();
}

TEST(IconDecoder, AndAndXorMasksGiveColourOrTransparency) {
    // Column pairs: (AND, XOR) = (0,0), (0,1), (1,0), (1,1).
    IconSpec s;
    s.andBit = [](int x, int) { return x / 2 % 4 >= 2 ? 1u : 0u; };
    s.xorBit = [](int x, int) { return x / 2 % 2 == 1 ? 1u : 0u; };
    // The index changes along both x and y, so swapped or shifted pixels show up.
    s.colour = [](int x, int y) { return static_cast<unsigned>((x + y) % 3); };
    s.palette = {0x112233, 0x445566, 0x778899, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto icon = IconImage::decode(makeIcon(s)).value();
    ASSERT_EQ(icon.width, 8);
    ASSERT_EQ(icon.height, 8);
    EXPECT_EQ(icon.xHotspot, 3);
    EXPECT_EQ(icon.yHotspot, 5);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Only the AND bit decides: column 2 has XOR set and still shows its palette colour,
            // while columns 4 to 7 are fully zero, colour included.
            std::uint32_t expected =
                x / 2 % 4 >= 2 ? 0u
                               : 0xFF000000u | s.palette[static_cast<std::size_t>((x + y) % 3)];
            EXPECT_EQ(icon.pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(IconDecoder, RowsRunTopDownInTheImage) {
    // Only the top row is opaque; in the file it is the last row of each half.
    for (int bitCount : {1, 4, 8, 24}) {
        SCOPED_TRACE(bitCount);
        IconSpec s;
        s.size = 40; // rows wider than one 32-bit word
        s.bitCount = bitCount;
        s.andBit = [](int, int y) { return y == 0 ? 0u : 1u; };
        s.colour = [bitCount](int x, int) {
            return bitCount == 24 ? 0x00A0B0C0u : static_cast<unsigned>(x % 2);
        };
        // The palette has one entry for each possible index, 2 at 1 bit and 256 at 8 bits. At 24
        // bits the pixels hold the colour themselves and there is no palette.
        if (bitCount != 24)
            s.palette.assign(std::size_t{1} << bitCount, 0x00FF0000);
        if (bitCount != 24)
            s.palette[1] = 0x0000FF00;
        auto icon = IconImage::decode(makeIcon(s)).value();
        for (int x = 0; x < 40; ++x) {
            // Even columns use entry 0, red, and odd columns entry 1, green. The alpha byte is
            // added by the decoder.
            std::uint32_t top = bitCount == 24 ? 0xFFA0B0C0u : x % 2 ? 0xFF00FF00u : 0xFFFF0000u;
            EXPECT_EQ(icon.pixel(x, 0), top) << x;
            EXPECT_EQ(icon.pixel(x, 39), 0u) << x;
        }
    }
}

TEST(IconDecoder, MonochromeIconTakesBlackAndWhiteFromXor) {
    IconSpec s;
    s.type = "IC";
    s.andBit = [](int x, int) { return x >= 4 ? 1u : 0u; };
    s.xorBit = [](int x, int) { return x % 2 ? 1u : 0u; };
    auto icon = IconImage::decode(makeIcon(s)).value();
    // Where AND is 0, XOR 0 gives black and XOR 1 white. Columns 5 and 7 have XOR set too but stay
    // transparent because AND is 1. Row 2 stands for them all, as neither mask depends on y.
    const std::uint32_t row[] = {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0, 0, 0, 0};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(icon.pixel(x, 2), row[x]) << x;
}

TEST(IconDecoder, DamagedIconsAreRefused) {
    IconSpec s;
    s.palette.assign(16, 0);
    auto good = makeIcon(s);
    // Without this check a decoder that refused everything would pass all the cases below.
    ASSERT_TRUE(IconImage::decode(good));

    // Each kind of damage is applied to a fresh copy, so the cases do not add up.
    auto damaged = [&](std::function<void(std::vector<std::uint8_t>&)> damage) {
        auto bytes = good;
        damage(bytes);
        return IconImage::decode(bytes).has_value();
    };
    EXPECT_FALSE(damaged([](auto& b) { b.pop_back(); }));               // colour bits cut
    EXPECT_FALSE(damaged([](auto& b) { b.resize(40); }));               // header cut
    EXPECT_FALSE(damaged([](auto& b) { b[0] = 'B', b[1] = 'M'; }));     // a bitmap, not an icon
    // Offsets follow from the layout: the second header starts at 78 + 8 = 86, and the 64-byte
    // part starts 14 bytes into a header. The mask's data offset is in bytes 10 to 13.
    EXPECT_FALSE(damaged([](auto& b) { b[86 + 1] = 'P'; }));            // headers disagree
    EXPECT_FALSE(damaged([](auto& b) { b[14 + 14] = 3; }));             // 3 bits per pixel
    EXPECT_FALSE(damaged([](auto& b) { b[86 + 14 + 4] = 9; }));         // colour image 9 wide
    EXPECT_FALSE(damaged([](auto& b) { b[14 + 16] = 1; }));             // compressed
    EXPECT_FALSE(damaged([](auto& b) { b[10] = 0xF0, b[13] = 0x7F; })); // mask bits far away
    EXPECT_FALSE(damaged([](auto& b) { b.clear(); }));
}

} // namespace
