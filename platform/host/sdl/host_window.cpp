#include "host/sdl/host_window.h"

#include <algorithm>

namespace host::sdl {

namespace {

Uint32 flagsFor(WindowKind kind) {
    switch (kind) {
    case WindowKind::Frame:
        return SDL_WINDOW_RESIZABLE;
    case WindowKind::Dialog:
        return 0;
    case WindowKind::Borderless:
        return SDL_WINDOW_BORDERLESS;
    case WindowKind::Popup:
        return SDL_WINDOW_POPUP_MENU | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
    }
    return 0;
}

bool isDialog(WindowKind kind) {
    return kind == WindowKind::Dialog || kind == WindowKind::Borderless;
}

// Created hidden, so that the size limit, owner and dialog mark set by the constructor are in
// place before the window is first mapped. A requested size of 0 by 0 becomes 1 by 1.
SDL_Window* createSdlWindow(const WindowOptions& o) {
    return SDL_CreateWindow(o.title.c_str(), o.x, o.y, std::max(o.width, 1), std::max(o.height, 1),
                            flagsFor(o.kind) | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
}

} // namespace

HostWindow::HostWindow(HostWindowId id, const WindowOptions& options,
                       std::shared_ptr<WindowPixels> pixels, SDL_Window* owner, SDL_Point largest,
                       SDL_Point largestPixels, DesktopLayer& layer)
    : id_(id), layer_(layer), pixels_(std::move(pixels)), window_(createSdlWindow(options)),
      largest_(largest), textureLimit_(largestPixels),
      sync_(Geometry{options.x, options.y, options.width, options.height}) {
    if (!window_)
        return;
    if (layer.drawsIntoFrameBuffer())
        frameBuffer_.emplace();
    else
        createRenderer();
    // A desktop that honours the hint never stretches the window further.
    if (options.kind == WindowKind::Frame)
        SDL_SetWindowMaximumSize(window_.get(), largest.x, largest.y);
    // The desktop places, decorates and stacks dialogs as such.
    if (owner && (options.modal || isDialog(options.kind)))
        SDL_SetWindowModalFor(window_.get(), owner);
    layer.windowMade(window_.get(), options);
}

// Takes the first renderer SDL offers, then asks for the software one by flag; when both fail,
// renderer_ stays null. The texture limit becomes the smaller of desktop and renderer: 3840 by
// 2160 with a 2048 by 2048 renderer gives 2048 by 2048. A reported maximum of 0 leaves the limit
// alone.
void HostWindow::createRenderer() {
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!renderer_)
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
        if (info.max_texture_width > 0)
            textureLimit_.x = std::min(textureLimit_.x, info.max_texture_width);
        if (info.max_texture_height > 0)
            textureLimit_.y = std::min(textureLimit_.y, info.max_texture_height);
    }
}

HostWindow::~HostWindow() {
    // The frame buffer, texture and renderer belong to the window: release
    // them first.
    if (frameBuffer_)
        frameBuffer_->release(*pixels_);
    // Destroying a renderer also frees its textures, so the texture has to go first. The window
    // itself goes after this body, with the members.
    texture_.reset();
    renderer_.reset();
}

Uint32 HostWindow::sdlId() const {
    return SDL_GetWindowID(window_.get());
}

void HostWindow::setTitle(const std::string& utf8) {
    SDL_SetWindowTitle(window_.get(), utf8.c_str());
}

void HostWindow::setIcon(const std::vector<std::uint32_t>& argb, int width, int height) {
    // The surface borrows argb's memory rather than copying it, so argb must hold width * height
    // words until the surface is freed below. The pitch is in bytes: 128 for an icon 32 pixels
    // wide.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon)
        return;
    SDL_SetWindowIcon(window_.get(), icon);
    SDL_FreeSurface(icon);
}

// Keeps only the latest geometry: of two requests before applyGeometry, SDL sees the second alone,
// while sync_ hears of both.
void HostWindow::requestGeometry(const Geometry& g) {
    sync_.requestGeometry(g);
    wantedGeometry_ = g;
}

