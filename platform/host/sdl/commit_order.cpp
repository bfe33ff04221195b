#include "host/sdl/commit_order.h"

namespace host::sdl {

void CommitOrder::text(std::string utf8, const Deliver& deliver) {
    if (held_) {
        // Text after the held key's own, before another key: the
        // composition that key completed. It goes first.
        deliver(utf8);
        release(deliver);
    } else if (composing_) {
        held_ = std::move(utf8);
    } else {
        deliver(utf8);
    }
}

void CommitOrder::endOfEvents(const Deliver& deliver) {
    release(deliver);
}

void CommitOrder::release(const Deliver& deliver) {
    if (held_) {
        std::string text = std::move(*held_);
        held_.reset();
        deliver(text);
    }
}

} // namespace host::sdl
