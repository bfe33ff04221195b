#include "menu/lone_alt.h"

namespace pm::menu {

bool LoneAlt::feed(USHORT fs, USHORT vk) {
    bool isAlt = (fs & KC_VIRTUALKEY) && vk == VK_ALT;
    if (!isAlt) {
        // Any other key, pressed or released, makes Alt part of a combination.
        armed_ = false;
        return false;
    }
    if (fs & KC_KEYUP) {
        bool lone = armed_;
        armed_ = false;
        return lone;
    }
    if (!(fs & KC_PREVDOWN))
        armed_ = true;
    return false;
}

LoneAlt& LoneAlt::forThread() {
    thread_local LoneAlt detector;
    return detector;
}

} // namespace pm::menu
