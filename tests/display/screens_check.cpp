// Prints the screens the driver reads ahead of SDL and the ones SDL finds on
// the same display, and fails when they differ: the first window is laid
// out on the first, and drawn by SDL on the second.
#include "host/sdl/desktop_layer.h"
#include "host/sdl/screens.h"
#include "host/x11/screens_ahead.h"

#include <SDL.h>

#include <cstdio>

namespace {

void print(const char* who, const host::sdl::Screens& s) {
    std::printf("%s %d %d %d %d %d %d %.2f\n", who, s.first.x, s.first.y, s.first.w, s.first.h,
                s.extent.x, s.extent.y, s.scale.factor());
}

} // namespace

int main() {
    auto ahead = host::x11::readScreensAhead();
    if (!ahead) {
        std::printf("AHEAD none\n");
        return 1;
    }
    print("AHEAD", *ahead);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("SDL none: %s\n", SDL_GetError());
        return 1;
    }
    auto found = host::sdl::sdlScreens();
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (!found || !window) {
        std::printf("SDL none: %s\n", SDL_GetError());
        return 1;
    }
    found->scale = host::sdl::chooseDesktopLayer(window)->scale(window);
    print("SDL", *found);
    SDL_DestroyWindow(window);
    SDL_Quit();
    const auto& a = *ahead;
    const auto& b = *found;
    bool same = a.first.x == b.first.x && a.first.y == b.first.y && a.first.w == b.first.w &&
                a.first.h == b.first.h && a.extent.x == b.extent.x && a.extent.y == b.extent.y &&
                a.scale.factor() == b.scale.factor();
    return same ? 0 : 1;
}
