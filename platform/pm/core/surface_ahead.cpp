#include "core/surface_ahead.h"

#include <system_error>
#include <thread>
#include <utility>

namespace pm {

namespace {

// Below this the thread would cost about what it saves.
constexpr long kWorthAThread = 1L << 20;

} // namespace

void makePixelsAhead(std::shared_ptr<gfx::Surface> surface, std::shared_ptr<std::mutex> lock) {
    if (!surface || !lock ||
        static_cast<long>(surface->pixelWidth()) * surface->pixelHeight() * 4 < kWorthAThread)
        return;
    try {
        std::thread([surface = std::move(surface), lock = std::move(lock)] {
            std::lock_guard<std::mutex> g(*lock);
            surface->pixels();
        }).detach();
    } catch (const std::system_error&) {
    }
}

} // namespace pm
