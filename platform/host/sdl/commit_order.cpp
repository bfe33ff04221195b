#include "host/sdl/commit_order.h"

namespace host::sdl {

void CommitOrder::text(std::string utf8) {
    if (held_) {
        // Text after the held key's own, before another key: the
        // composition that key completed. It goes first.
        deliver_(utf8);
        release();
    } else if (composing_) {
        held_ = std::move(utf8);
    } else {
        deliver_(utf8);
    }
}

void CommitOrder::release() {
    if (held_) {
        std::string text = std::move(*held_);
        held_.reset();
        deliver_(text);
    }
}

} // namespace host::sdl