void HostWindow::applyGeometry() {
    if (!wantedGeometry_)
        return;
    Geometry g = *wantedGeometry_;
    // Cleared before SDL is called, so a request is applied once and a later round does not undo a
    // move made by the user.
    wantedGeometry_.reset();
    Geometry now;
    SDL_GetWindowPosition(window_.get(), &now.x, &now.y);
    SDL_GetWindowSize(window_.get(), &now.width, &now.height);
    // Position and size are compared separately, so a plain move does not also ask the desktop for
    // a resize.
    if (now.x != g.x || now.y != g.y)
        SDL_SetWindowPosition(window_.get(), g.x, g.y);
    if (now.width != g.width || now.height != g.height)
        SDL_SetWindowSize(window_.get(), std::max(g.width, 1), std::max(g.height, 1));
}

// SDL's flags alone do not tell a hidden window from a minimised one, so sync_'s state settles the
// doubtful cases. A window flagged both hidden and minimised counts as Hidden only if sync_ says
// Hidden; one flagged hidden alone counts as Minimized only if sync_ says Minimized. The minimised
// flag is tested before the maximised one, as a window can carry both.
ShowState HostWindow::actualState() const {
    Uint32 f = SDL_GetWindowFlags(window_.get());
    bool hidden = (f & SDL_WINDOW_HIDDEN) != 0 || (f & SDL_WINDOW_SHOWN) == 0;
    // An unmapped window is minimised unless the program hid it.
    if (f & SDL_WINDOW_MINIMIZED)
        return hidden && sync_.state() == ShowState::Hidden ? ShowState::Hidden
                                                            : ShowState::Minimized;
    if (hidden)
        return sync_.state() == ShowState::Minimized ? ShowState::Minimized : ShowState::Hidden;
    if (f & SDL_WINDOW_MAXIMIZED)
        return ShowState::Maximized;
    return ShowState::Normal;
}

bool HostWindow::showing() const {
    ShowState s = actualState();
    return s == ShowState::Normal || s == ShowState::Maximized;
}

void HostWindow::setShowState(ShowState s) {
    ShowState before = actualState();
    sync_.requestState(s);
    if (before == s)
        return;
    SDL_Window* w = window_.get();
    switch (s) {
    case ShowState::Hidden:
        SDL_HideWindow(w);
        break;
    case ShowState::Normal:
        if (before == ShowState::Hidden)
            layer_.showingNormally(w);
        if (before == ShowState::Minimized || before == ShowState::Maximized)
            SDL_RestoreWindow(w);
        SDL_ShowWindow(w);
        break;
    case ShowState::Maximized:
        if (before == ShowState::Hidden)
            layer_.showingNormally(w);
        SDL_ShowWindow(w);
        SDL_MaximizeWindow(w);
        break;
    case ShowState::Minimized:
        // The desktop iconifies only windows it manages, that is mapped
        // ones. A hidden window is mapped as the layer says the desktop lets
        // it start minimised, never shown as it is if the desktop can help it.
        switch (before == ShowState::Hidden ? layer_.showMinimized(w)
                                            : MinimizedStart::ShowThenMinimize) {
        case MinimizedStart::Done:
            break;
        case MinimizedStart::MinimizeAfterFirstFrame:
            SDL_ShowWindow(w);
            minimizeAfterFrame_ = true;
            break;
        case MinimizedStart::ShowThenMinimize:
            SDL_ShowWindow(w);
            SDL_MinimizeWindow(w);
            break;
        }
        break;
    }
    redraw_ = true;
}

void HostWindow::raise() {
    // Raising asks the desktop to activate, which would also un-minimise.
    ShowState s = sync_.state();
    // Both sync_'s state and the window's actual one must be Normal or Maximized, so a window that
    // the desktop has minimised meanwhile is left as it is.
    if ((s == ShowState::Normal || s == ShowState::Maximized) && showing())
        SDL_RaiseWindow(window_.get());
}

std::optional<ShowState> HostWindow::observeState(StateSync::Clock::time_point now) {
    return sync_.observeState(actualState(), now);
}

