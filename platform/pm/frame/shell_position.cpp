/*
 * Computes the size and cascading place of new frames; an atomic counter gives each call its own
 * step, whichever thread it comes from.
 */
#include "frame/shell_position.h"

#include <algorithm>
#include <atomic>

namespace pm::frame {

Placement cascadePlacement(int n, int screenWidth, int screenHeight) {
    int cx = std::min(screenWidth, std::max(640, screenWidth * 6 / 10));
    int cy = std::min(screenHeight, std::max(480, screenHeight * 6 / 10));
    int room = std::min(screenWidth - cx, screenHeight - cy) - kCascadeStart;
    // On 1920x1080 room is 392, giving 17 steps; the 18th frame starts over at offset 40.
    int steps = room >= 0 ? room / kCascadeStep + 1 : 0;
    int offset = steps > 0 ? kCascadeStart + (n % steps) * kCascadeStep : 0;
    return Placement{offset, screenHeight - offset - cy, cx, cy};
}

Placement nextShellPlacement(int screenWidth, int screenHeight) {
    static std::atomic<int> next{0};
    return cascadePlacement(next.fetch_add(1), screenWidth, screenHeight);
}

} // namespace pm::frame
