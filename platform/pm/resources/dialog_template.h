// A dialog resource (RT_DIALOG): the dialog's frame window and its controls,
// in template order, which is also their z-order.
//
// Data: u16 code page, the frame's window record, u16 control count and the
// controls' window records. A window record is u32 class number (0xFFFF00nn
// for a predefined class, 0 for a named one), u16-counted class name (empty
// for a numbered class), u16-counted text, u16 id, i16 x, y, cx, cy (dialog
// units, lower-left origin), u32 style, u32 frame creation flags, u16
// presentation parameter count and per parameter u32 id and u16-counted value.
#pragma once

#include "pm/resources/format.h"
#include "pm/resources/resource_blob.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pm::resources {

// One presentation parameter of a dialog item: an id (PP_*) and its value
// bytes, as the window system's PARAM record holds them. Colours are a
// little-endian 0x00RRGGBB word; font names ("14.Times New Roman Bold") are
// NUL-terminated text.
struct PresParam {
    std::uint32_t id = 0;
    std::vector<std::uint8_t> value;

    bool operator==(const PresParam&) const = default;

    static PresParam makeColor(std::uint32_t id, std::uint32_t rgb);
    static PresParam makeText(std::uint32_t id, std::string_view text);

    // The colour, when the value is exactly one word.
    std::optional<std::uint32_t> color() const;
    // The text up to its NUL, e.g. a PP_FONTNAMESIZE value.
    std::string text() const;
};

struct WindowTemplate {
    std::uint32_t classId = 0; // 0xFFFF00nn for a WC_* class, 0 when className names it
    std::string className;
    std::string text; // in the template's code page; "#n" names icon n for an SS_ICON static
    std::uint16_t id = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t cx = 0;
    std::int16_t cy = 0;
    std::uint32_t style = 0;
    std::uint32_t frameFlags = 0; // FCF_* of a frame window
    std::vector<PresParam> presParams;

    bool operator==(const WindowTemplate&) const = default;

    // The class as WinCreateWindow takes it: a WC_* number in the pointer, or the name.
    const char* windowClass() const;
    const PresParam* findPresParam(std::uint32_t ppId) const;
    // The icon resource id of an SS_ICON static.
    std::optional<std::uint16_t> iconId() const;
};

struct DialogTemplate {
    std::uint16_t codepage = kDefaultCodepage;
    WindowTemplate frame;
    std::vector<WindowTemplate> controls;

    bool operator==(const DialogTemplate&) const = default;

    std::vector<std::uint8_t> encode() const;
    static std::optional<DialogTemplate> decode(std::span<const std::uint8_t> data);
};

std::optional<DialogTemplate> loadDialog(std::uint16_t id,
                                         const ResourceBlob& blob = ResourceBlob::linked());

} // namespace pm::resources
