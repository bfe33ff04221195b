/*
 * Keeps a white ARGB32 cairo image whose size is given in units and whose pixels number scale
 * times as many each way. Size queries are plain arithmetic, while whatever needs pixels goes
 * through Impl::storage(), which makes them on first use. Cairo drawing works in units through the
 * device scale; blit() converts units to device pixels and copies memory directly, so it flushes
 * cairo before and marks its changes after.
 */
#include "base/pixel_memory.h"
#include "gfx/gfx.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <memory>

namespace gfx {

namespace {

// Whole pixels that cover a length in units; a hair of tolerance keeps a
// product such as 3 x 1.1 from rounding up a pixel too far.
int pixelsFor(int units, double scale) {
    // 100 units at 1.1 come to 110.00000000000001, which a plain ceil would make 111; 10 units at
    // 1.25 give 12.5 and so 13.
    return std::max(0, static_cast<int>(std::ceil(units * scale - 1e-6)));
}

// Cairo tells user data apart by the key's address, so storing and looking up must use this same
// object.
const cairo_user_data_key_t kPixelsKey{};

void freePixels(void* memory) {
    delete static_cast<base::PixelMemory*>(memory);
}

cairo_surface_t* newWhiteSurface(int width, int height, double scale, Surface::Memory kind) {
    int w = pixelsFor(width, scale);
    int h = pixelsFor(height, scale);
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
    const auto bytes = static_cast<std::size_t>(stride) * h;
    std::unique_ptr<base::PixelMemory> memory;
    if (kind == Surface::Memory::Shared)
        memory = std::make_unique<base::PixelMemory>(base::PixelMemory::shared(bytes));
    // If the shared block comes back empty, the ordinary constructor supplies the pixels instead.
    if (!memory || memory->empty())
        memory = std::make_unique<base::PixelMemory>(bytes);
    // Opaque white is every bit set.
    if (!memory->empty())
        std::memset(memory->data(), 0xFF, memory->size());
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(memory->data(), CAIRO_FORMAT_ARGB32, w, h, stride);
    // Cairo draws into this memory without copying it. Once the surface owns it through
    // freePixels, the unique_ptr must let go, or it would be freed twice.
    if (cairo_surface_set_user_data(s, &kPixelsKey, memory.get(), freePixels) ==
        CAIRO_STATUS_SUCCESS)
        memory.release();
    cairo_surface_set_device_scale(s, scale, scale);
    return s;
}

} // namespace

// The pixels are made when first drawn or read: a window is sized before it
// is painted, often more than once, and only the last size needs memory.
struct Surface::Impl {
    int width, height;
    double scale;
    Memory memory;
    cairo_surface_t* surface = nullptr;

    // Use this rather than the surface field, which stays null until the first call.
    cairo_surface_t* storage() {
        if (!surface)
            surface = newWhiteSurface(width, height, scale, memory);
        return surface;
    }
};

Surface::Surface(int width, int height, double scale, Memory memory)
    : impl_(std::make_unique<Impl>(Impl{std::max(0, width), std::max(0, height), scale, memory})) {}

Surface::~Surface() {
    if (impl_->surface)
        cairo_surface_destroy(impl_->surface);
}

int Surface::width() const {
    return impl_->width;
}
int Surface::height() const {
    return impl_->height;
}
double Surface::scale() const {
    return impl_->scale;
}
int Surface::pixelWidth() const {
    return pixelsFor(impl_->width, impl_->scale);
}
int Surface::pixelHeight() const {
    return pixelsFor(impl_->height, impl_->scale);
}

Rect Surface::pixelArea(const Rect& a) const {
    double s = impl_->scale;
    Rect r{static_cast<int>(std::floor(a.xLeft * s + 1e-6)),
           static_cast<int>(std::floor(a.yBottom * s + 1e-6)),
           static_cast<int>(std::ceil(a.xRight * s - 1e-6)),
           static_cast<int>(std::ceil(a.yTop * s - 1e-6))};
    return r.intersect({0, 0, pixelWidth(), pixelHeight()});
}
int Surface::stride() const {
    return cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, pixelWidth());
}
// Asking a shared surface for its id makes its pixels if there are none yet.
int Surface::sharedMemoryId() const {
    if (impl_->memory != Memory::Shared)
        return -1;
    auto* memory =
        static_cast<base::PixelMemory*>(cairo_surface_get_user_data(impl_->storage(), &kPixelsKey));
    return memory ? memory->sharedId() : -1;
}

