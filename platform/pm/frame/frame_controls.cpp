// The frame controls the creation flags ask for, and their places.
#include "frame/frame.h"
#include "frame/frame_parts.h"

#include "core/window_system.h"
#include "pm/resources/icon_image.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace pm::frame {

namespace {

// Accelerator tables a frame loaded itself, freed with the frame.
class OwnedAccelTables {
public:
    void add(HWND frame, HACCEL table) {
        std::lock_guard<std::mutex> g(m_);
        tables_[frame] = table;
    }
    // Looks the table up and forgets it under one lock, so a second call for the same frame gets
    // NULLHANDLE and the table can't be destroyed twice.
    HACCEL take(HWND frame) {
        std::lock_guard<std::mutex> g(m_);
        auto it = tables_.find(frame);
        if (it == tables_.end())
            return NULLHANDLE;
        HACCEL table = it->second;
        tables_.erase(it);
        return table;
    }

private:
    std::mutex m_;
    std::map<HWND, HACCEL> tables_;
};

OwnedAccelTables& ownedAccelTables() {
    // Built on first use and shared by the frames of every thread, hence the mutex inside.
    static OwnedAccelTables tables;
    return tables;
}

// The frame's icon, kept as 32x32 ARGB for the display to show.
constexpr int kIconSize = 32;

// The icon's pixels at 32x32 (nearest neighbour when it has another size).
std::vector<std::uint32_t> iconPixels32(const resources::IconImage& icon) {
    std::vector<std::uint32_t> out(kIconSize * kIconSize, 0);
    if (icon.width <= 0 || icon.height <= 0)
        return out;
    // Integer scaling keeps the source index in range: for a 16 pixel wide icon, x = 31 gives 31 *
    // 16 / 32 = 15, its last column.
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x)
            out[static_cast<size_t>(y * kIconSize + x)] =
                icon.pixel(x * icon.width / kIconSize, y * icon.height / kIconSize);
    return out;
}

// Makes argb (32x32) the frame's icon, also on a host window already shown.
void setFrameIcon(HWND frame, std::vector<std::uint32_t> argb) {
    WindowSystem& ws = WindowSystem::get();
    host::Driver* driver = ws.driver();
    // Held from the lookup to the last use of w, since the window is reached through a plain
    // pointer.
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(frame);
    if (!w)
        return;
    // Kept even when there is no host window yet; only one that already exists is told at once.
    w->iconArgb = std::move(argb);
    if (driver && w->host && !w->iconArgb.empty())
        driver->setIcon(w->host, w->iconArgb.data(), kIconSize, kIconSize);
}

void addStyle(HWND frame, ULONG bits) {
    WinSetWindowULong(frame, QWL_STYLE, WinQueryWindowULong(frame, QWL_STYLE) | bits);
}

} // namespace

// False makes frameProc answer WM_CREATE with TRUE, which stops the frame's creation. Missing or
// short creation data is no error: the frame simply gets no controls.
bool createFrameControls(HWND frame, const FRAMECDATA* data) {
    if (!data || data->cb < sizeof(FRAMECDATA))
        return true;
    ULONG flags = data->flCreateFlags;
    HMODULE hmod = data->hmodResources;
    ULONG id = data->idResources;
    if (flags & FCF_DLGBORDER)
        addStyle(frame, FS_DLGBORDER);
    if (flags & FCF_BORDER)
        addStyle(frame, FS_BORDER);
    if (flags & FCF_SIZEBORDER)
        addStyle(frame, FS_SIZEBORDER);
    if (flags & FCF_TASKLIST)
        addStyle(frame, FS_TASKLIST);
    // The same resource id names the menu, the accelerator table and the icon, so each one asked
    // for must exist under it.
    if ((flags & FCF_MENU) && WinLoadMenu(frame, hmod, id) == NULLHANDLE)
        return false;
    if (flags & FCF_ACCELTABLE) {
        HACCEL table = WinLoadAccelTable(NULLHANDLE, hmod, id);
        if (table == NULLHANDLE)
            return false;
        WinSetAccelTable(NULLHANDLE, table, frame);
        // Only a table loaded here is recorded, so one the program sets by itself is never
        // destroyed with the frame.
        ownedAccelTables().add(frame, table);
        addStyle(frame, FS_ACCELTABLE);
    }
    if (flags & FCF_ICON) {
        auto icon = resources::loadIcon(static_cast<std::uint16_t>(id));
        if (!icon) {
            // Set here for the icon; the menu and accelerator loaders set this error themselves.
            setLastError(PMERR_RESOURCE_NOT_FOUND);
            return false;
        }
        setFrameIcon(frame, iconPixels32(*icon));
        addStyle(frame, FS_ICON);
    }
    return true;
}

void releaseFrameControls(HWND frame) {
    if (HACCEL table = ownedAccelTables().take(frame)) {
        // The program may have set another table since; that one stays attached. Ours is detached
        // before it is destroyed.
        if (WinQueryAccelTable(NULLHANDLE, frame) == table)
            WinSetAccelTable(NULLHANDLE, NULLHANDLE, frame);
        WinDestroyAccelTable(table);
    }
}

void layoutFrameControls(HWND frame) {
    RECTL r{};
    if (!WinQueryWindowRect(frame, &r))
        return;
    int border = ownBorderWidth(frame);
    // The y axis points up, so the bar is taken off the top. A 400x300 frame with border 2 and a
    // 20 high bar puts the bar at y = 278 and leaves a 396x276 client at (2, 2).
    LONG left = border, right = r.xRight - border, top = r.yTop - border, bottom = border;
    if (HWND bar = WinWindowFromID(frame, FID_MENU)) {
        LONG h = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
        top -= h;
        WinSetWindowPos(bar, NULLHANDLE, left, top, right - left, h, SWP_MOVE | SWP_SIZE);
    }
    if (HWND client = WinWindowFromID(frame, FID_CLIENT))
        WinSetWindowPos(client, NULLHANDLE, left, bottom, right - left, top - bottom,
                        SWP_MOVE | SWP_SIZE);
}

} // namespace pm::frame
