// One host window: an SDL window, shown straight from the window system's
// surface where the desktop layer can (DirectTarget), else through SDL's
// frame buffer for it where the layer draws so, elsewhere through a
// renderer and a texture. Lives on the driver thread only.
#pragma once

#include "host/driver.h"
#include "host/sdl/desktop_layer.h"
#include "host/sdl/frame_buffer.h"
#include "host/sdl/state_sync.h"
#include "host/sdl/window_pixels.h"

#include <SDL.h>

#include <memory>
#include <optional>

namespace host::sdl {

class HostWindow {
public:
    // owner: the SDL window a modal window belongs to, or nullptr; largest:
    // the desktop's extent, the most a window is drawn at, in SDL's
    // coordinates and in the device pixels they cover; layer: what the
    // window system adds to SDL (it outlives the window).
    HostWindow(HostWindowId id, const WindowOptions& options, std::shared_ptr<WindowPixels> pixels,
               SDL_Window* owner, SDL_Point largest, SDL_Point largestPixels, DesktopLayer& layer);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    bool valid() const { return window_ && (frameBuffer_ || renderer_); }
    HostWindowId id() const { return id_; }
    Uint32 sdlId() const;
    SDL_Window* sdlWindow() const { return window_.get(); }

    void setTitle(const std::string& utf8);
    void setIcon(const std::vector<std::uint32_t>& argb, int width, int height);
    // Geometry requests are applied together, once per round of commands:
    // each one may wait a little for the desktop.
    void requestGeometry(const Geometry& g);
    void applyGeometry();
    void setShowState(ShowState s);
    void raise();
    void setCursor(Cursor c) { cursor_ = c; }
    Cursor cursor() const { return cursor_; }

    // What the desktop did that the window system has not been told.
    std::optional<ShowState> observeState(StateSync::Clock::time_point now);
    std::optional<Geometry> observeGeometry();
    std::optional<StateSync::Clock::time_point> pendingUntil() const {
        return sync_.pendingUntil();
    }

    bool hasContent() const { return pixels_->hasContent(); }
    // Shown from the window system's shared memory: nothing is drawn here
    // unless presents fell back to copying.
    void setSharedShown(bool shared) { sharedShown_ = shared; }
    // Once, when what is shown lacks part of the window system's picture.
    bool wantsWholePicture() { return pixels_->wantsWholePicture(); }
    void needRedraw() { redraw_ = true; }
    void textureLost();
    bool wantsFrame() const;
    void renderFrame();

private:
    struct WindowDeleter {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };

    void createRenderer();
    void drawFrame();
    bool showing() const;
    bool withinLargest() const;
    ShowState actualState() const;
    void upload(const PixelView& view, const std::vector<SDL_Rect>& rects);

    HostWindowId id_;
    DesktopLayer& layer_;
    std::shared_ptr<WindowPixels> pixels_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    SDL_Point largest_;
    SDL_Point textureLimit_; // the renderer's largest texture
    // Drawn straight into SDL's frame buffer for the window, without a renderer.
    std::optional<FrameBuffer> frameBuffer_;
    StateSync sync_;
    std::optional<Geometry> wantedGeometry_;
    Cursor cursor_ = Cursor::Arrow;
    bool redraw_ = true;
    bool sharedShown_ = false;
    // Shown to be minimised with its first picture (MinimizedStart).
    bool minimizeAfterFrame_ = false;
};

} // namespace host::sdl
