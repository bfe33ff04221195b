#include "base/path_search.h"
#include "host/driver.h"
#include "host/sdl/x11_ahead.h"
#include "host/sdl_module.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

// Defined when the driver's code is linked in (tests), missing otherwise.
extern "C" host::Driver* qvSdlCreateDriver(host::sdl::X11Ahead* ahead) __attribute__((weak));

namespace host {

namespace {

// SDL would otherwise fall back to other video back ends (such as the
// console's framebuffer) when no desktop is there.
bool desktopAvailable() {
    return std::getenv("SDL_VIDEODRIVER") || std::getenv("DISPLAY") ||
           std::getenv("WAYLAND_DISPLAY");
}

// In a folder beside the program, in the build tree as installed.
std::string modulePath() {
    const std::string& own = base::ownFolder();
    return own.empty() ? own : base::inFolder(own, "drivers/quorvex-sdl.so");
}

} // namespace

std::unique_ptr<Driver> createSdlDriver() {
    if (!desktopAvailable()) {
        std::fprintf(stderr, "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set\n");
        return nullptr;
    }
    // The X display answers while the module and SDL's libraries load (or
    // after them, when no thread can be started for it).
    auto ahead = std::async(std::launch::async | std::launch::deferred, sdl::readX11Ahead);
    Driver* (*create)(sdl::X11Ahead*) = qvSdlCreateDriver;
    if (!create) {
        std::string path = modulePath();
        void* module = path.empty() ? nullptr : ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            // Said once, at start, before the error output is the window's.
            const char* why = path.empty() ? "the program's folder is unknown" : ::dlerror();
            std::fprintf(stderr, "cannot load the display driver: %s\n", why);
            return nullptr;
        }
        // Never unloaded: its thread and exit handlers stay to the end.
        create =
            reinterpret_cast<Driver* (*)(sdl::X11Ahead*)>(::dlsym(module, "qvSdlCreateDriver"));
        if (!create)
            return nullptr;
    }
    sdl::X11Ahead read = ahead.get();
    return std::unique_ptr<Driver>(create(&read));
}

} // namespace host
