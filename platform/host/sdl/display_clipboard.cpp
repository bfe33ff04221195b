// The desktop's clipboard: on X11 our own, elsewhere SDL's.
#include "host/sdl/display.h"

namespace host::sdl {

void Display::setClipboardText(std::string utf8) {
    if (clipboard_)
        clipboard_->setText(std::move(utf8));
    else
        SDL_SetClipboardText(utf8.c_str());
}

// Without our own clipboard the answer is called before this returns, with nullopt when there is
// no text to give.
void Display::readClipboardText(X11Clipboard::TextAnswer answer) {
    if (clipboard_) {
        clipboard_->readText(std::move(answer));
        return;
    }
    if (!SDL_HasClipboardText()) {
        answer(std::nullopt);
        return;
    }
    char* text = SDL_GetClipboardText();
    if (!text) {
        answer(std::nullopt);
        return;
    }
    // Copied so that SDL's buffer can be freed before the answer runs; the answer gets a string of
    // its own.
    std::string s(text);
    SDL_free(text);
    answer(std::move(s));
}

void Display::hasClipboardText(X11Clipboard::BoolAnswer answer) {
    if (clipboard_)
        clipboard_->hasText(std::move(answer));
    else
        answer(SDL_HasClipboardText() == SDL_TRUE);
}

// The driver thread adds this descriptor to its poll when it is not negative.
int Display::clipboardConnection() const {
    return clipboard_ ? clipboard_->connection() : -1;
}

} // namespace host::sdl
