// The desktop's selections: the layer's own where it keeps them, else SDL's
// clipboard and primary selection (SDL serves the latter where the
// compositor offers one, and has nothing elsewhere).
#include "host/sdl/display.h"

namespace host::sdl {

namespace {

struct SdlSelection {
    int (*set)(const char*);
    char* (*get)();
    SDL_bool (*has)();
};

SdlSelection sdlSelection(int which) {
    if (which == QV_PRIMARY)
        return {SDL_SetPrimarySelectionText, SDL_GetPrimarySelectionText,
                SDL_HasPrimarySelectionText};
    return {SDL_SetClipboardText, SDL_GetClipboardText, SDL_HasClipboardText};
}

} // namespace

void Display::setSelectionText(int which, std::string utf8) {
    if (Selection* s = layer_.selection(which))
        s->setText(std::move(utf8));
    else
        sdlSelection(which).set(utf8.c_str());
}

void Display::readSelectionText(int which, Selection::TextAnswer answer) {
    if (Selection* s = layer_.selection(which)) {
        s->readText(std::move(answer));
        return;
    }
    SdlSelection sdl = sdlSelection(which);
    char* text = sdl.has() ? sdl.get() : nullptr;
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
        answer(sdlSelection(which).has() == SDL_TRUE);
}

int Display::selectionConnection() const {
    return selections_ ? selections_->connection() : -1;
}

} // namespace host::sdl
