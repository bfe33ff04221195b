// Presentation parameters: fonts and colours a window inherits from its
// ancestors unless it sets its own.
#include "core/window_system.h"

#include <cstring>

namespace pm {

namespace {

// Parameters are raw bytes stored per window and id, and a lookup climbs from the window through
// its parents, stopping before the desktop. findParam takes no lock and returns a pointer into the
// window's map, so its callers hold ws.lock until they have copied the value. Setting or removing
// one marks the window for redraw, then sends WM_PRESPARAMCHANGED once the lock is free, as
// WinSendMsg takes it too.
const std::vector<BYTE>* findParam(HWND hwnd, ULONG id) {
    WindowSystem& ws = WindowSystem::get();
    for (Window* w = ws.find(hwnd); w && w->hwnd != HWND_DESKTOP; w = w->parent) {
        auto it = w->presParams.find(id);
        if (it != w->presParams.end())
            return &it->second;
    }
    return nullptr;
}

} // namespace

gfx::Font windowFont(HWND hwnd, const gfx::Font& fallback) {
    std::string name;
    {
        WindowSystem& ws = WindowSystem::get();
        std::lock_guard<std::mutex> g(ws.lock);
        const std::vector<BYTE>* v = findParam(hwnd, PP_FONTNAMESIZE);
        if (!v || v->empty())
            return fallback;
        name.assign(reinterpret_cast<const char*>(v->data()), v->size());
    }
    // The stored bytes may include the terminating zero; the name ends at the first one.
    auto nul = name.find('\0');
    if (nul != std::string::npos)
        name.resize(nul);
    return gfx::Font::fromName(name);
}

gfx::Rgb windowColor(HWND hwnd, ULONG ppId, gfx::Rgb fallback) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    const std::vector<BYTE>* v = findParam(hwnd, ppId);
    // A value too short to hold a colour gives the fallback instead of a read past its end.
    if (!v || v->size() < sizeof(ULONG))
        return fallback;
    ULONG rgb;
    std::memcpy(&rgb, v->data(), sizeof rgb);
    // Drops the top byte: 0xFF102030 becomes 0x00102030.
    return rgb & 0x00FFFFFF;
}

} // namespace pm

using namespace pm;

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam) {
    {
        WindowSystem& ws = WindowSystem::get();
        std::lock_guard<std::mutex> g(ws.lock);
        Window* w = ws.find(hwnd);
        if (!w || (!pbParam && cbParam))
            return FALSE;
        auto* b = static_cast<const BYTE*>(pbParam);
        // An empty value is still an entry, so it ends the climb and hides what an ancestor set.
        w->presParams[id].assign(b, b + cbParam);
        invalidate(*w, windowRect(*w), true);
    }
    WinSendMsg(hwnd, WM_PRESPARAMCHANGED, MPFROMLONG(id), nullptr);
    return TRUE;
}

BOOL WinRemovePresParam(HWND hwnd, ULONG id) {
    {
        WindowSystem& ws = WindowSystem::get();
        std::lock_guard<std::mutex> g(ws.lock);
        Window* w = ws.find(hwnd);
        if (!w || w->presParams.erase(id) == 0)
            return FALSE;
        invalidate(*w, windowRect(*w), true);
    }
    WinSendMsg(hwnd, WM_PRESPARAMCHANGED, MPFROMLONG(id), nullptr);
    return TRUE;
}

ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf,
                        ULONG fs) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    for (Window* w = ws.find(hwnd); w && w->hwnd != HWND_DESKTOP; w = w->parent) {
        // The nearer window wins over the order of ids: id2 set here is returned before id1 set on
        // the parent.
        for (ULONG id : {id1, id2}) {
            if (id == 0)
                continue;
            auto it = w->presParams.find(id);
            if (it == w->presParams.end())
                continue;
            // A value longer than the buffer is cut, and the return value is the number of bytes
            // that fit.
            ULONG n = std::min<ULONG>(cbBuf, static_cast<ULONG>(it->second.size()));
            if (pbBuf)
                std::memcpy(pbBuf, it->second.data(), n);
            if (pulId)
                *pulId = id;
            return n;
        }
        if (fs & QPF_NOINHERIT)
            break;
    }
    return 0;
}
