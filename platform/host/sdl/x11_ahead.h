// What the driver learns from an X display before SDL is loaded: read on a
// thread of its own while the driver's module loads (see screens.h).
#pragma once

#include "host/sdl/screens.h"

#include <memory>
#include <optional>

namespace host::sdl {

class SharedPresenter;

struct X11Ahead {
    X11Ahead();
    ~X11Ahead();
    X11Ahead(X11Ahead&&) noexcept;
    X11Ahead& operator=(X11Ahead&&) noexcept;

    // Nothing when SDL will not open X11 or the display does not answer.
    std::optional<Screens> screens;
    // Presents shared surfaces over the connection the screens were read
    // over; none where that cannot work or a renderer is asked for.
    std::unique_ptr<SharedPresenter> presenter;
};

X11Ahead readX11Ahead();

} // namespace host::sdl
