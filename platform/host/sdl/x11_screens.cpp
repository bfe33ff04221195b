// The screens of an X display before SDL has opened it (see screens.h).
#include "host/sdl/screens.h"
#include "host/sdl/x_errors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace host::sdl {

namespace {

// SDL's choice as sdl_video.cpp leaves it: X11 unless a Wayland desktop is
// there or another driver is named.
bool sdlWillChooseX11() {
    const char* named = std::getenv("SDL_VIDEODRIVER");
    if (named)
        return std::strcmp(named, "x11") == 0;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !(wayland && *wayland);
}

// Outputs in use as their CRTCs show them (rotation included), and which of
// them is the primary one; -1 when none is.
int readOutputs(::Display* display, Window root, std::vector<SDL_Rect>& outputs) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
        !XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 3))
        return -1;
    std::unique_ptr<XRRScreenResources, void (*)(XRRScreenResources*)> resources(
        XRRGetScreenResourcesCurrent(display, root), XRRFreeScreenResources);
    if (!resources)
        return -1;
    RROutput primaryOutput = XRRGetOutputPrimary(display, root);
    int primary = -1;
    for (int i = 0; i < resources->noutput; ++i) {
        std::unique_ptr<XRROutputInfo, void (*)(XRROutputInfo*)> output(
            XRRGetOutputInfo(display, resources.get(), resources->outputs[i]), XRRFreeOutputInfo);
        if (!output || output->connection == RR_Disconnected || output->crtc == None)
            continue;
        std::unique_ptr<XRRCrtcInfo, void (*)(XRRCrtcInfo*)> crtc(
            XRRGetCrtcInfo(display, resources.get(), output->crtc), XRRFreeCrtcInfo);
        if (!crtc)
            continue;
        if (resources->outputs[i] == primaryOutput)
            primary = static_cast<int>(outputs.size());
        outputs.push_back(SDL_Rect{crtc->x, crtc->y, static_cast<int>(crtc->width),
                                   static_cast<int>(crtc->height)});
    }
    return primary;
}

} // namespace

void XConnectionCloser::operator()(_XDisplay* display) const {
    XCloseDisplay(display);
}

std::optional<Screens> readX11ScreensAhead(XConnection* keep) {
    if (!sdlWillChooseX11())
        return std::nullopt;
    // An output that goes away while it is read is an error, not an end.
    keepXErrorsNonFatal();
    XConnection display(XOpenDisplay(nullptr));
    if (!display)
        return std::nullopt;
    int screen = DefaultScreen(display.get());
    Window root = RootWindow(display.get(), screen);
    std::vector<SDL_Rect> outputs;
    int primary = readOutputs(display.get(), root, outputs);
    SDL_Rect whole{0, 0, DisplayWidth(display.get(), screen), DisplayHeight(display.get(), screen)};
    const char* resources = XResourceManagerString(display.get());
    DesktopScale scale(resources ? scaleFromResources(resources).value_or(1.0) : 1.0);
    Screens screens = x11Screens(outputs, primary, whole, scale);
    if (keep)
        *keep = std::move(display);
    return screens;
}

} // namespace host::sdl
