/*
 * Turns one SDL keyboard event into the driver interface's key event. The scan code comes from the
 * key's physical position through a fixed table, while the key itself comes from SDL's keycode,
 * which follows the keyboard layout. keyEventFrom tries three sources in order: a named key, then
 * a character of the keypad, then a printable keycode. The first that matches decides, and if none
 * does, the event leaves with its state, modifiers and scan code alone. Nothing here keeps state
 * between events, since Num Lock and the other modifiers are read from the event.
 */
#include "host/sdl/key_map.h"

namespace host::sdl {

namespace {

// Gives None for whatever has no name of its own, which sends keyEventFrom on to look for a
// character. numLock matters only for the keypad's digits and period; keypad Enter is settled
// before it is looked at.
Key keyFor(SDL_Keycode k, bool numLock) {
    switch (k) {
    case SDLK_RETURN:
        return Key::Enter;
    case SDLK_KP_ENTER:
        return Key::KeypadEnter;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_INSERT:
        return Key::Insert;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_PAGEUP:
        return Key::PageUp;
    case SDLK_PAGEDOWN:
        return Key::PageDown;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return Key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return Key::Ctrl;
    // The two Alt keys stay apart: the left one makes commands, the right one is AltGr.
    // keyEventFrom sets its alt flag by the same rule.
    case SDLK_LALT:
        return Key::Alt;
    case SDLK_RALT:
    case SDLK_MODE:
        return Key::AltGr;
    case SDLK_CAPSLOCK:
        return Key::CapsLock;
    case SDLK_NUMLOCKCLEAR:
        return Key::NumLock;
    case SDLK_SCROLLLOCK:
        return Key::ScrollLock;
    case SDLK_PAUSE:
        return Key::Pause;
    case SDLK_PRINTSCREEN:
        return Key::PrintScreen;
    case SDLK_APPLICATION:
    case SDLK_MENU:
        return Key::Menu;
    default:
        break;
    }
    // Works by offset, so F1 to F12 must be consecutive in Key as they are in SDL: F5 is SDLK_F1 +
    // 4 and becomes Key::F1 + 4. F13 and above end as None.
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    // Keypad 5 has no cursor meaning here, so it gives None and still comes out as the character
    // 5.
    if (!numLock) {
        // Without Num Lock the keypad moves the cursor.
        switch (k) {
        case SDLK_KP_0:
            return Key::Insert;
        case SDLK_KP_PERIOD:
            return Key::Delete;
        case SDLK_KP_1:
            return Key::End;
        case SDLK_KP_2:
            return Key::Down;
        case SDLK_KP_3:
            return Key::PageDown;
        case SDLK_KP_4:
            return Key::Left;
        case SDLK_KP_6:
            return Key::Right;
        case SDLK_KP_7:
            return Key::Home;
        case SDLK_KP_8:
            return Key::Up;
        case SDLK_KP_9:
            return Key::PageUp;
        default:
            break;
        }
    }
    return Key::None;
}

// The character printed on a keypad key, or 0 for other keys, which the caller reads as no match.
// SDL numbers the keypad 1 to 9 and then 0, so the digits from 1 are computed (keypad 7 is '1' +
// 6) and 0 needs its own case.
char32_t keypadCharacter(SDL_Keycode k) {
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return U'1' + static_cast<char32_t>(k - SDLK_KP_1);
    switch (k) {
    case SDLK_KP_0:
        return U'0';
    case SDLK_KP_PERIOD:
        return U'.';
    case SDLK_KP_DIVIDE:
        return U'/';
    case SDLK_KP_MULTIPLY:
        return U'*';
    case SDLK_KP_MINUS:
        return U'-';
    case SDLK_KP_PLUS:
        return U'+';
    default:
        return 0;
    }
}

// The scan codes of the original keyboard interface: the PC's own codes for
// the main block, and codes of 0x5A and above for the keys it added later.
struct ScanCode {
    // The physical key, independent of layout and Num Lock.
    SDL_Scancode sdl;
    std::uint8_t code;
};

// A plain array, not a map: it must outlive the driver thread at exit.
constexpr ScanCode kScanCodes[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_KP_ENTER, 0x5A},
    {SDL_SCANCODE_RCTRL, 0x5B},
    {SDL_SCANCODE_KP_DIVIDE, 0x5C},
    {SDL_SCANCODE_PRINTSCREEN, 0x5D},
    {SDL_SCANCODE_APPLICATION, 0x7F},
    {SDL_SCANCODE_RALT, 0x5E},
    {SDL_SCANCODE_PAUSE, 0x5F},
    {SDL_SCANCODE_HOME, 0x60},
    {SDL_SCANCODE_UP, 0x61},
    {SDL_SCANCODE_PAGEUP, 0x62},
    {SDL_SCANCODE_LEFT, 0x63},
    {SDL_SCANCODE_RIGHT, 0x64},
    {SDL_SCANCODE_END, 0x65},
    {SDL_SCANCODE_DOWN, 0x66},
    {SDL_SCANCODE_PAGEDOWN, 0x67},
    {SDL_SCANCODE_INSERT, 0x68},
    {SDL_SCANCODE_DELETE, 0x69},
};

// Searches the table from the front, so the first entry for a key would win. A key that is not
// listed gives 0, a code no entry uses.
std::uint8_t scanCodeFor(SDL_Scancode s) {
    for (const ScanCode& each : kScanCodes)
        if (each.sdl == s)
            return each.code;
    return 0;
}

// SDL's keycode is the character itself for keys that type one, and the scan code with
// SDLK_SCANCODE_MASK set for the rest. So 'a' (0x61) passes, while F1 or a keypad digit fails on
// the mask; control codes and Delete (0x7F) are shut out by value.
bool printable(SDL_Keycode k) {
    return k >= 0x20 && k != 0x7F && (k & SDLK_SCANCODE_MASK) == 0;
}

} // namespace

KeyEvent keyEventFrom(const SDL_KeyboardEvent& e) {
    KeyEvent out;
    const SDL_Keysym& ks = e.keysym;
    out.down = e.state == SDL_PRESSED;
    out.repeat = e.repeat != 0;
    out.shift = (ks.mod & KMOD_SHIFT) != 0;
    out.ctrl = (ks.mod & KMOD_CTRL) != 0;
    out.alt = (ks.mod & KMOD_LALT) != 0;
    // Set before the first return, so named keys and characters carry it alike.
    out.scancode = scanCodeFor(ks.scancode);
    out.key = keyFor(ks.sym, (ks.mod & KMOD_NUM) != 0);
    // A named key has no character: ch keeps its default. Space ends here too, as Key::Space.
    if (out.key != Key::None)
        return out;
    // Must be asked apart from printable, which refuses keypad keycodes because they carry the
    // scan code mask.
    if (char32_t c = keypadCharacter(ks.sym)) {
        out.key = Key::Character;
        out.ch = c;
    } else if (printable(ks.sym)) {
        out.key = Key::Character;
        // The keycode does not reflect Shift: Shift+A arrives as 'a' with the shift flag set.
        out.ch = static_cast<char32_t>(ks.sym);
    }
    return out;
}

// Either Ctrl key counts, but KMOD_RALT is left out of the mask, so AltGr alone gives false.
bool commandModifierHeld(Uint16 mod) {
    return (mod & (KMOD_CTRL | KMOD_LALT)) != 0;
}

} // namespace host::sdl
