// The window system's start, step by step, in the order it runs. The
// program's own order is fixed (its frame is made and shown before the
// interpreter is started); these steps only make parts of it cheaper. Each
// figure is the step's saving measured on and off, side by side in one run
// (bench/compare.sh --start-up: rounds taking each build in turn, best of 15
// starts in each; bench/README.md, "One start-up story"), with real windows
// on the benchmarks' 4K screen unless it says headless. A step whose saving
// the benchmark no longer shows goes: the font measurements kept between
// runs went (the first picture came later with them: 53.8 against 44.5 ms),
// and so did making a window's pixels on a thread of their own (drawn at
// 69.3 with it, 62.4 ms without).
//
// 1. The desktop driver is loaded on a thread of its own (host/
//    module_driver.cpp) while this thread measures the fonts and draws with
//    them once (step 2): the module and SDL's libraries load meanwhile.
//    Without real windows they are never loaded. The interpreter read
//    ~/.tclshrc at 58.3 ms, against 82.1 ms with the driver loaded first.
// 2. The window system's fonts, measured here: fontconfig's start is the
//    larger part of the fonts' cost, and it runs beside the driver's.
// 3. Inside the driver, before SDL starts, the X11 layer reads the screens
//    and the desktop's scale over a connection of its own and sees whether
//    the X server can show windows straight from shared memory (host/x11/
//    x11_layer.cpp): this thread lays out and paints the first window while
//    SDL starts, the largest part of the driver's own start. ~/.tclshrc read
//    at 31.8 ms, against 42.4 ms when the screens wait for SDL.
// 4. Then the program starts the interpreter: the console launcher, a
//    "#!/usr/bin/env tclsh" script, is started as env would start it
//    (dos/env_script.cpp), one exec sooner. Headless, the window answers at
//    87.4 ms against 97.6 ms through env; with real windows it showed no
//    saving in the same run (~/.tclshrc read at 76.1 against 69.8 ms).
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
