/*
 * Scales an icon resource to the fixed 32x32 ARGB size and stores the result on the frame's window
 * record, passing it to the display driver when a host window exists.
 */
#include "frame/frame_icon.h"

#include "core/window_system.h"

namespace pm::frame {

std::vector<std::uint32_t> iconPixels32(const resources::IconImage& icon) {
    std::vector<std::uint32_t> out(kIconSize * kIconSize, 0);
    if (icon.width <= 0 || icon.height <= 0)
        return out;
    // Each target pixel copies one source pixel: from a 64 wide icon, x = 31 reads column 62.
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x)
            out[static_cast<size_t>(y * kIconSize + x)] =
                icon.pixel(x * icon.width / kIconSize, y * icon.height / kIconSize);
    return out;
}

void setFrameIcon(HWND frame, std::vector<std::uint32_t> argb) {
    WindowSystem& ws = WindowSystem::get();
    host::Driver* driver = ws.driver();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(frame);
    if (!w)
        return;
    // Stored before the driver call, which reads the pixels from the window's own copy.
    w->iconArgb = std::move(argb);
    if (driver && w->host && !w->iconArgb.empty())
        driver->setIcon(w->host, w->iconArgb.data(), kIconSize, kIconSize);
}

} // namespace pm::frame
