// The desktop's colour scheme, read from a desktop portal on a session bus
// of the test's own (a dbus-daemon with a portal's Settings interface served
// by the test): the first answer, and each change the portal signals, reach
// the window that watches.
#include "pm_fixture.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// FakePortal starts a private dbus-daemon, claims the portal's name on it and answers calls from a
// main loop on a second thread. The test points the session bus address at that daemon before it
// starts watching, then alters the setting with change(). Each step waits in toldTimes, which
// pumps the window's queue until enough WM_SYSCOLORCHANGE messages are recorded, and then compares
// the scheme the system reports.
extern char** environ;

namespace {

using pmtest::PmTest;

// GDBus checks incoming calls against this description, so onCall can unpack two strings without
// testing the signature first.
const char kIntrospection[] =
    "<node><interface name='org.freedesktop.portal.Settings'>"
    "<method name='Read'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='v' direction='out'/></method>"
    "<method name='ReadOne'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='v' direction='out'/></method>"
    "<signal name='SettingChanged'><arg type='s'/><arg type='s'/><arg type='v'/></signal>"
    "</interface></node>";

// A session bus and a portal on it that says what `scheme` holds.
class FakePortal {
public:
    // The order matters: the object is registered before the name is requested, so a client that
    // finds the name also finds the object. The checks are EXPECTs because gtest's fatal
    // assertions cannot be used in a constructor.
    FakePortal() {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The pipe becomes the daemon's standard output, the descriptor that --print-address=1
        // writes to. With --nofork the spawned pid stays the daemon's own, which the destructor
        // relies on.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--print-address=1", nullptr};
        EXPECT_EQ(posix_spawnp(&daemon_, "dbus-daemon", &actions, nullptr, const_cast<char**>(argv),
                               environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        // With the write end still open here, fgets would wait for ever if the daemon ended
        // without printing; closed, it sees the end of the file.
        close(out[1]);
        FILE* in = fdopen(out[0], "r");
        char line[1024] = "";
        EXPECT_NE(fgets(line, sizeof line, in), nullptr) << "dbus-daemon said nothing";
        fclose(in);
        address_ = line;
        // The daemon ends its line with a newline, which is not part of the address.
        while (!address_.empty() && address_.back() == '\n')
            address_.pop_back();
        // The message bus flag makes GDBus introduce itself to the daemon, which it must do before
        // it can request a name.
        bus_ = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        EXPECT_NE(bus_, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
        static const GDBusInterfaceVTable vtable = {&FakePortal::onCall, nullptr, nullptr, {}};
        g_dbus_connection_register_object(bus_, "/org/freedesktop/portal/desktop",
                                          node->interfaces[0], &vtable, this, nullptr, nullptr);
        g_dbus_node_info_unref(node);
        GVariant* reply = g_dbus_connection_call_sync(
            bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.freedesktop.portal.Desktop", 0u), nullptr,
            G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, nullptr);
        EXPECT_NE(reply, nullptr);
        if (reply)
            g_variant_unref(reply);
        // The portal answers on a thread of its own, as a desktop's would.
        loop_ = g_main_loop_new(nullptr, FALSE);
        thread_ = std::thread([this] { g_main_loop_run(loop_); });
    }
    // The loop's thread is joined before the loop and the connection it uses are released. The
    // daemon goes last, and waitpid reaps it so that no zombie stays behind.
    ~FakePortal() {
        g_main_loop_quit(loop_);
        thread_.join();
        g_main_loop_unref(loop_);
        g_object_unref(bus_);
        kill(daemon_, SIGTERM);
        waitpid(daemon_, nullptr, 0);
    }
    const std::string& address() const { return address_; }

    void change(guint32 value) {
        // The value is stored before the signal goes out, so a client that reads the setting on
        // hearing the signal gets the new one.
        scheme = value;
        g_dbus_connection_emit_signal(bus_, nullptr, "/org/freedesktop/portal/desktop",
                                      "org.freedesktop.portal.Settings", "SettingChanged",
                                      g_variant_new("(ssv)", "org.freedesktop.appearance",
                                                    "color-scheme", g_variant_new_uint32(value)),
                                      nullptr);
        g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
    }

    // Atomic because the test's thread writes it while onCall reads it on the loop's thread.
    std::atomic<guint32> scheme{1};

private:
    static void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                       const gchar* method, GVariant* parameters, GDBusMethodInvocation* call,
                       gpointer self) {
        const gchar* ns = nullptr;
        const gchar* key = nullptr;
        // The & in the format borrows the strings from the parameters, so there is nothing to
        // free.
        g_variant_get(parameters, "(&s&s)", &ns, &key);
        if (g_strcmp0(ns, "org.freedesktop.appearance") != 0 ||
            g_strcmp0(key, "color-scheme") != 0) {
            g_dbus_method_invocation_return_dbus_error(
                call, "org.freedesktop.portal.Error.NotFound", "no such setting");
            return;
        }
        // With scheme 1, ReadOne answers a variant holding 1, and Read a variant holding a variant
        // holding 1. The new value is a floating reference, which each wrapping takes over, so
        // none is released here.
        GVariant* value = g_variant_new_uint32(static_cast<FakePortal*>(self)->scheme.load());
        // Read wraps the value once more than ReadOne.
        if (g_strcmp0(method, "Read") == 0)
            value = g_variant_new_variant(value);
        g_dbus_method_invocation_return_value(call, g_variant_new("(v)", value));
    }

    pid_t daemon_ = -1;
    std::string address_;
    GDBusConnection* bus_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
};

class ColorScheme : public PmTest {};

// Serves the queue until the window has been told n times, or a long time
// has passed.
bool toldTimes(HAB hab, size_t n) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The count covers everything recorded so far, not just new messages, so callers pass running
    // totals: 1, 2, 3.
    while (pmtest::received(WM_SYSCOLORCHANGE).size() < n) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QMSG qmsg;
        // Peeking returns at once on an empty queue; a blocking WinGetMsg would keep the deadline
        // from being checked.
        while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE))
            WinDispatchMsg(hab, &qmsg);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST_F(ColorScheme, FollowsTheDesktopPortal) {
    // Declared first, so the portal is destroyed after the window that watches it.
    FakePortal portal;
    setenv("DBUS_SESSION_BUS_ADDRESS", portal.address().c_str(), 1);
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, "Recorder", "", 0, 0, 0, 10, 10, NULLHANDLE, HWND_TOP,
                                1, nullptr, nullptr);
    ASSERT_NE(hwnd, NULLHANDLE);
    // Before the watch there is no answer at all, which is kept apart from the portal's 0,
    // reported below as CSCH_DEFAULT.
    EXPECT_EQ(WinQueryColorScheme(), (ULONG)CSCH_UNKNOWN);
    ASSERT_TRUE(WinWatchColorScheme(hwnd));
    ASSERT_TRUE(toldTimes(hab, 1)) << "the first answer never came";
    EXPECT_EQ(WinQueryColorScheme(), (ULONG)CSCH_DARK);
    // The message carries the scheme in mp1 as well, so a window need not query it.
    EXPECT_EQ(LONGFROMMP(pmtest::received(WM_SYSCOLORCHANGE)[0].mp1), CSCH_DARK);
    portal.change(2);
    ASSERT_TRUE(toldTimes(hab, 2)) << "the change never came";
    EXPECT_EQ(WinQueryColorScheme(), (ULONG)CSCH_LIGHT);
    portal.change(0);
    ASSERT_TRUE(toldTimes(hab, 3));
    EXPECT_EQ(WinQueryColorScheme(), (ULONG)CSCH_DEFAULT);
    WinDestroyWindow(hwnd);
}

} // namespace
