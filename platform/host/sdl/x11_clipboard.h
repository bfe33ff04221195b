// The desktop's clipboard on X11, spoken to directly. SDL's own clipboard
// sends a text as one request, which the server refuses beyond its request
// size, and takes none that comes in pieces; this one passes texts of any
// size both ways. It has a connection and a hidden window of its own, so SDL
// neither sees nor answers its events. Driver thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace host::sdl {

class X11Clipboard {
public:
    // The longest text taken from another program: what the pane can hold.
    static constexpr std::size_t kLargestText = std::size_t{64} << 20;

    using TextAnswer = std::function<void(std::optional<std::string>)>;
    using BoolAnswer = std::function<void(bool)>;

    // nullptr when the desktop is no X server or cannot be reached.
    static std::unique_ptr<X11Clipboard> open();
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // The connection's file descriptor, to wait for its events.
    int connection() const;

    // Makes the text the clipboard's, offered to every program.
    void setText(std::string utf8);
    // The answers come from service(), or at once when the text is ours or
    // the clipboard is empty. A transfer the owner refuses, or stops sending
    // for a few seconds, is answered with nothing and the reason is logged.
    void readText(TextAnswer answer);
    void hasText(BoolAnswer answer);

    // Handles what the server sent and the transfers that stalled. Returns
    // how long the thread may wait before the next call is due
    // (milliseconds, -1 for no limit).
    int service();

    struct State;

private:
    explicit X11Clipboard(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace host::sdl
