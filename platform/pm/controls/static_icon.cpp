/*
 * Turns the text of an icon static into a resource number, loads that icon and enlarges the
 * control when the icon is bigger.
 */
#include "controls/static_icon.h"

#include "controls/control_text.h"

#include <algorithm>
#include <charconv>

namespace pm::dialogs {

std::optional<unsigned> resourceNumber(const std::string& text) {
    if (text.size() < 2 || text[0] != '#')
        return std::nullopt;
    unsigned n = 0;
    auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), n);
    // Everything after the # must be digits: "#12" gives 12, while "#12a" and a number too large
    // for unsigned give nothing.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return n;
}

std::optional<resources::IconImage> staticIcon(HWND hwnd) {
    auto id = resourceNumber(windowText(hwnd));
    // Checked before the 16-bit cast, which would turn 65537 into 1.
    if (!id || *id > 0xFFFF)
        return std::nullopt;
    auto icon = resources::loadIcon(static_cast<std::uint16_t>(*id));
    if (!icon || icon->width <= 0 || icon->height <= 0)
        return std::nullopt;
    return icon;
}

void fitIconControl(HWND hwnd) {
    auto icon = staticIcon(hwnd);
    SWP swp;
    if (!icon || !WinQueryWindowPos(hwnd, &swp))
        return;
    LONG cx = std::max<LONG>(swp.cx, icon->width), cy = std::max<LONG>(swp.cy, icon->height);
    if (cx == swp.cx && cy == swp.cy)
        return;
    // Half the growth goes to each side: 20 wide at x 100 becomes 32 wide at x 94.
    WinSetWindowPos(hwnd, NULLHANDLE, swp.x - (cx - swp.cx) / 2, swp.y - (cy - swp.cy) / 2, cx, cy,
                    SWP_MOVE | SWP_SIZE);
}

} // namespace pm::dialogs
