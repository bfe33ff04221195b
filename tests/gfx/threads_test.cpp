/*
 * Checks that text can be laid out and drawn from several threads at once, each on a surface of
 * its own, with the same pixels as when done one after another.
 */
#include "gfx/gfx.h"

#include <gtest/gtest.h>
#include <pmwin.h>
#include <thread>
#include <vector>

namespace {

// Lays out and draws text the way a window's paint does.
std::vector<std::uint32_t> paintText(int seed) {
    gfx::Surface s(160, 40);
    gfx::Painter p(s, 0, 0, {0, 0, 160, 40});
    // Odd and even seeds use different fonts, so the threads mix faces while they run.
    gfx::Font font = gfx::Font::fromName(seed % 2 ? "10.Courier" : "9.WarpSans Bold");
    gfx::TextLine line("Stop \xCE\xB1\xCE\xB2 " + std::to_string(seed), font);
    p.drawTextLine(line, 2, 20, gfx::colors::black);
    p.drawTextInRect("~Retry", {0, 0, 160, 15}, DT_MNEMONIC | DT_CENTER, gfx::Font::defaultUi(),
                     gfx::colors::black);
    const std::uint32_t* px = s.pixels();
    // The stride is in bytes, four to a pixel, so whole rows are copied, padding included.
    return {px, px + s.stride() / 4 * s.height()};
}

} // namespace

TEST(Threads, ConcurrentPaintsMatchSerialOnes) {
    constexpr int kThreads = 4, kRounds = 20;
    std::vector<std::vector<std::uint32_t>> expected;
    for (int t = 0; t < kThreads; ++t)
        expected.push_back(paintText(t));
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread writes only its own element, so no lock is needed; the counts are read
            // after the join.
            for (int round = 0; round < kRounds; ++round)
                mismatches[t] += paintText(t) != expected[t];
        });
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}
