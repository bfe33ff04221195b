// SDL's keys in the driver interface's terms.
#include "host/sdl/key_map.h"

#include <gtest/gtest.h>

using host::Key;
using host::sdl::keyEventFrom;

namespace {

// Builds a press, or a release when down is false. Fields not set here stay zero, so the event is
// no repeat unless the test marks it.
SDL_KeyboardEvent press(SDL_Keycode sym, SDL_Scancode sc, Uint16 mod = KMOD_NONE,
                        bool down = true) {
    SDL_KeyboardEvent e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.keysym.sym = sym;
    e.keysym.scancode = sc;
    e.keysym.mod = mod;
    return e;
}

TEST(KeyMap, MainAndKeypadEnterAreDifferentKeys) {
    auto enter = keyEventFrom(press(SDLK_RETURN, SDL_SCANCODE_RETURN));
    EXPECT_EQ(enter.key, Key::Enter);
    // SDL numbers Return 40, so this expects a translated scancode rather than SDL's own.
    EXPECT_EQ(enter.scancode, 0x1C);
    auto pad = keyEventFrom(press(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, false));
    EXPECT_EQ(pad.key, Key::KeypadEnter);
    EXPECT_EQ(pad.scancode, 0x5A);
    EXPECT_FALSE(pad.down);
}

TEST(KeyMap, PrintableKeysGiveTheirUnshiftedCharacter) {
    // SDL's keycode stays the plain letter while Shift is held; the modifier shows only in the
    // shift flag, never as a capital in ch.
    auto a = keyEventFrom(press(SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT));
    EXPECT_EQ(a.key, Key::Character);
    EXPECT_EQ(a.ch, U'a');
    EXPECT_TRUE(a.shift);
    EXPECT_EQ(a.scancode, 0x1E);
    // A key of another layout brings its own character.
    auto e = keyEventFrom(press(0xE9, SDL_SCANCODE_2));
    // The keycode decides the character, not the key's position, which here is that of the 2 key.
    EXPECT_EQ(e.key, Key::Character);
    EXPECT_EQ(e.ch, U'\u00E9');
}

TEST(KeyMap, TheKeypadTypesDigitsOnlyWithNumLock) {
    // Both events carry the same keycode and scancode; KMOD_NUM alone turns End into the digit 1.
    auto digit = keyEventFrom(press(SDLK_KP_1, SDL_SCANCODE_KP_1, KMOD_NUM));
    EXPECT_EQ(digit.key, Key::Character);
    EXPECT_EQ(digit.ch, U'1');
    auto end = keyEventFrom(press(SDLK_KP_1, SDL_SCANCODE_KP_1));
    EXPECT_EQ(end.key, Key::End);
}

TEST(KeyMap, TheLeftAltIsAltAndTheRightOneAltGr) {
    auto alt = keyEventFrom(press(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT));
    EXPECT_EQ(alt.key, Key::Alt);
    EXPECT_TRUE(alt.alt);
    auto altGr = keyEventFrom(press(SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT));
    EXPECT_EQ(altGr.key, Key::AltGr);
    // Right Alt must not set the alt flag, or characters typed with AltGr would look like Alt
    // combinations.
    EXPECT_FALSE(altGr.alt);
    // Ctrl or left Alt marks a command. Right Alt and Shift do not, even together, since they take
    // part in typing characters.
    EXPECT_TRUE(host::sdl::commandModifierHeld(KMOD_LCTRL));
    EXPECT_TRUE(host::sdl::commandModifierHeld(KMOD_LALT));
    EXPECT_FALSE(host::sdl::commandModifierHeld(KMOD_RALT | KMOD_SHIFT));
}

TEST(KeyMap, FunctionKeysAndRepeats) {
    auto f10 = keyEventFrom(press(SDLK_F10, SDL_SCANCODE_F10));
    EXPECT_EQ(f10.key, Key::F10);
    EXPECT_EQ(f10.scancode, 0x44);
    SDL_KeyboardEvent held = press(SDLK_F12, SDL_SCANCODE_F12);
    // A held key arrives as further key-down events, which only this field tells apart from the
    // first press.
    held.repeat = 1;
    auto f12 = keyEventFrom(held);
    EXPECT_EQ(f12.key, Key::F12);
    EXPECT_TRUE(f12.repeat);
}

} // namespace
