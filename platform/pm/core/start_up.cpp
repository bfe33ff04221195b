// The window system's start, step by step, in the order it runs. The
// program's own order is fixed (its frame is made and shown before the
// interpreter is started); these steps only make parts of it cheaper. Each
// figure is the step's saving measured on and off, side by side in one run
// (bench/compare.sh --start-up: rounds taking each build in turn, best of 15
// starts in each, medians of 3 rounds; bench/README.md, "One start-up
// story"), with real windows on the benchmarks' 4K screen unless it says
// headless. A step whose saving the benchmark no longer shows goes: making a
// window's first pixels on a thread of their own went (its prompt was drawn
// at 44.7 ms with it, 41.3 ms without), and so did starting the console
// launcher's "#!/usr/bin/env tclsh" as env would (headless, the window
// answered at 27.7 ms with it, 23.7 ms without).
//
// 1. The desktop driver is loaded on a thread of its own (host/
//    module_driver.cpp) while this thread readies the fonts (step 2): the
//    module and SDL's libraries load meanwhile, and without real windows
//    they are never loaded. The prompt is on the screen at 45.2 ms, against
//    51.8 ms with the driver loaded first.
// 2. The fonts: the facts of the window system's fonts (gfx/kept_font_facts.h)
//    come from the last run while the font configuration is unchanged, so
//    the first window is laid out without waiting for fontconfig; they are
//    measured again at the lowest priority afterwards. Headless, the window
//    answers at 19.9 ms against 39.9 ms; ~/.tclshrc is read at 21.1 against
//    33.1 ms (the prompt reaches the screen at the same time either way).
// 3. Inside the driver, before SDL starts, the X11 layer reads the screens
//    and the desktop's scale over a connection of its own and sees whether
//    the X server can show windows straight from shared memory (host/x11/
//    x11_layer.cpp): this thread lays out and paints the first window while
//    SDL starts, the largest part of the driver's own start. ~/.tclshrc is
//    read at 23.3 ms against 40.3 ms when the screens wait for SDL, and the
//    window answers at 52.5 against 62.9 ms.
#include "core/start_up.h"

#include "gfx/gfx.h"

#include <future>

namespace pm {

std::unique_ptr<host::Driver> connectDisplayAndFonts() {
    auto connecting = std::async(std::launch::async, host::createDriver); // 1, 3
    gfx::prepareDefaultFonts();                                           // 2
    return connecting.get();
}

} // namespace pm
