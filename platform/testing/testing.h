// Driving the window system from tests: input is injected through the same
// path a display uses, and windows or the whole screen can be written to PNG.
#pragma once

#include "host/driver.h"
#include "pmwin.h"

#include <cstddef>
#include <functional>
#include <string>

namespace pm::testing {

struct Mods {
    bool shift = false, ctrl = false, alt = false;
};

void keyDown(host::Key key, Mods mods = {}, char32_t ch = 0);
void keyUp(host::Key key, Mods mods = {}, char32_t ch = 0);
void tap(host::Key key, Mods mods = {}, char32_t ch = 0); // down and up
void typeText(const std::string& utf8);
// An input method composing utf8 (empty: it stopped), the caret at a byte.
void compose(const std::string& utf8, std::size_t caret);

// Mouse at (x, y) in hwnd's own coordinates (origin lower-left).
void mouse(HWND hwnd, int x, int y, host::MouseAction action,
           host::MouseButton button = host::MouseButton::Left, int clicks = 1);
void click(HWND hwnd, int x, int y);
void doubleClick(HWND hwnd, int x, int y);
void tripleClick(HWND hwnd, int x, int y);
void drag(HWND hwnd, int x0, int y0, int x1, int y1);
void wheel(HWND hwnd, int x, int y, int notchesUp, Mods mods = {});

// The desktop moved or resized a shown top-level window: its inside now has
// the top-left corner (x, yTop) on the screen and the given size.
void desktopGeometry(HWND topLevel, int x, int yTop, int width, int height);
// The desktop asks a shown top-level window to close, as its close button
// or its window menu's Close does.
void desktopClose(HWND topLevel);

// Dispatches everything that is pending for the calling thread, paints included.
void pump();
// Pumps until pred() holds or the timeout (ms) passes; returns pred().
bool pumpUntil(const std::function<bool()>& pred, int timeoutMs = 10000);

// How many messages sent, and pieces of work handed, from other threads wait
// for hwnd's thread to serve them: lets a test act only once one is really
// pending.
size_t pendingSends(HWND hwnd);

bool snapshot(HWND topLevel, const std::string& pngPath);
bool screenSnapshot(const std::string& pngPath);

} // namespace pm::testing