void* Surface::cairoSurface() const {
    return impl_->storage();
}

void Surface::resize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == this->width() && height == this->height())
        return;
    if (!impl_->surface) {
        impl_->width = width;
        impl_->height = height;
        return;
    }
    cairo_surface_t* next = newWhiteSurface(width, height, impl_->scale, impl_->memory);
    cairo_t* cr = cairo_create(next);
    cairo_set_source_surface(cr, impl_->surface, 0, 0);
    // SOURCE replaces the white with the old pixels, alpha included; the default operator would
    // blend translucent ones into it.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // In units, as both surfaces have the same device scale. The size fields must still hold the
    // old size here; what lies beyond it stays white.
    cairo_rectangle(cr, 0, 0, std::min(width, this->width()), std::min(height, this->height()));
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(impl_->surface);
    impl_->surface = next;
    impl_->width = width;
    impl_->height = height;
}

const std::uint32_t* Surface::pixels() const {
    cairo_surface_t* s = impl_->storage();
    // Drawing that cairo still holds back must reach the memory before it is read directly.
    cairo_surface_flush(s);
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
}

std::uint32_t Surface::pixel(int x, int yFromTop) const {
    if (x < 0 || yFromTop < 0 || x >= pixelWidth() || yFromTop >= pixelHeight())
        return 0;
    const auto* row = reinterpret_cast<const std::uint8_t*>(pixels()) +
                      static_cast<std::ptrdiff_t>(yFromTop) * stride();
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

void Surface::blit(const Surface& from, int srcX, int srcYTop, int w, int h, int dstX,
                   int dstYTop) {
    // This surface's scale converts the source coordinates too. Halves round away from zero: at
    // 1.5, 1 unit becomes 2 pixels.
    auto px = [s = impl_->scale](int& units) { units = static_cast<int>(std::lround(units * s)); };
    for (int* v : {&srcX, &srcYTop, &w, &h, &dstX, &dstYTop})
        px(*v);
    // Clip the copy to both surfaces, moving source and destination together.
    auto clipAxis = [](int& src, int& dst, int& len, int srcSize, int dstSize) {
        // With src -3, dst 5, len 10 and sizes 20 and 12, shift is 3: src 0, dst 8, len 7, then
        // cut to the 4 pixels left in the destination. A len of zero or less means no overlap.
        int shift = std::max({0, -src, -dst});
        src += shift;
        dst += shift;
        len -= shift;
        len = std::min({len, srcSize - src, dstSize - dst});
    };
    clipAxis(srcX, dstX, w, from.pixelWidth(), pixelWidth());
    clipAxis(srcYTop, dstYTop, h, from.pixelHeight(), pixelHeight());
    if (w <= 0 || h <= 0)
        return;

    const auto* src = reinterpret_cast<const unsigned char*>(from.pixels());
    cairo_surface_t* target = impl_->storage();
    cairo_surface_flush(target);
    auto* dst = cairo_image_surface_get_data(target);
    const int srcStride = from.stride(), dstStride = stride();
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    // Rows go in the order that leaves an overlapping source intact, so a
    // surface can scroll its own content.
    bool upwards = dstYTop > srcYTop;
    // Moving 3 rows down by one copies rows 2, 1, 0, so none is overwritten before it is read;
    // memmove covers overlap within a row.
    for (int i = 0; i < h; ++i) {
        int row = upwards ? h - 1 - i : i;
        std::memmove(dst + static_cast<std::ptrdiff_t>(dstYTop + row) * dstStride + dstX * 4,
                     src + static_cast<std::ptrdiff_t>(srcYTop + row) * srcStride + srcX * 4,
                     rowBytes);
    }
    cairo_surface_mark_dirty_rectangle(target, dstX, dstYTop, w, h);
}

// A surface not yet drawn on gets its pixels here and is written as white.
bool Surface::writePng(const std::string& path) const {
    return cairo_surface_write_to_png(impl_->storage(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace gfx
