// Drives the sdl driver directly, without the window system, for the display
// tests: commands come one per line on standard input, and everything the
// driver reports comes out one event per line on standard output.
//   create KIND X Y W H OWNER MODAL TITLE   (KIND: frame dialog borderless popup)
//   fill ID RRGGBB | state ID STATE | geometry ID X Y W H | title ID TEXT
//   icon ID RRGGBB | raise ID | destroy ID | clipset TEXT | clipget | quit
//   xerror   has the X server report an error to this process (a property
//            set on a window that does not exist), then says XERROR survived
#include "demo_log.h"
#include "host/driver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

namespace probe {

using demo::say;

const char* stateName(host::ShowState s) {
    switch (s) {
    case host::ShowState::Hidden:
        return "hidden";
    case host::ShowState::Normal:
        return "normal";
    case host::ShowState::Minimized:
        return "minimized";
    case host::ShowState::Maximized:
        return "maximized";
    }
    return "?";
}

// The size of each host window as last asked for or reported, so that a
// fill covers all of it.
class Sizes {
public:
    void set(host::HostWindowId w, int width, int height) {
        std::lock_guard<std::mutex> g(lock_);
        sizes_[w] = {width, height};
    }
    std::pair<int, int> get(host::HostWindowId w) {
        std::lock_guard<std::mutex> g(lock_);
        return sizes_[w];
    }

private:
    std::mutex lock_;
    std::map<host::HostWindowId, std::pair<int, int>> sizes_;
};

// The colour each host window was last filled with: a window system keeps
// its pictures and presents them again when the driver asks.
class Colors {
public:
    void set(host::HostWindowId w, gfx::Rgb c) {
        std::lock_guard<std::mutex> g(lock_);
        colors_[w] = c;
    }
    std::optional<gfx::Rgb> get(host::HostWindowId w) {
        std::lock_guard<std::mutex> g(lock_);
        auto it = colors_.find(w);
        return it == colors_.end() ? std::nullopt : std::optional<gfx::Rgb>(it->second);
    }

private:
    std::mutex lock_;
    std::map<host::HostWindowId, gfx::Rgb> colors_;
};

// Prints what the driver reports. Called on the driver's thread.
class PrintingSink final : public host::EventSink {
public:
    explicit PrintingSink(Sizes& sizes) : sizes_(sizes) {}
    // Presents a window's picture again (set once the probe is there).
    std::function<void(host::HostWindowId)> presentAgain;

    void key(const host::KeyEvent& e) override {
        say("KEY %s key=%d ch=0x%x", e.down ? "down" : "up", static_cast<int>(e.key),
            static_cast<unsigned>(e.ch));
    }
    void text(const std::string& utf8) override { say("TEXT %s", utf8.c_str()); }
    void composing(const std::string& utf8, std::size_t caret) override {
        say("COMPOSING %s caret=%zu", utf8.c_str(), caret);
    }
    void mouse(const host::MouseEvent& e) override {
        if (e.action != host::MouseAction::Move)
            say("MOUSE %u action=%d x=%d y=%d clicks=%d", e.window, static_cast<int>(e.action), e.x,
                e.y, e.clicks);
    }
    void moved(host::HostWindowId w, int x, int y, int width, int height) override {
        sizes_.set(w, width, height);
        say("MOVED %u %d %d %d %d", w, x, y, width, height);
    }
    void showStateChanged(host::HostWindowId w, host::ShowState s) override {
        say("STATE %u %s", w, stateName(s));
    }
    void closeRequested(host::HostWindowId w) override { say("CLOSE %u", w); }
    void focusChanged(host::HostWindowId w, bool focused) override {
        say("FOCUS %u %d", w, focused ? 1 : 0);
    }
    void exposed(host::HostWindowId w) override {
        say("EXPOSED %u", w);
        if (presentAgain)
            presentAgain(w);
    }

private:
    Sizes& sizes_;
};

class Probe {
public:
    Probe(host::Driver& d, Sizes& sizes) : driver_(d), sizes_(sizes) {}

    void presentAgain(host::HostWindowId w) {
        if (auto c = colors_.get(w))
            present(w, *c);
    }

