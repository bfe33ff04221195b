// Everything the driver thread owns once SDL is up: the host windows, the
// pointer shapes, and the pacing of frames. Commands from other threads and
// SDL's events are both handled here, on that thread alone.
#pragma once

#include "host/driver.h"
#include "host/sdl/commit_order.h"
#include "host/sdl/cursors.h"
#include "host/sdl/desktop_layer.h"
#include "host/sdl/desktop_scale.h"
#include "host/sdl/host_window.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>

namespace host::sdl {

class Display {
public:
    // largest: the desktop's extent, beyond which no window is drawn; scale:
    // the pixels of a unit, for what goes to the event sink; layer: what the
    // window system adds to SDL.
    Display(const std::atomic<EventSink*>& sink, SDL_Point largest, DesktopScale scale,
            DesktopLayer& layer);
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // target: how the window system's threads present the window straight
    // from their surfaces; nullptr when they copy into pixels.
    void createWindow(HostWindowId id, const WindowOptions& options,
                      std::shared_ptr<WindowPixels> pixels, std::shared_ptr<DirectTarget> target);
    void destroyWindow(HostWindowId id);
    HostWindow* window(HostWindowId id);
    void setCursor(HostWindowId id, Cursor c);
    void setMouseCapture(bool on);
    void setTextInputArea(HostWindowId id, SDL_Rect unitsFromTop);

    void stop() { running_ = false; }
    bool running() const { return running_; }

    void handle(const SDL_Event& e); // display_events.cpp

    // The desktop's selections (display_selection.cpp), QV_CLIPBOARD or
    // QV_PRIMARY. Answers may come in a later round, when the text comes
    // from another program.
    void setSelectionText(int which, std::string utf8);
    void readSelectionText(int which, Selection::TextAnswer answer);
    void hasSelectionText(int which, Selection::BoolAnswer answer);
    // The selections' own connection to wait on; -1 without one.
    int selectionConnection() const;

    // Applies what the round of commands asked for, reports what the desktop
    // changed meanwhile and draws a frame when one is due. Returns how long
    // the thread may wait for events (milliseconds, -1 for no limit).
    int finishRound();
    // Called once SDL has no more events for this round.
    void endOfEvents();

private:
    using Clock = std::chrono::steady_clock;
    // At most this many frames a second; presents arriving faster coalesce.
    static constexpr auto kFrameInterval = std::chrono::milliseconds(16);

    EventSink* sink() const { return sink_.load(); }
    HostWindow* bySdlId(Uint32 sdlId);
    void reportState(HostWindow& w);
    void reportGeometry(HostWindow& w);
    void windowEvent(const SDL_WindowEvent& e);
    void keyEvent(const SDL_KeyboardEvent& e);
    void textEvent(const SDL_TextInputEvent& e);
    void composing(const char* utf8, int caretInCharacters);
    void mouseEvent(const SDL_Event& e);
    void drawFrames();
    int waitTime(Clock::time_point now) const;

    const std::atomic<EventSink*>& sink_;
    SDL_Point largest_;
    DesktopScale scale_;
    DesktopLayer& layer_;

    std::map<HostWindowId, std::unique_ptr<HostWindow>> windows_;
    Cursors cursors_;
    // The layer's selections' connection, when they have one of their own.
    SelectionConnection* selections_;
    Clock::time_point lastFrame_{};
    Uint16 lastKeyMod_ = 0;
    CommitOrder commitOrder_;
    bool running_ = true;
};

} // namespace host::sdl
