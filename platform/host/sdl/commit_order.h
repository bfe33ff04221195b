// Keeps an input method's committed text ahead of the key that completed it.
// SDL hears an input method over D-Bus one round late: a key that both ends
// a composition and is typed itself (the blank after a Korean word, a letter
// after an accent) reaches it before the composed text does. So text that
// arrives while a composition is shown waits until the text it completed
// has come, the next key is pressed, or the round's events run out.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace host::sdl {

class CommitOrder {
public:
    using Deliver = std::function<void(const std::string&)>;
    // deliver gets the text, in the order it is meant.
    explicit CommitOrder(Deliver deliver) : deliver_(std::move(deliver)) {}

    void text(std::string utf8);
    // The input method shows a composition (or none any more).
    void composing(bool shown) { composing_ = shown; }
    // A key went down: what it types comes after what is held.
    void keyPressed() { release(); }
    // No more events this round: nothing is held over.
    void endOfEvents() { release(); }

private:
    void release();

    Deliver deliver_;
    bool composing_ = false;
    std::optional<std::string> held_;
};

} // namespace host::sdl
