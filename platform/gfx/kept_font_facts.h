// The process's font facts kept between runs, and the check that keeps them
// true: facts taken from the file are measured again on a thread of their
// own, and the file is rewritten when they changed.
#pragma once

#include "gfx/font_facts.h"

#include <chrono>
#include <optional>
#include <string_view>

namespace gfx {

std::optional<FontFacts> findKeptFontFacts(std::string_view fontName);
// Keeps facts measured in this process, writing the file when they are new.
void keepFontFacts(std::string_view fontName, const FontFacts& measured);
// Measures the font again soon, on another thread, and keeps what it finds.
void checkKeptFontFacts(std::string_view fontName);
// Whether every check asked for so far finished within the time given.
bool keptFontFactsChecked(std::chrono::milliseconds within);

// Measures a font by its window-system name on the calling thread.
FontFacts measureFont(std::string_view fontName);

} // namespace gfx