    // False at "quit".
    bool run(const std::string& line) {
        std::istringstream in(line);
        std::string cmd;
        in >> cmd;
        if (cmd == "quit")
            return false;
        if (cmd == "create")
            create(in);
        else if (cmd == "fill")
            fill(in);
        else if (cmd == "state")
            state(in);
        else if (cmd == "geometry")
            geometry(in);
        else if (cmd == "title")
            title(in);
        else if (cmd == "icon")
            icon(in);
        else if (cmd == "raise")
            driver_.raise(id(in));
        else if (cmd == "destroy")
            driver_.destroyWindow(id(in));
        else if (cmd == "clipset")
            driver_.setClipboardText(rest(in));
        else if (cmd == "clipget")
            say("CLIP %s", driver_.clipboardText().value_or("(none)").c_str());
        else if (cmd == "xerror")
            provokeDisplayError();
        else if (!cmd.empty())
            say("UNKNOWN %s", cmd.c_str());
        return true;
    }

private:
    // Xlib's error handler is one for the whole process: what it does with
    // this error it does with one on the driver's connections.
    static void provokeDisplayError() {
        ::Display* d = XOpenDisplay(nullptr);
        if (!d) {
            say("XERROR no display");
            return;
        }
        const unsigned char value = 0;
        XChangeProperty(d, 0x1FFFFFFF, XA_STRING, XA_STRING, 8, PropModeReplace, &value, 1);
        XSync(d, False);
        XCloseDisplay(d);
        say("XERROR survived");
    }

    static host::HostWindowId id(std::istream& in) {
        host::HostWindowId w = 0;
        in >> w;
        return w;
    }
    static std::string rest(std::istream& in) {
        std::string s;
        std::getline(in >> std::ws, s);
        return s;
    }
    static std::uint32_t color(std::istream& in) {
        std::string hex;
        in >> hex;
        return static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
    }

    void create(std::istream& in) {
        std::string kind;
        host::WindowOptions o;
        int modal = 0;
        in >> kind >> o.x >> o.y >> o.width >> o.height >> o.transientFor >> modal;
        o.modal = modal != 0;
        o.kind = kind == "dialog"       ? host::WindowKind::Dialog
                 : kind == "borderless" ? host::WindowKind::Borderless
                 : kind == "popup"      ? host::WindowKind::Popup
                                        : host::WindowKind::Frame;
        o.title = rest(in);
        host::HostWindowId w = driver_.createWindow(o);
        sizes_.set(w, o.width, o.height);
        say("CREATED %u %s", w, o.title.c_str());
    }
    void fill(std::istream& in) {
        host::HostWindowId w = id(in);
        gfx::Rgb c = color(in);
        colors_.set(w, c);
        present(w, c);
    }
    void present(host::HostWindowId w, gfx::Rgb c) {
        auto [width, height] = sizes_.get(w);
        gfx::Surface s(width, height);
        {
            gfx::Painter p(s, 0, 0, gfx::Rect{0, 0, width, height});
            p.fillRect(gfx::Rect{0, 0, width, height}, c);
        }
        driver_.present(w, s, {gfx::Rect{0, 0, width, height}});
    }
    void state(std::istream& in) {
        host::HostWindowId w = id(in);
        std::string s;
        in >> s;
        driver_.setShowState(w, s == "hidden"      ? host::ShowState::Hidden
                                : s == "minimized" ? host::ShowState::Minimized
                                : s == "maximized" ? host::ShowState::Maximized
                                                   : host::ShowState::Normal);
    }
    void geometry(std::istream& in) {
        host::HostWindowId w = id(in);
        int x = 0, y = 0, width = 1, height = 1;
        in >> x >> y >> width >> height;
        sizes_.set(w, width, height);
        driver_.setGeometry(w, x, y, width, height);
    }
    void title(std::istream& in) {
        host::HostWindowId w = id(in);
        driver_.setTitle(w, rest(in));
    }
    void icon(std::istream& in) {
        host::HostWindowId w = id(in);
        std::uint32_t c = color(in);
        std::vector<std::uint32_t> argb(32 * 32, 0xFF000000u | c);
        driver_.setIcon(w, argb.data(), 32, 32);
    }

    host::Driver& driver_;
    Sizes& sizes_;
    Colors colors_;
};

} // namespace probe

int main() {
    auto driver = host::createSdlDriver();
    if (!driver) {
        std::fprintf(stderr, "qv_driver_probe: no display\n");
        return 1;
    }
    probe::Sizes sizes;
    probe::PrintingSink sink(sizes);
    probe::Probe p(*driver, sizes);
    sink.presentAgain = [&p](host::HostWindowId w) { p.presentAgain(w); };
    driver->setSink(&sink);
    demo::say("SCREEN %d %d", driver->screenWidth(), driver->screenHeight());
    std::string line;
    while (std::getline(std::cin, line) && p.run(line)) {
    }
    driver.reset();
    demo::say("QUIT");
    return 0;
}
