// How much text a multi-line edit control holds before it drops its oldest
// lines: 64 MiB unless a test asks for less.
#pragma once

#include <atomic>
#include <cstddef>

namespace pm::controls {

constexpr std::size_t kDefaultMleCapacity = std::size_t{64} << 20;

std::size_t mleCapacity();
// How far past the bytes that must go a cut may move to keep the top line
// whole; a longer line is cut inside.
std::size_t mleLineSlack(std::size_t capacity);
// What mleCapacity() reads; only tests change it.
std::atomic<std::size_t>& mleCapacitySetting();
// Sets the capacity for every control, at once; 0 restores the default.
// Part of the test hooks: not in the installed program.
void setMleCapacityForTesting(std::size_t bytes);

} // namespace pm::controls
