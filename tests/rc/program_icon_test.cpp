// The program's icon file, res/quorvex.ico: its layout, and what it shows.
// Also writes icon-large.png (256 x 256) into the working folder to look at.
#include "pm/resources/byte_reader.h"
#include "pm/resources/icon_image.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

namespace {

using pm::resources::ByteReader;
using pm::resources::IconImage;

// Checks the shipped icon file twice: its raw bytes field by field, and then the picture that
// IconImage::decode makes of it. The local header and palette readers do not use the decoder, so
// an error there cannot hide a wrong layout. If the file cannot be opened, iconFile returns no
// bytes, and the size check or the decoding then fails.
std::vector<std::uint8_t> iconFile() {
    std::ifstream in(QV_RES_DIR "/quorvex.ico", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Header {
    std::string type;
    std::uint32_t cbSize, offBits, cbFix, cx, cy;
    std::int16_t xHotspot, yHotspot;
    std::uint16_t planes, bitCount;
    // Stays true only if the last 48 bytes of the header are all zero.
    bool restZero = true;
};

// The reads must stay in this order, since each one starts where the last ended; together they
// cover the 78 bytes from at.
Header header(std::span<const std::uint8_t> file, std::size_t at) {
    ByteReader in(file);
    in.seek(at);
    Header h;
    auto type = in.take(2);
    h.type.assign(type.begin(), type.end());
    h.cbSize = in.u32();
    h.xHotspot = in.i16();
    h.yHotspot = in.i16();
    h.offBits = in.u32();
    h.cbFix = in.u32();
    h.cx = in.u32();
    h.cy = in.u32();
    h.planes = in.u16();
    h.bitCount = in.u16();
    for (auto b : in.take(48))
        h.restZero = h.restZero && b == 0;
    return h;
}

std::vector<std::uint32_t> palette(std::span<const std::uint8_t> file, std::size_t at, int n) {
    std::vector<std::uint32_t> rgb;
    // The fourth byte of an entry goes into the top 8 bits, so one that is not zero makes the
    // comparison with a plain RGB value fail. Bytes are widened first, because shifting a promoted
    // int by 24 could reach its sign bit.
    for (int i = 0; i < n; ++i, at += 4)
        rgb.push_back(std::uint32_t{file[at + 2]} << 16 | std::uint32_t{file[at + 1]} << 8 |
                      file[at] | std::uint32_t{file[at + 3]} << 24);
    return rgb;
}

TEST(ProgramIcon, FileLayout) {
    auto file = iconFile();
    // Fatal, because the palette reads below index the file without a bounds check.
    ASSERT_EQ(file.size(), 996u);

    Header mask = header(file, 0);
    EXPECT_EQ(mask.type, "CI");
    EXPECT_EQ(mask.cbSize, 78u);
    EXPECT_EQ(mask.xHotspot, 16);
    EXPECT_EQ(mask.yHotspot, 16);
    // Two headers of 78, a 2-entry palette of 8 and a 16-entry palette of 64 make 228.
    EXPECT_EQ(mask.offBits, 228u);
    EXPECT_EQ(mask.cbFix, 64u);
    EXPECT_EQ(mask.cx, 32u);
    // Twice the icon's height: the AND and XOR halves lie in one bitmap.
    EXPECT_EQ(mask.cy, 64u);
    EXPECT_EQ(mask.planes, 1);
    EXPECT_EQ(mask.bitCount, 1);
    EXPECT_TRUE(mask.restZero);
    EXPECT_EQ(palette(file, 78, 2), (std::vector<std::uint32_t>{0x000000, 0xFFFFFF}));

    Header colour = header(file, 86);
    EXPECT_EQ(colour.type, "CI");
    EXPECT_EQ(colour.cbSize, 78u);
    EXPECT_EQ(colour.xHotspot, 16);
    EXPECT_EQ(colour.yHotspot, 16);
    // The mask takes 64 rows of 4 bytes, 256 in all, and the colour bits follow directly.
    EXPECT_EQ(colour.offBits, 228u + 256u);
    EXPECT_EQ(colour.cbFix, 64u);
    EXPECT_EQ(colour.cx, 32u);
    EXPECT_EQ(colour.cy, 32u);
    EXPECT_EQ(colour.planes, 1);
    EXPECT_EQ(colour.bitCount, 4);
    EXPECT_TRUE(colour.restZero);
    EXPECT_EQ(palette(file, 164, 16),
              (std::vector<std::uint32_t>{
                  0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                  0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF}));
    // The colour image is 32 rows of 16 bytes, 512 in all, so nothing is left over at the end of
    // the file.
    EXPECT_EQ(228u + 256u + 512u, file.size());
}

void writeLarge(const IconImage& icon, const char* path) {
    constexpr int kScale = 8;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, icon.width * kScale, icon.height * kScale);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo chooses the row length, so rows are found by stride and not by width.
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < icon.height * kScale; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < icon.width * kScale; ++x) {
            // Integer division repeats each icon pixel in an 8 by 8 block: x from 8 to 15 all read
            // column 1.
            std::uint32_t argb = icon.pixel(x / kScale, y / kScale);
            // Cairo wants premultiplied alpha; the icon is all or nothing.
            row[x] = (argb >> 24) == 0 ? 0 : argb;
        }
    }
    // Cairo has to be told that the pixels were changed behind its back before it uses the surface
    // again.
    cairo_surface_mark_dirty(surface);
    EXPECT_EQ(cairo_surface_write_to_png(surface, path), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

TEST(ProgramIcon, ShowsARedKnifeWithGreyBladesToTheUpperRight) {
    auto file = iconFile();
    auto icon = IconImage::decode(file).value();
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    // Written before the checks on the shape, so the picture is there to look at when they fail.
    writeLarge(icon, "icon-large.png");

    for (auto [x, y] : {std::pair{0, 0}, std::pair{31, 31}, std::pair{0, 31}, std::pair{31, 0}})
        EXPECT_EQ(icon.pixel(x, y), 0u) << "corner " << x << "," << y;

    const std::set<std::uint32_t> reds = {0xFFFF0000, 0xFF800000};
    const std::set<std::uint32_t> greys = {0xFFC0C0C0, 0xFF808080};
    // Sums of positions, divided by the counts further down to give the centre of each colour
    // group.
    double redX = 0, redY = 0, greyX = 0, greyY = 0;
    int redCount = 0, greyCount = 0, transparent = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            std::uint32_t p = icon.pixel(x, y);
            // No half-transparent pixels, which writeLarge relies on when it skips premultiplying.
            EXPECT_TRUE((p >> 24) == 0 || (p >> 24) == 0xFF);
            if (p == 0)
                ++transparent;
            if (reds.contains(p)) {
                redX += x, redY += y, ++redCount;
            } else if (greys.contains(p)) {
                greyX += x, greyY += y, ++greyCount;
            }
        }
    }
    // More than 341 of the 1024 pixels, so the knife stands on a clear background.
    EXPECT_GT(transparent, 32 * 32 / 3);
    // Fatal, since the counts are divisors below.
    ASSERT_GT(redCount, 80);
    ASSERT_GT(greyCount, 40);
    // The blades open out above and to the right of the handle (row 0 is the top).
    EXPECT_GT(greyX / greyCount, redX / redCount + 4);
    EXPECT_LT(greyY / greyCount, redY / redCount - 4);
}

} // namespace
