// Xlib's default error handler ends the process, and its handler is one for
// all connections. An error the display reports (a request it found too
// long, a window that went away during a transfer) is logged instead.
#pragma once

namespace host::x11 {

// Call on the driver thread once SDL's video is up: SDL puts in a handler of
// its own at start that passes errors on to Xlib's fatal one. SDL's own
// short-lived handlers (which it restores when done) keep working.
void keepXErrorsNonFatal();

} // namespace host::x11
