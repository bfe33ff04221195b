/*
 * Replaces Xlib's process-wide error handler with one that writes each reported error to the
 * driver log and returns, so the program goes on.
 */
#include "host/x11/errors.h"

#include "host/sdl/driver_log.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <string>

namespace host::x11 {

namespace {

int logError(::Display* display, XErrorEvent* e) {
    char what[160] = "";
    XGetErrorText(display, e->error_code, what, sizeof what);
    // The request number in decimal is both the key and the fallback: a request the database lacks
    // is logged as its number.
    char request[160] = "";
    std::string code = std::to_string(e->request_code);
    XGetErrorDatabaseText(display, "XRequest", code.c_str(), code.c_str(), request, sizeof request);
    char line[512];
    std::snprintf(line, sizeof line, "display error (ignored): %s in %s.%d, resource 0x%lx", what,
                  request, e->minor_code, e->resourceid);
    sdl::logLine(line);
    return 0;
}

} // namespace

void keepXErrorsNonFatal() {
    XSetErrorHandler(logError);
}

} // namespace host::x11
