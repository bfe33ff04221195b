// Drawing: surfaces, painters, fonts and text, colours, PNG files.
//
// Painters work in window coordinates as the window system uses them: pixels,
// origin at the lower-left corner of the window, y upwards, rectangles with
// exclusive right and top edges. Only this layer flips to the top-left origin
// of the underlying image.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

// 0x00RRGGBB, as the window system's presentation parameters give colours.
using Rgb = std::uint32_t;

struct Rect {
    int xLeft = 0;
    int yBottom = 0;
    int xRight = 0;
    int yTop = 0;

    int width() const { return xRight - xLeft; }
    int height() const { return yTop - yBottom; }
    bool empty() const { return xRight <= xLeft || yTop <= yBottom; }
    Rect intersect(const Rect& o) const;
    Rect unite(const Rect& o) const; // bounding box; an empty side is ignored
    Rect offset(int dx, int dy) const { return {xLeft + dx, yBottom + dy, xRight + dx, yTop + dy}; }
    bool contains(int x, int y) const {
        return x >= xLeft && x < xRight && y >= yBottom && y < yTop;
    }
    bool operator==(const Rect&) const = default;
};

// An ARGB32 image with premultiplied alpha (as Cairo keeps it). Row 0 is the
// top row.
// Sizes and drawing are in the window system's units; the pixels behind
// them are `scale` times as many each way, so that text and lines drawn on
// a high-density screen are sharp rather than enlarged.
class Surface {
public:
    // Shared: the pixels lie in memory a display server can read straight
    // from (where the system gives it), so that showing them needs no copy.
    enum class Memory { Private, Shared };
    Surface(int width, int height, double scale = 1.0, Memory memory = Memory::Private);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const; // in units
    int height() const;
    double scale() const;
    int pixelWidth() const; // in pixels
    int pixelHeight() const;
    // An area in units as the pixels that show it, within the surface.
    Rect pixelArea(const Rect& areaFromTop) const;
    // Changes the size; the old content is kept anchored at the top-left
    // corner, new areas are white.
    void resize(int width, int height);

    const std::uint32_t* pixels() const; // after flushing pending drawing
    int stride() const;                  // bytes per row
    // The shared memory segment holding the pixels (see Memory), from the
    // start of it; -1 for private memory (also where the system gave no
    // shared memory).
    int sharedMemoryId() const;
    std::uint32_t pixel(int x, int yFromTop) const; // 0xAARRGGBB, x and y in pixels

    // Copies a rectangle of another surface of the same scale (top-left
    // coordinates, in units).
    void blit(const Surface& from, int srcX, int srcYTop, int w, int h, int dstX, int dstYTop);

    bool writePng(const std::string& path) const;

    void* cairoSurface() const; // cairo_surface_t*, for this layer's own use

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A font chosen by a window-system font name such as "14.Times New Roman
// Bold" or "9.WarpSans": point size, a dot, face name with style words
// (Bold, Italic). Faces that are not installed map to a metric-compatible
// installed one (Times New Roman -> Liberation Serif, Helv/Helvetica ->
// Liberation Sans or DejaVu Sans, Courier -> Liberation Mono or DejaVu Sans
// Mono, System VIO/System Monospaced -> DejaVu Sans Mono). Sizes are points at
// 96 dots per inch.
class Font {
public:
    static Font fromName(std::string_view pmFontNameSize);
    static Font defaultUi(); // the dialog and menu font
    static Font monospace(); // the multi-line edit control's default font

    Font(const Font&);
    Font& operator=(const Font&);
    ~Font();

    const std::string& name() const; // the name it was made from
    int ascent() const;              // pixels above the baseline
    int descent() const;             // pixels below the baseline
    int height() const;              // line height: ascent + descent (+ leading)
    int averageCharWidth() const;
    int maxCharWidth() const;
    bool isMonospace() const;
    int underlineOffset() const;    // pixels from the baseline down to an underline's top row
    int underlineThickness() const; // pixels
    int points() const;             // the size asked for
    const std::string& familyName() const; // the installed family actually used
    bool isBold() const;                   // of the face actually used
    bool isItalic() const;

    void* pangoDescription() const; // PangoFontDescription*, for this layer's own use

private:
    friend void prepareDefaultFonts();
    Font();
    struct Impl;
    std::shared_ptr<const Impl> impl_;
};

// Measures the default fonts and draws with them once on the calling thread,
// so that its first window does not wait for fontconfig and the font files.
// Facts kept from an earlier run serve instead when they are there.
void prepareDefaultFonts();

// One line of UTF-8 text laid out in a font, for measuring and hit-testing
// as well as drawing. Indexes are byte offsets into the UTF-8 text; the text
// must be valid UTF-8 (callers decode raw bytes first; a malformed byte is
// shown as '?'). A TextLine is used on the thread that made it.
// A stretch of a text line drawn bold or underlined: byte indexes into the
// line's text.
struct TextEmphasis {
    int from = 0;
    int to = 0;
    bool bold = false;
    bool underline = false;
};

class TextLine {
public:
    TextLine(std::string_view utf8, const Font& font, std::vector<TextEmphasis> emphasis = {});
    ~TextLine();
    TextLine(TextLine&&) noexcept;
    TextLine& operator=(TextLine&&) noexcept;

