// The first size and place WinCreateStdWindow gives a frame made with
// FCF_SHELLPOSITION, as a shell would: 60% of the screen (at least 640x480
// where it fits), each new frame 24 pixels further down and right than the
// one before, starting over near the top-left corner when the next would not
// fit.
#pragma once

namespace pm::frame {

struct Placement {
    int x = 0, y = 0; // lower-left corner on the screen, y up
    int cx = 0, cy = 0;
    bool operator==(const Placement&) const = default;
};

constexpr int kCascadeStart = 40;
constexpr int kCascadeStep = 24;

// The place of the n-th frame (from 0) on a screen of this size.
Placement cascadePlacement(int n, int screenWidth, int screenHeight);

// The place of the next frame of this process.
Placement nextShellPlacement(int screenWidth, int screenHeight);

} // namespace pm::frame
