// The desktop's selections: the layer's own where it keeps them, else SDL's
// clipboard (and no text selected last).
#include "host/sdl/display.h"

namespace host::sdl {

void Display::setSelectionText(int which, std::string utf8) {
    if (Selection* s = layer_.selection(which))
        s->setText(std::move(utf8));
    else if (which == QV_CLIPBOARD)
        SDL_SetClipboardText(utf8.c_str());
}

void Display::readSelectionText(int which, Selection::TextAnswer answer) {
    if (Selection* s = layer_.selection(which)) {
        s->readText(std::move(answer));
        return;
    }
    if (which != QV_CLIPBOARD || !SDL_HasClipboardText()) {
        answer(std::nullopt);
        return;
    }
    char* text = SDL_GetClipboardText();
    if (!text) {
        answer(std::nullopt);
        return;
    }
    std::string s(text);
    SDL_free(text);
    answer(std::move(s));
}

void Display::hasSelectionText(int which, Selection::BoolAnswer answer) {
    if (Selection* s = layer_.selection(which))
        s->hasText(std::move(answer));
    else
        answer(which == QV_CLIPBOARD && SDL_HasClipboardText() == SDL_TRUE);
}

int Display::selectionConnection() const {
    return selections_ ? selections_->connection() : -1;
}

} // namespace host::sdl
