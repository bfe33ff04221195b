// The window system's start, step by step, in the order it runs. The
// program's own order is fixed (its frame is made and shown before the
// interpreter is started); these steps only make parts of it cheaper. Each
// figure is the step's saving measured on and off, side by side in one run
// (bench/compare.sh --start-up: rounds taking each build in turn, best of 15
// starts in each; bench/README.md, "One start-up story"), with real windows
// on the benchmarks' 4K screen unless it says headless. A step whose saving
// the benchmark no longer shows goes.
//
// 1. The desktop driver is loaded on a thread of its own (host/
//    module_driver.cpp) while this thread readies the fonts (step 2): the
//    module and SDL's libraries load meanwhile. Without real windows they
//    are never loaded. The interpreter read ~/.tclshrc at 58.3 ms, against
//    82.1 ms with the driver loaded first.
// 2. The fonts: the facts of the window system's fonts (gfx/kept_font_facts.h)
//    come from the last run while the font configuration is unchanged, so
//    the first window is laid out without waiting for fontconfig; they are
//    measured again at the lowest priority afterwards. With step 4: headless,
//    the window answers at 48.7 ms against 98.5 ms without either; with real
//    windows the prompt is on the screen at 57.1 against 80.2 ms.
// 3. Inside the driver, before SDL starts, the X11 layer reads the screens
//    and the desktop's scale over a connection of its own and sees whether
//    the X server can show windows straight from shared memory (host/x11/
//    x11_layer.cpp): this thread lays out and paints the first window while
//    SDL starts, the largest part of the driver's own start. ~/.tclshrc read
//    at 31.8 ms, against 42.4 ms when the screens wait for SDL.
// 4. When a top-level window is first shown, its pixels are made on a thread
//    of their own (below): the first paint does not wait for a window of
//    fresh memory to be faulted in (see step 2 for the figure of both).
// 5. Then the program starts the interpreter: the console launcher, a
//    "#!/usr/bin/env tclsh" script, is started as env would start it
//    (dos/env_script.cpp), one exec sooner. Headless, the window answers at
//    87.4 ms against 97.6 ms through env; with real windows it showed no
//    saving in the same run (~/.tclshrc read at 76.1 against 69.8 ms).
#include "core/start_up.h"

#include <future>
#include <system_error>
#include <thread>
#include <utility>

namespace pm {

std::unique_ptr<host::Driver> connectDisplayAndFonts() {
    auto connecting = std::async(std::launch::async, host::createDriver); // 1, 3
    gfx::prepareDefaultFonts();                                           // 2
    return connecting.get();
}

namespace {

// Below this the thread would cost about what it saves.
constexpr long kWorthAThread = 1L << 20;

} // namespace

void makePixelsAhead(std::shared_ptr<gfx::Surface> surface, std::shared_ptr<std::mutex> lock) {
    if (!surface || !lock ||
        static_cast<long>(surface->pixelWidth()) * surface->pixelHeight() * 4 < kWorthAThread)
        return;
    // Nothing happens when no thread can be had: the first paint makes the
    // pixels then, as always.
    try {
        std::thread([surface = std::move(surface), lock = std::move(lock)] {
            std::lock_guard<std::mutex> g(*lock);
            surface->pixels();
        }).detach();
    } catch (const std::system_error&) {
    }
}

} // namespace pm
