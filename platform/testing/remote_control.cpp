// Remote control of a process, for testing and measuring whole programs: with
// PM_CONTROL_SOCKET=<path> in its environment, a thread serves a Unix
// socket on which a test sends one command per line and gets
// "ok <n>\n" followed by n bytes of answer, or "err <reason>\n". A line
// longer than 16 MiB gets an "err" and ends its connection.
//
//   windows                      top-level windows: hwnd class flags x y cx cy title
//   children <hwnd>              hwnd class id flags x y cx cy, one per line
//   text <hwnd>                  the window's text
//   tail <hwnd> <n>              the last n bytes of the window's text
//   styles <hwnd>                a multi-line edit's styled runs: from to flags
//                                colour (hex), one a line
//   send <hwnd> <msg> <mp1> <mp2>  WinSendMsg with numbers; answers the result
//   key <name> <down|up|tap> [shift] [ctrl] [alt]
//   type <text>                  the rest of the line as typed text
//   click <hwnd> <x> <y> [double|right|middle]
//   wheel <hwnd> <x> <y> <notches up, or down if negative> [shift] [ctrl] [alt]
//   move <hwnd> <x> <y> <cx> <cy>  places and sizes a window as WinSetWindowPos
//   close <hwnd>                 the desktop asks a top-level window to close
//   focus | active               the focus / active window
//   showstates <hwnd>            every show state the window's host window was
//                                given (headless): hidden normal minimized maximized
//   composition                  what an input method is composing
//   scale                        device pixels per unit of the display
//   clipboard                    the clipboard text
//   setclipboard <text>
//   setclipboardhex <hex>        any bytes, line ends and NULs included
//   snapshot <hwnd|screen> <path>
#include "control_socket.h"
#include "core/core_internal.h"
#include "core/window_system.h"
#include "testing.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace pm {

