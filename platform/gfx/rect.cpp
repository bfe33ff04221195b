#include "gfx/gfx.h"

#include <algorithm>

namespace gfx {

Rect Rect::intersect(const Rect& o) const {
    Rect r{std::max(xLeft, o.xLeft), std::max(yBottom, o.yBottom), std::min(xRight, o.xRight),
           std::min(yTop, o.yTop)};
    // One canonical empty rectangle, so that results compare equal.
    return r.empty() ? Rect{} : r;
}

Rect Rect::unite(const Rect& o) const {
    if (o.empty())
        return *this;
    if (empty())
        return o;
    return {std::min(xLeft, o.xLeft), std::min(yBottom, o.yBottom), std::max(xRight, o.xRight),
            std::max(yTop, o.yTop)};
}

} // namespace gfx
