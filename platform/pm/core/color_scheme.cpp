// The colour scheme the desktop prefers: the freedesktop appearance setting
// (org.freedesktop.appearance color-scheme: 0 no preference, 1 dark, 2
// light), read from the desktop portal's Settings interface on the session
// bus. One thread of ours owns the bus connection: it asks once, then
// follows the portal's SettingChanged signal, and posts WM_SYSCOLORCHANGE to
// the windows that watch whenever the answer changes. Without a bus or a
// portal the scheme stays unknown; nothing waits for either.
#include "pmwin.h"

#include <gio/gio.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pm {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kColorScheme = "color-scheme";
// A portal that is slow to start is waited for this long, on our thread.
constexpr int kReadTimeoutMs = 5000;

struct Watch {
    std::mutex lock;
    std::vector<HWND> windows; // under lock
    std::atomic<ULONG> scheme{CSCH_UNKNOWN};
    std::once_flag started;
};

Watch& watch() {
    // Never destroyed: the thread may still run while the program exits.
    static Watch& w = *new Watch();
    return w;
}

ULONG schemeFromSetting(GVariant* value) {
    // Read gives the value inside one more variant; ReadOne does not.
    GVariant* v = g_variant_ref(value);
    while (g_variant_is_of_type(v, G_VARIANT_TYPE_VARIANT)) {
        GVariant* inner = g_variant_get_variant(v);
        g_variant_unref(v);
        v = inner;
    }
    ULONG scheme = CSCH_UNKNOWN;
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32)) {
        switch (g_variant_get_uint32(v)) {
        case 0:
            scheme = CSCH_DEFAULT;
            break;
        case 1:
            scheme = CSCH_DARK;
            break;
        case 2:
            scheme = CSCH_LIGHT;
            break;
        default:
            break;
        }
    }
    g_variant_unref(v);
    return scheme;
}

// The session bus the desktop gave us, if any: no bus is started for the
// asking (as one that is looked for by X11 autolaunch would be).
std::string sessionBusAddress() {
    const char* env = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (env && *env)
        return env;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return "";
    std::string socket = std::string(runtime) + "/bus";
    struct stat st;
    if (::stat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode))
        return "";
    gchar* escaped = g_dbus_address_escape_value(socket.c_str());
    std::string address = std::string("unix:path=") + escaped;
    g_free(escaped);
    return address;
}

void announce(ULONG scheme) {
    Watch& w = watch();
    if (w.scheme.exchange(scheme) == scheme)
        return;
    std::lock_guard<std::mutex> g(w.lock);
    for (HWND hwnd : w.windows)
        WinPostMsg(hwnd, WM_SYSCOLORCHANGE, MPFROMLONG(scheme), 0);
}

void onSettingChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                      GVariant* parameters, gpointer) {
    const gchar* ns = nullptr;
    const gchar* key = nullptr;
    GVariant* value = nullptr;
    g_variant_get(parameters, "(&s&sv)", &ns, &key, &value);
    if (g_strcmp0(ns, kAppearance) == 0 && g_strcmp0(key, kColorScheme) == 0)
        announce(schemeFromSetting(value));
    if (value)
        g_variant_unref(value);
}

// The setting as the portal has it now, by ReadOne or, from an older portal,
// Read.
ULONG readScheme(GDBusConnection* bus) {
    for (const char* method : {"ReadOne", "Read"}) {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            bus, kPortalName, kPortalPath, kSettings, method,
            g_variant_new("(ss)", kAppearance, kColorScheme), G_VARIANT_TYPE("(v)"),
            G_DBUS_CALL_FLAGS_NONE, kReadTimeoutMs, nullptr, &error);
        if (!reply) {
            g_clear_error(&error);
            continue;
        }
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        ULONG scheme = schemeFromSetting(value);
        g_variant_unref(value);
        g_variant_unref(reply);
        return scheme;
    }
    return CSCH_UNKNOWN;
}

void watchThread() {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    std::string address = sessionBusAddress();
    GDBusConnection* bus =
        address.empty()
            ? nullptr
            : g_dbus_connection_new_for_address_sync(
                  address.c_str(),
                  static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                  nullptr, nullptr, nullptr);
    if (!bus) {
        g_main_context_pop_thread_default(context);
        return;
    }
    // Subscribed before the first read, so that no change falls between.
    g_dbus_connection_signal_subscribe(bus, kPortalName, kSettings, "SettingChanged", kPortalPath,
                                       kAppearance, G_DBUS_SIGNAL_FLAGS_NONE, onSettingChanged,
                                       nullptr, nullptr);
    announce(readScheme(bus));
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    g_main_loop_run(loop);
}

} // namespace

} // namespace pm

using namespace pm;

BOOL WinWatchColorScheme(HWND hwndNotify) {
    Watch& w = watch();
    {
        std::lock_guard<std::mutex> g(w.lock);
        w.windows.push_back(hwndNotify);
    }
    std::call_once(w.started, [] { std::thread(watchThread).detach(); });
    return TRUE;
}

ULONG WinQueryColorScheme(void) {
    return watch().scheme.load();
}