std::optional<Geometry> HostWindow::observeGeometry() {
    // The place and size of a hidden or minimised window are not passed to sync_ as if the user
    // had chosen them.
    if (!showing())
        return std::nullopt;
    Geometry g;
    SDL_GetWindowPosition(window_.get(), &g.x, &g.y);
    SDL_GetWindowSize(window_.get(), &g.width, &g.height);
    return sync_.observeGeometry(g);
}

// The next upload finds no texture and makes a new one from the whole view, whatever areas
// changed.
void HostWindow::textureLost() {
    texture_.reset();
    redraw_ = true;
}

bool HostWindow::withinLargest() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return w <= largest_.x && h <= largest_.y;
}

bool HostWindow::wantsFrame() const {
    // A window stretched past the screens is about to be shrunk back: drawing
    // it now would only make the renderer hold pixels no screen can show.
    // A window shown from shared memory has no frame buffer to draw, unless
    // presents fell back to copying.
    bool redraw = redraw_ && (!sharedShown_ || pixels_->hasPicture());
    // Nothing is cleared here, so a redraw owed to a hidden or oversized window stays owed until
    // it can be drawn.
    return (redraw || pixels_->hasChanges()) && showing() && withinLargest();
}

void HostWindow::upload(const PixelView& view, const std::vector<SDL_Rect>& rects) {
    // Beyond the renderer's limit only the top-left part is shown.
    int width = std::min(view.width, textureLimit_.x);
    int height = std::min(view.height, textureLimit_.y);
    SDL_Rect area{0, 0, width, height};
    // A new or resized texture has no usable contents, so the whole visible part is copied and
    // rects is ignored. If SDL cannot create it, texture_ stays null and renderFrame shows plain
    // white.
    if (!texture_ || width != textureWidth_ || height != textureHeight_) {
        texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, width, height));
        if (!texture_)
            return;
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
        textureWidth_ = width;
        textureHeight_ = height;
        SDL_UpdateTexture(texture_.get(), &area, view.pixels, view.stride);
        return;
    }
    for (const SDL_Rect& r : rects) {
        SDL_Rect part;
        if (!SDL_IntersectRect(&r, &area, &part))
            continue;
        // The stride is in bytes but pixels points to 32-bit words: with a stride of 4096, the
        // part at x 10, y 2 starts at word 2 * 1024 + 10 = 2058.
        const std::uint32_t* first =
            view.pixels + static_cast<std::size_t>(part.y) * (view.stride / 4) + part.x;
        SDL_UpdateTexture(texture_.get(), &part, first, view.stride);
    }
}

void HostWindow::renderFrame() {
    drawFrame();
    // In the same round as the picture, before the compositor draws it.
    if (minimizeAfterFrame_) {
        minimizeAfterFrame_ = false;
        SDL_MinimizeWindow(window_.get());
    }
}

void HostWindow::drawFrame() {
    if (frameBuffer_) {
        if (frameBuffer_->draw(window_.get(), *pixels_, redraw_)) {
            redraw_ = false;
            return;
        }
        SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO, "no frame buffer for a window (%s): using a renderer",
                    SDL_GetError());
        frameBuffer_.reset();
        createRenderer();
        redraw_ = true;
        if (!renderer_)
            return;
    }
    auto use = [this](const PixelView& v, const std::vector<SDL_Rect>& r) { upload(v, r); };
    bool changed = pixels_->takeChanges(use);
    if (!texture_ && !changed)
        pixels_->withAll([&](const PixelView& v) { upload(v, {}); });
    SDL_Renderer* r = renderer_.get();
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderClear(r);
    if (texture_) {
        // Shown at its own size: while the window system catches up with a
        // resize, the rest stays blank rather than stretched.
        SDL_Rect area{0, 0, textureWidth_, textureHeight_};
        SDL_RenderCopy(r, texture_.get(), &area, &area);
    }
    SDL_RenderPresent(r);
    redraw_ = false;
}

} // namespace host::sdl