namespace {

std::string windowLine(Window& w) {
    std::ostringstream o;
    std::string flags;
    flags += w.visible() ? 'v' : '-';
    flags += (w.style & WS_MINIMIZED) ? 'm' : '-';
    flags += (w.style & WS_DISABLED) ? 'd' : '-';
    o << w.hwnd << ' ' << (w.cls ? w.cls->name : "?") << ' ' << w.id << ' ' << flags << ' ' << w.x
      << ' ' << w.y << ' ' << w.cx << ' ' << w.cy << ' ' << w.text << '\n';
    return o.str();
}

bool keyByName(const std::string& name, host::Key& key, char32_t& ch) {
    static const std::pair<const char*, host::Key> names[] = {
        {"enter", host::Key::Enter},
        {"kpenter", host::Key::KeypadEnter},
        {"backspace", host::Key::Backspace},
        {"tab", host::Key::Tab},
        {"esc", host::Key::Escape},
        {"space", host::Key::Space},
        {"ins", host::Key::Insert},
        {"del", host::Key::Delete},
        {"home", host::Key::Home},
        {"end", host::Key::End},
        {"pageup", host::Key::PageUp},
        {"pagedown", host::Key::PageDown},
        {"left", host::Key::Left},
        {"right", host::Key::Right},
        {"up", host::Key::Up},
        {"down", host::Key::Down},
        {"f1", host::Key::F1},
        {"f3", host::Key::F3},
        {"f4", host::Key::F4},
        {"f10", host::Key::F10},
        {"pause", host::Key::Pause},
        {"menu", host::Key::Menu},
        {"alt", host::Key::Alt},
        {"shift", host::Key::Shift},
        {"ctrl", host::Key::Ctrl},
    };
    for (auto& [n, k] : names) {
        if (name == n) {
            key = k;
            ch = 0;
            return true;
        }
    }
    if (name.size() == 1) {
        key = host::Key::Character;
        ch = static_cast<unsigned char>(name[0]);
        return true;
    }
    return false;
}

std::string execute(const std::string& line, bool& ok) {
    ok = true;
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    WindowSystem& ws = WindowSystem::get();
    if (cmd == "windows") {
        std::string out;
        std::lock_guard<std::mutex> g(ws.lock);
        for (Window* w : ws.desktop->children)
            out += windowLine(*w);
        return out;
    }
    if (cmd == "children") {
        HWND h = 0;
        in >> h;
        std::string out;
        std::lock_guard<std::mutex> g(ws.lock);
        Window* w = ws.find(h);
        if (!w) {
            ok = false;
            return "no such window";
        }
        for (Window* c : w->children)
            out += windowLine(*c);
        return out;
    }
    if (cmd == "text" || cmd == "tail") {
        HWND h = 0;
        size_t tail = 0;
        in >> h >> tail;
        LONG n = WinQueryWindowTextLength(h);
        std::string buf(static_cast<size_t>(n) + 1, '\0');
        LONG got = WinQueryWindowText(h, n + 1, buf.data());
        buf.resize(static_cast<size_t>(got));
        if (cmd == "tail" && buf.size() > tail)
            buf.erase(0, buf.size() - tail);
        return buf;
    }
    if (cmd == "styles") {
        HWND h = 0;
        in >> h;
        LONG length = LONGFROMMR(WinSendMsg(h, MLM_QUERYTEXTLENGTH, 0, 0));
        std::string out;
        for (LONG pos = 0; pos < length;) {
            MLESTYLE st{};
            bool styled = SHORT1FROMMR(WinSendMsg(h, MLM_QUERYSTYLE, MPFROMLONG(pos), &st));
            LONG end = st.iptStart + st.cch;
            if (end <= pos)
                break;
            if (styled) {
                char line[80];
                snprintf(line, sizeof line, "%ld %ld %lu %06lx\n", static_cast<long>(pos),
                         static_cast<long>(end), static_cast<unsigned long>(st.fl),
                         static_cast<unsigned long>(st.clrFore));
                out += line;
            }
            pos = end;
        }
        return out;
    }
    if (cmd == "send") {
        HWND h = 0;
        unsigned long msg = 0, mp1 = 0, mp2 = 0;
        in >> h >> msg >> mp1 >> mp2;
        MRESULT r = WinSendMsg(h, static_cast<ULONG>(msg), MPFROMLONG(static_cast<ULONG>(mp1)),
                               MPFROMLONG(static_cast<ULONG>(mp2)));
        return std::to_string(LONGFROMMR(r));
    }
    if (cmd == "key") {
        std::string name, action, mod;
        in >> name >> action;
        testing::Mods mods;
        while (in >> mod) {
            mods.shift |= mod == "shift";
            mods.ctrl |= mod == "ctrl";
            mods.alt |= mod == "alt";
        }
        host::Key key;
        char32_t ch;
        if (!keyByName(name, key, ch)) {
            ok = false;
            return "unknown key";
        }
        if (action == "down" || action == "tap") {
            testing::keyDown(key, mods, ch);
            // A keyboard types the character as well, unless Ctrl or Alt is held.
            if (key == host::Key::Character && !mods.ctrl && !mods.alt) {
                char32_t typed = mods.shift && ch >= 'a' && ch <= 'z' ? ch - 32 : ch;
                testing::typeText(std::string(1, static_cast<char>(typed)));
            }
        }
        if (action == "up" || action == "tap")
            testing::keyUp(key, mods, ch);
        return "";
    }
    if (cmd == "type") {
        std::string rest;
        std::getline(in, rest);
        if (!rest.empty() && rest[0] == ' ')
            rest.erase(0, 1);
        testing::typeText(rest);
        return "";
    }
    if (cmd == "move") {
        HWND h = 0;
        LONG x = 0, y = 0, cx = 0, cy = 0;
        in >> h >> x >> y >> cx >> cy;
        ok = WinSetWindowPos(h, NULLHANDLE, x, y, cx, cy, SWP_MOVE | SWP_SIZE) != FALSE;
        return ok ? "" : "cannot move that window";
    }
    if (cmd == "close") {
        HWND h = 0;
        in >> h;
        testing::desktopClose(h);
        return "";
    }
    if (cmd == "click") {
        HWND h = 0;
        int x = 0, y = 0;
        std::string how;
        in >> h >> x >> y >> how;
        if (how == "double") {
            testing::doubleClick(h, x, y);
        } else if (how == "right" || how == "middle") {
            auto b = how == "right" ? host::MouseButton::Right : host::MouseButton::Middle;
            testing::mouse(h, x, y, host::MouseAction::Down, b);
            testing::mouse(h, x, y, host::MouseAction::Up, b);
        } else {
            testing::click(h, x, y);
        }
        return "";
    }
    if (cmd == "wheel") {
        HWND h = 0;
        int x = 0, y = 0, notches = 0;
        in >> h >> x >> y >> notches;
        testing::Mods mods;
        for (std::string mod; in >> mod;) {
            mods.shift |= mod == "shift";
            mods.ctrl |= mod == "ctrl";
            mods.alt |= mod == "alt";
        }
        testing::wheel(h, x, y, notches, mods);
        return "";
    }
    if (cmd == "showstates") {
        HWND h = 0;
        in >> h;
        host::HostWindowId id = 0;
        {
            std::lock_guard<std::mutex> g(ws.lock);
            Window* w = ws.find(h);
            if (!w) {
                ok = false;
                return "no such window";
            }
            id = w->host;
        }
        static const char* const names[] = {"hidden", "normal", "minimized", "maximized"};
        std::string out;
        for (host::ShowState s : host::headlessShowStates(id))
            out += std::string(out.empty() ? "" : " ") + names[static_cast<int>(s)];
        return out;
    }
    if (cmd == "focus")
        return std::to_string(WinQueryFocus(HWND_DESKTOP));
    if (cmd == "active")
        return std::to_string(WinQueryActiveWindow(HWND_DESKTOP));
    if (cmd == "composition")
        return composition().utf8;
    if (cmd == "scale") {
        ws.driver();
        std::lock_guard<std::mutex> g(ws.lock);
        std::ostringstream out;
        out << ws.scale;
        return out.str();
    }
    if (cmd == "clipboard") {
        auto t = clipboardText();
        if (!t) {
            ok = false;
            return "empty";
        }
        return *t;
    }
    if (cmd == "setclipboard") {
        std::string rest;
        std::getline(in, rest);
        if (!rest.empty() && rest[0] == ' ')
            rest.erase(0, 1);
        clipboardSetText(rest);
        return "";
    }
    if (cmd == "setclipboardhex") {
        std::string hex, bytes;
        in >> hex;
        if (hex.size() % 2 != 0 || hex.find_first_not_of("0123456789abcdefABCDEF") != hex.npos) {
            ok = false;
            return "bad hex";
        }
        for (std::size_t i = 0; i < hex.size(); i += 2)
            bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        clipboardSetText(bytes);
        return "";
    }
    if (cmd == "snapshot") {
        std::string what, path;
        in >> what >> path;
        bool done = what == "screen" ? testing::screenSnapshot(path)
                                     : testing::snapshot(std::stoul(what), path);
        ok = done;
        return done ? "" : "snapshot failed";
    }
    ok = false;
    return "unknown command";
}

// Writes all of data; false once the client is gone. A client may leave
// before its answer is out, which must not end the program with SIGPIPE.
bool sendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string reply(const std::string& line) {
    bool ok;
    std::string answer;
    try {
        answer = execute(line, ok);
    } catch (const std::exception& e) {
        ok = false;
        answer = e.what();
    }
    return ok ? "ok " + std::to_string(answer.size()) + "\n" + answer : "err " + answer + "\n";
}

// Far beyond any real command (typed text, clipboard contents), yet a client
// that never sends a newline cannot make the program hold without end.
constexpr size_t kMaxLine = size_t{16} << 20;

void serveClient(int fd) {
    std::string pending; // the start of a line whose newline has not come
    char buf[65536];
    for (;;) {
        // At most one line of the limit and its newline is ever held.
        ssize_t n = ::read(fd, buf, std::min(sizeof buf, kMaxLine + 1 - pending.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        // Only the new bytes are searched: what was held has no newline.
        size_t from = pending.size(), start = 0;
        pending.append(buf, static_cast<size_t>(n));
        for (size_t nl; (nl = pending.find('\n', from)) != std::string::npos; start = from = nl + 1)
            if (!sendAll(fd, reply(pending.substr(start, nl - start))))
                return;
        pending.erase(0, start);
        if (pending.size() > kMaxLine) {
            sendAll(fd, "err line longer than " + std::to_string(kMaxLine) + " bytes\n");
            return;
        }
    }
}

// The file's mode is set only after bind, and a folder or umask may let
// others reach it meanwhile: each peer is checked as well.
bool sameUser(int fd) {
    ucred peer{};
    socklen_t len = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) == 0 && peer.uid == ::getuid();
}

} // namespace

void startRemoteControl() {
    const char* path = std::getenv("PM_CONTROL_SOCKET");
    if (!path || !*path)
        return;
    int listener = listenForControl(path);
    if (listener < 0)
        return;
    std::thread([listener] {
        for (;;) {
            int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            if (!sameUser(fd)) {
                ::close(fd);
                continue;
            }
            // One thread per client: a second one is not kept waiting.
            std::thread([fd] {
                serveClient(fd);
                ::close(fd);
            }).detach();
        }
    }).detach();
}

} // namespace pm
