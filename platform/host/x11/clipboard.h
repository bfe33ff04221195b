// The desktop's selections on X11, the clipboard and PRIMARY (the text
// selected last), spoken to directly. SDL's own clipboard sends a text as
// one request, which the server refuses beyond its request size, and takes
// none that comes in pieces; this one passes texts of any size both ways. It
// has a connection and a hidden window of its own, so SDL neither sees nor
// answers its events. Driver thread only.
#pragma once

#include "host/sdl/desktop_layer.h"

#include <cstddef>
#include <memory>
#include <string>

namespace host::x11 {

class X11Clipboard final : public sdl::SelectionConnection {
public:
    // The longest text taken from another program: what the pane can hold.
    static constexpr std::size_t kLargestText = std::size_t{64} << 20;

    // nullptr when the X server cannot be reached.
    static std::unique_ptr<X11Clipboard> open();
    ~X11Clipboard() override;
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // QV_CLIPBOARD or QV_PRIMARY. Setting a text makes it the selection's,
    // offered to every program. Reading answers from service(), or at once
    // when the text is ours or the selection empty; a transfer the owner
    // refuses, or stops sending for a few seconds, is answered with nothing
    // and the reason is logged.
    sdl::Selection* selection(int which);

    // The connection's file descriptor, to wait for its events.
    int connection() const override;
    // Handles what the server sent and the transfers that stalled.
    int service() override;

    struct State;

private:
    class Served;
    explicit X11Clipboard(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
    std::unique_ptr<Served> clipboard_;
    std::unique_ptr<Served> primary_;
};

} // namespace host::x11