    int width() const;
    // Pixel offset of the caret before the character at byteIndex
    // (byteIndex == size gives the width).
    int xOfIndex(int byteIndex) const;
    // The byte index of the caret position nearest to x.
    int indexAtX(int x) const;
    // byteIndex clamped to the text and moved back to the start of the
    // character it falls in.
    int snapToCharacter(int byteIndex) const;
    const std::string& text() const;

private:
    friend class Painter;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Draws into a surface on behalf of one window. The window's lower-left
// corner lies at (originX, originY) in the surface's own y-up coordinates
// (that is, measured from the surface's bottom-left corner); everything is
// clipped to clip (in window coordinates).
class Painter {
public:
    Painter(Surface& surface, int originX, int originY, const Rect& clip);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    const Rect& clip() const;
    // Device pixels per unit of the surface drawn on: pictures made at this
    // many pixels per unit are drawn one to one, sharp.
    double scale() const;
    void pushClip(const Rect& r); // intersects with the current clip
    void popClip();

    void fillRect(const Rect& r, Rgb color);
    void frameRect(const Rect& r, Rgb color, int thickness = 1); // inside r
    // Both end points are drawn; a thicker horizontal or vertical line grows
    // upwards or to the right.
    void line(int x0, int y0, int x1, int y1, Rgb color, int thickness = 1);
    // A raised or sunken 3-D border inside r.
    void bevel(const Rect& r, bool raised, int thickness = 1);

    // Text with its baseline at y, starting at x.
    void drawText(std::string_view utf8, int x, int yBaseline, const Font& font, Rgb color);
    void drawTextLine(const TextLine& line, int x, int yBaseline, Rgb color);
    // The part of line between byte indexes [from, to) drawn in fg over bg
    // (a selection highlight); the rest is not touched. Indexes inside a
    // character count as its start.
    void drawTextLineRange(const TextLine& line, int x, int yBaseline, int from, int to, Rgb fg,
                           Rgb bg, int lineTop, int lineBottom);

    // Text in a rectangle with DT_* flags: DT_LEFT/DT_CENTER/DT_RIGHT,
    // DT_TOP/DT_VCENTER/DT_BOTTOM, DT_MNEMONIC (a "~" before a letter
    // underlines it and is not drawn; "~~" draws one "~"), DT_WORDBREAK (wraps
    // at word boundaries; line feeds always break), DT_QUERYEXTENT (measures
    // only). Text is clipped to r. Returns the height used, 0 for no text.
    int drawTextInRect(std::string_view utf8, const Rect& r, unsigned flags, const Font& font,
                       Rgb color);

    // An ARGB32 (non-premultiplied 0xAARRGGBB, row 0 at the top) image drawn
    // scaled into r.
    void drawImage(const std::uint32_t* argb, int width, int height, const Rect& r);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Width of text in font, in pixels.
int textWidth(std::string_view utf8, const Font& font);

struct Size {
    int cx = 0;
    int cy = 0;
    bool operator==(const Size&) const = default;
};

// The widest line and total height drawTextInRect would use for utf8 in a
// rectangle width pixels wide (width matters with DT_WORDBREAK only).
Size textExtent(std::string_view utf8, int width, unsigned flags, const Font& font);

// Converts bytes for display: valid UTF-8 passes, every other byte is taken
// as code page 850, NUL bytes are dropped, and the other C0 controls except
// TAB, and DEL, become their Unicode control pictures (U+2401..U+241F,
// U+2421) so that they stay visible. If map is given, it receives for
// each output byte the offset of the input byte it came from (plus one final
// entry for the end), so that positions can be translated back and forth.
std::string bytesToUtf8(std::string_view bytes, std::vector<int>* map = nullptr);

// Code page 850 <-> Unicode, for resources and for bytes that are not UTF-8.
char32_t cp850ToUnicode(unsigned char c);
std::string cp850ToUtf8(std::string_view cp850);

// Standard colours of the look.
namespace colors {
constexpr Rgb black = 0x000000;
constexpr Rgb white = 0xFFFFFF;
constexpr Rgb windowBackground = 0xFFFFFF;
constexpr Rgb windowText = 0x000000;
constexpr Rgb dialogBackground = 0xCCCCCC;
constexpr Rgb buttonFace = 0xCCCCCC;
constexpr Rgb buttonLight = 0xFFFFFF;
constexpr Rgb buttonShadow = 0x808080;
constexpr Rgb highlightBackground = 0x000080;
constexpr Rgb highlightText = 0xFFFFFF;
constexpr Rgb matchBackground = 0xFFE066; // where text found is marked
constexpr Rgb disabledText = 0x808080;
constexpr Rgb menuBackground = 0xCCCCCC;
constexpr Rgb border = 0x000000;
} // namespace colors

} // namespace gfx
