#include "host/x11/shared_presenter.h"

#include "base/pixel_memory.h"
#include "host/x11/hints.h"
#include "host/x11/painted_areas.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

namespace host::x11 {

struct SharedPresenter::Shown {
    // Where the server finds the pixels; the image points at it, so it
    // stays in place.
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    // The window has had no picture yet.
    bool everShown = false;
};

namespace {

std::atomic<int> probeErrors{0};

int countProbeError(::Display*, XErrorEvent*) {
    probeErrors++;
    return 0;
}

// Only a server on this machine sees the program's segments; a remote one
// might even have an unrelated segment of the same number.
bool onThisMachine(::Display* d) {
    const char* name = DisplayString(d);
    return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

// The window system's pixels are 0xAARRGGBB words in this machine's order.
// SDL prefers a DirectColor visual (for its gamma ramps, left at identity):
// its pixels are laid out the same way.
bool sameLayout(const Visual* v, int depth) {
    return (v->c_class == TrueColor || v->c_class == DirectColor) && v->red_mask == 0xFF0000 &&
           v->green_mask == 0xFF00 && v->blue_mask == 0xFF && (depth == 24 || depth == 32);
}

bool sameLayout(::Display* d) {
    int screen = DefaultScreen(d);
    return sameLayout(DefaultVisual(d, screen), DefaultDepth(d, screen));
}

// Attaches a small segment as a window's would be: a server in another
// namespace, or refusing the program's segments, answers with an error.
bool serverAttaches(::Display* d) {
    base::PixelMemory probe = base::PixelMemory::shared(4096);
    if (probe.empty())
        return false;
    int screen = DefaultScreen(d);
    XShmSegmentInfo info{};
    info.shmid = probe.sharedId();
    info.shmaddr = reinterpret_cast<char*>(probe.data());
    info.readOnly = True;
    XImage* image = XShmCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap,
                                    info.shmaddr, &info, 1, 1);
    if (!image)
        return false;
    bool fits = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
    image->data = nullptr;
    XDestroyImage(image);
    if (!fits)
        return false;
    // Only the driver thread uses Xlib while this runs: the handler is
    // everyone's for the moment.
    probeErrors = 0;
    XErrorHandler before = XSetErrorHandler(countProbeError);
    Bool sent = XShmAttach(d, &info);
    XSync(d, False);
    bool attached = sent && probeErrors == 0;
    if (attached)
        XShmDetach(d, &info);
    XSync(d, False);
    XSetErrorHandler(before);
    return attached;
}

// Sends an area through the connection rather than the segment: the
// server's first read of a segment maps each of its pages on its side,
// which for a window as large as the screen costs more than sending the
// few parts of a first picture. Bands small enough for the server's usual
// request buffer keep it from growing (and faulting in) a larger one.
void sendInBands(::Display* d, unsigned long window, GC gc, XImage& shared, const gfx::Rect& a) {
    constexpr int kBandBytes = 64 * 1024;
    XImage plain = shared;
    plain.obdata = nullptr;
    if (!XInitImage(&plain))
        return;
    const int rows = std::max(1, kBandBytes / std::max(1, a.width() * 4));
    for (int y = a.yBottom; y < a.yTop; y += rows) {
        const int n = std::min(rows, a.yTop - y);
        XPutImage(d, window, gc, &plain, a.xLeft, y, a.xLeft, y, static_cast<unsigned>(a.width()),
                  static_cast<unsigned>(n));
    }
}

} // namespace

bool SharedTarget::attach(SDL_Window* window, bool& pictureMissed) {
    unsigned long x = window ? madeWindow(window) : 0;
    bool shared = x && presenter_.prepare(x);
    pictureMissed = setWindow(shared ? x : 0);
    return shared;
}

bool SharedTarget::present(const QvPixels& picture, const std::vector<gfx::Rect>& areas) {
    return presenter_.present(*this, picture, areas);
}

void SharedTarget::forget() {
    presenter_.forget(*this);
}

bool SharedTarget::setWindow(unsigned long xWindow) {
    std::lock_guard<std::mutex> g(lock_);
    window_ = xWindow;
    declined_ = xWindow == 0;
    return std::exchange(missed_, false);
}

std::unique_ptr<SharedPresenter> SharedPresenter::open(XConnection connection) {
    ::Display* d = connection.get();
    if (!d)
        return nullptr;
    int major = 0, minor = 0;
    Bool pixmaps = False;
    if (!onThisMachine(d) || !XShmQueryVersion(d, &major, &minor, &pixmaps) || !sameLayout(d) ||
        !serverAttaches(d))
        return nullptr;
    return std::unique_ptr<SharedPresenter>(new SharedPresenter(std::move(connection)));
}

SharedPresenter::SharedPresenter(XConnection connection) : display_(std::move(connection)) {}

std::shared_ptr<sdl::DirectTarget> SharedPresenter::newTarget() {
    return std::make_shared<SharedTarget>(*this);
}

SharedPresenter::~SharedPresenter() {
    for (auto& [window, shown] : shown_)
        release(*shown);
}

void SharedPresenter::release(Shown& shown) {
    if (!shown.image)
        return;
    XShmDetach(display_.get(), &shown.segment);
    shown.image->data = nullptr;
    XDestroyImage(shown.image);
    shown.image = nullptr;
}

bool SharedPresenter::prepare(unsigned long xWindow) {
    std::lock_guard<std::mutex> g(lock_);
    XWindowAttributes a;
    int screen = DefaultScreen(display_.get());
    // SDL picks its own visual, not always the default one: any with the
    // same layout does.
    if (!XGetWindowAttributes(display_.get(), xWindow, &a) ||
        a.depth != DefaultDepth(display_.get(), screen) || !sameLayout(a.visual, a.depth))
        return false;
    XSetWindowBackground(display_.get(), xWindow, WhitePixel(display_.get(), screen));
    XFlush(display_.get());
    return true;
}

bool SharedPresenter::present(SharedTarget& target, const QvPixels& picture,
                              const std::vector<gfx::Rect>& areas) {
    const int id = picture.sharedId;
    if (id < 0)
        return false;
    std::lock_guard<std::mutex> tg(target.lock_);
    if (target.declined_)
        return false;
    if (target.gone_)
        return true;
    if (!target.window_) {
        // The window is still being made: it asks for the picture then.
        target.missed_ = true;
        return true;
    }
    std::lock_guard<std::mutex> g(lock_);
    auto& slot = shown_[target.window_];
    if (!slot)
        slot = std::make_unique<Shown>();
    Shown& shown = *slot;
    auto* pixels = reinterpret_cast<char*>(const_cast<std::uint32_t*>(picture.pixels));
    const int width = picture.width;
    const int height = picture.height;
    if (!shown.image || shown.segment.shmid != id || shown.image->data != pixels ||
        shown.image->width != width || shown.image->height != height) {
        // Requests run in order: the old segment is let go after the last
        // picture taken from it.
        release(shown);
        shown.segment = XShmSegmentInfo{};
        shown.segment.shmid = id;
        shown.segment.shmaddr = pixels;
        shown.segment.readOnly = True;
        int screen = DefaultScreen(display_.get());
        shown.image = XShmCreateImage(display_.get(), DefaultVisual(display_.get(), screen),
                                      DefaultDepth(display_.get(), screen), ZPixmap, pixels,
                                      &shown.segment, width, height);
        if (!shown.image)
            return false;
        XShmAttach(display_.get(), &shown.segment);
    }
    if (!shown.everShown) {
        // Drawn before the window is on the screen, the picture would be lost:
        // the exposure that follows asks for it again.
        XWindowAttributes a;
        if (!XGetWindowAttributes(display_.get(), target.window_, &a) || a.map_state != IsViewable)
            return true;
    }
    GC gc = DefaultGC(display_.get(), DefaultScreen(display_.get()));
    for (const gfx::Rect& a : areas) {
        // In top-left rectangles yBottom holds the upper edge.
        if (a.empty())
            continue;
        if (!shown.everShown) {
            // The server filled it with white when it was shown (see prepare).
            for (const gfx::Rect& painted : paintedAreas(
                     reinterpret_cast<const std::uint32_t*>(pixels), picture.stride / 4, a))
                sendInBands(display_.get(), target.window_, gc, *shown.image, painted);
        } else
            XShmPutImage(display_.get(), target.window_, gc, shown.image, a.xLeft, a.yBottom,
                         a.xLeft, a.yBottom, static_cast<unsigned>(a.width()),
                         static_cast<unsigned>(a.height()), False);
    }
    shown.everShown = true;
    // The server has read the pixels before the window system paints again.
    XSync(display_.get(), False);
    return true;
}

void SharedPresenter::forget(SharedTarget& target) {
    std::lock_guard<std::mutex> tg(target.lock_);
    target.gone_ = true;
    if (!target.window_)
        return;
    std::lock_guard<std::mutex> g(lock_);
    if (auto it = shown_.find(target.window_); it != shown_.end()) {
        release(*it->second);
        shown_.erase(it);
    }
    XSync(display_.get(), False);
}

} // namespace host::x11
