// What a message box style asks for: its buttons (in order, with their
// results), which of them is the default, and its icon.
#pragma once

#include "controls/system_icons.h"
#include "pmwin.h"

#include <optional>
#include <string>
#include <vector>

namespace pm::dialogs {

struct MessageBoxButton {
    std::string label; // with the "~" of its mnemonic
    ULONG id;          // MBID_*
};

struct MessageBoxContent {
    std::vector<MessageBoxButton> buttons; // never empty
    std::size_t defaultIndex = 0;
    std::optional<SystemIcon> icon;

    bool has(ULONG id) const;
    ULONG defaultId() const { return buttons[defaultIndex].id; }
};

MessageBoxContent messageBoxContent(ULONG style);

} // namespace pm::dialogs
