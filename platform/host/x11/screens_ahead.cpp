/*
 * Reads the monitors and the desktop scale straight from the X server, if SDL is going to use X11
 * at all. readScreensAhead opens a connection, collects the active RandR outputs and the resource
 * string, and passes both on to functions that need no display: one orders the rectangles, the
 * other parses the scale. Whatever cannot be read falls back to the whole root window and a scale
 * of 1.
 */
#include "host/x11/screens_ahead.h"

#include "host/x11/errors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace host::x11 {

namespace {

// SDL's choice as sdl/sdl_video.cpp leaves it: X11 unless a Wayland desktop is
// there or another driver is named.
bool sdlWillChooseX11() {
    // A named driver decides alone and must be exactly "x11"; a list such as "x11,wayland" counts
    // as another driver.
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
    // The current-resources and primary-output requests below came with RandR 1.3. Returning with
    // outputs empty makes x11Screens use the root window.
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
        // The index counts the outputs kept, not the server's list: if the first output is off and
        // the second is primary, primary is 0. It must be taken before the push.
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

sdl::Screens x11Screens(const std::vector<SDL_Rect>& outputs, int primary, SDL_Rect root,
                        sdl::DesktopScale scale) {
    std::vector<SDL_Rect> inUse;
    auto usable = [](const SDL_Rect& r) { return r.w > 0 && r.h > 0; };
    // The range check also covers -1. A primary with an empty rectangle is left out here and
    // below, so the next usable output comes first.
    if (primary >= 0 && primary < static_cast<int>(outputs.size()) && usable(outputs[primary]))
        inUse.push_back(outputs[primary]);
    for (int i = 0; i < static_cast<int>(outputs.size()); ++i)
        if (i != primary && usable(outputs[i]))
            inUse.push_back(outputs[i]);
    if (inUse.empty())
        inUse.push_back(root);
    return sdl::Screens{inUse.front(), sdl::extentOf(inUse), scale};
}

std::optional<double> scaleFromResources(std::string_view resources) {
    constexpr std::string_view kName = "Xft.dpi:";
    std::size_t at = 0;
    while ((at = resources.find(kName, at)) != std::string_view::npos) {
        // Only a whole line's name counts.
        if (at == 0 || resources[at - 1] == '\n') {
            // strtod needs a terminated string, which a view into the resources is not; it skips
            // the tab before the number itself.
            std::string value(resources.substr(at + kName.size(), 32));
            char* end = nullptr;
            double dpi = std::strtod(value.c_str(), &end);
            if (end != value.c_str() && std::isfinite(dpi) && dpi > 0)
                return std::clamp(dpi / 96.0, 1.0, 4.0);
            return std::nullopt;
        }
        // The name was found inside a longer one, as in "*Xft.dpi:"; the search goes on behind it.
        at += kName.size();
    }
    return std::nullopt;
}

std::optional<sdl::Screens> readScreensAhead(XConnection* keep) {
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
    // The string belongs to the connection: it is not freed here, and it is parsed before the
    // connection can close.
    const char* resources = XResourceManagerString(display.get());
    sdl::DesktopScale scale(resources ? scaleFromResources(resources).value_or(1.0) : 1.0);
    sdl::Screens screens = x11Screens(outputs, primary, whole, scale);
    // Without keep, the connection closes on return.
    if (keep)
        *keep = std::move(display);
    return screens;
}

} // namespace host::x11
