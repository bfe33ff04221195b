/*
 * Reads the screens first, then passes the connection left open by that on to the presenter.
 */
#include "host/sdl/x11_ahead.h"

#include "host/sdl/x11_shared_present.h"

#include <cstdlib>

namespace host::sdl {

// Defaulted here, where SharedPresenter is complete: unique_ptr needs that to delete it.
X11Ahead::X11Ahead() = default;
X11Ahead::~X11Ahead() = default;
X11Ahead::X11Ahead(X11Ahead&&) noexcept = default;
X11Ahead& X11Ahead::operator=(X11Ahead&&) noexcept = default;

X11Ahead readX11Ahead() {
    X11Ahead ahead;
    XConnection connection;
    ahead.screens = readX11ScreensAhead(&connection);
    if (connection && !std::getenv("SDL_RENDER_DRIVER"))
        ahead.presenter = SharedPresenter::open(std::move(connection));
    return ahead;
}

} // namespace host::sdl
