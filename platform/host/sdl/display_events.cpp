// SDL's events, turned into calls of the window system's event sink.
#include "base/utf8.h"
#include "host/sdl/display.h"
#include "host/sdl/key_map.h"

#include <algorithm>

namespace host::sdl {

void Display::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        keyEvent(e.key);
        break;
    case SDL_TEXTINPUT:
        textEvent(e.text);
        break;
    case SDL_TEXTEDITING:
        composing(e.edit.text, e.edit.start);
        break;
    case SDL_TEXTEDITING_EXT:
        // Text too long for the event itself; it is ours to free.
        composing(e.editExt.text, e.editExt.start);
        // Freed only after composing returns; it works on its own copy of the text.
        SDL_free(e.editExt.text);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        mouseEvent(e);
        break;
    case SDL_WINDOWEVENT:
        windowEvent(e.window);
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // The event names no window here, so each one is told that its texture is gone.
        for (auto& [id, w] : windows_)
            w->textureLost();
        break;
    default:
        break;
    }
}

// The order matters: a press first releases text that commitOrder_ holds, and only then does the
// key itself reach the sink.
void Display::keyEvent(const SDL_KeyboardEvent& e) {
    if (e.state == SDL_PRESSED) {
        // Taken from presses only. The text event carries no modifiers, so textEvent judges it by
        // those of the last key pressed, even if they have been let go since.
        lastKeyMod_ = e.keysym.mod;
        commitOrder_.keyPressed();
    }
    if (EventSink* sink = this->sink())
        sink->key(keyEventFrom(e));
}

void Display::textEvent(const SDL_TextInputEvent& e) {
    // With Ctrl or Alt the key event itself carries the character.
    if (commandModifierHeld(lastKeyMod_))
        return;
    commitOrder_.text(e.text);
}

void Display::endOfEvents() {
    commitOrder_.endOfEvents();
}

void Display::composing(const char* utf8, int caretInCharacters) {
    if (!utf8)
        return;
    std::string text(utf8);
    // Updated before the sink is looked up, so the order of commits stays right even when nobody
    // listens. An empty text means the composition has ended.
    commitOrder_.composing(!text.empty());
    EventSink* sink = this->sink();
    if (!sink)
        return;
    // SDL counts the caret in characters; the sink wants bytes.
    std::size_t caret =
        base::charPosAt(text, static_cast<std::size_t>(std::max(caretInCharacters, 0)));
    // In "éa" a caret after the first character goes out as 2, since é takes two bytes in UTF-8. A
    // negative start was raised to 0.
    sink->composing(text, caret);
}

namespace {

// Other buttons, such as those on the side of a mouse, map to None, and mouseEvent drops their
// events.
MouseButton buttonFor(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    default:
        return MouseButton::None;
    }
}

} // namespace

// Each case fills in SDL's own coordinates and window id; the part after the switch, shared by
// all, finds the window, converts to units and adds the modifiers.
void Display::mouseEvent(const SDL_Event& e) {
    MouseEvent m;
    Uint32 sdlWindow = 0;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        sdlWindow = e.motion.windowID;
        m.action = MouseAction::Move;
        m.x = e.motion.x;
        m.y = e.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        sdlWindow = e.button.windowID;
        m.action = e.type == SDL_MOUSEBUTTONDOWN ? MouseAction::Down : MouseAction::Up;
        m.button = buttonFor(e.button.button);
        if (m.button == MouseButton::None)
            return;
        // The clicks below turn 1, 2, 3, 4 into 1, 2, 1, 2, and 0 into 1.
        m.x = e.button.x;
        m.y = e.button.y;
        // SDL counts on (3 for a triple click); a double-click is a pair,
        // after which counting starts again.
        m.clicks = e.button.clicks == 0 ? 1 : (e.button.clicks - 1) % 2 + 1;
        break;
    case SDL_MOUSEWHEEL: {
        sdlWindow = e.wheel.windowID;
        // SDL negates the amounts when the direction is flipped; the sign undoes that, so the sink
        // sees one convention.
        int sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        m.action = MouseAction::Wheel;
        m.wheelY = e.wheel.y * sign;
        m.wheelX = e.wheel.x * sign;
        m.x = e.wheel.mouseX;
        m.y = e.wheel.mouseY;
        // No whole step in either direction, so there is nothing to scroll.
        if (m.wheelX == 0 && m.wheelY == 0)
            return;
        break;
    }
    default:
        return;
    }
    // No match means a window already destroyed or one not made here; its events are dropped.
    HostWindow* w = bySdlId(sdlWindow);
    EventSink* sink = this->sink();
    if (!w || !sink)
        return;
    // SDL's mouse events carry no modifiers, so the state at the time of handling is used.
    SDL_Keymod mod = SDL_GetModState();
    m.window = w->id();
    // Rounded down to the unit the pixel lies in: at factor 2, pixel 5 is unit 2.
    m.x = scale_.toUnits(m.x);
    m.y = scale_.toUnits(m.y);
    m.shift = (mod & KMOD_SHIFT) != 0;
    m.ctrl = (mod & KMOD_CTRL) != 0;
    // Left Alt only: the right one is AltGr on many keyboard layouts.
    m.alt = (mod & KMOD_LALT) != 0;
    sink->mouse(m);
}

void Display::windowEvent(const SDL_WindowEvent& e) {
    HostWindow* w = bySdlId(e.windowID);
    EventSink* sink = this->sink();
    if (!w || !sink)
        return;
    switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        // The state goes out before the geometry, so the sink knows why the size changed when it
        // hears of it.
        reportState(*w);
        reportGeometry(*w);
        // Only marks the window; finishRound draws it when the next frame is due.
        w->needRedraw();
        break;
    case SDL_WINDOWEVENT_MOVED:
        reportGeometry(*w);
        break;
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        reportGeometry(*w);
        w->needRedraw();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        w->needRedraw();
        // Nothing of it was ever presented: ask for all of it.
        if (!w->hasContent())
            sink->exposed(w->id());
        break;
    case SDL_WINDOWEVENT_CLOSE:
        // Only a request: the window stays until destroyWindow is called for it.
        sink->closeRequested(w->id());
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        sink->focusChanged(w->id(), true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        sink->focusChanged(w->id(), false);
        break;
    case SDL_WINDOWEVENT_ENTER:
        // Catches up with a cursor that setCursor stored while the pointer was outside this
        // window.
        cursors_.show(w->cursor());
        break;
    default:
        break;
    }
}

} // namespace host::sdl
