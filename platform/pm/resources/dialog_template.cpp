/*
 * Turns a dialog into resource bytes and back, using one window record layout for the frame and
 * the controls, so writeWindow and readWindow must keep the same field order. Reading leans on the
 * reader's lasting failure flag: decode tests it after the last control and drops the whole dialog
 * if a read ran past the end. The remaining functions interpret stored values, such as the class
 * pointer for window creation or an icon number held as text.
 */
#include "pm/resources/dialog_template.h"

#include "pm/resources/byte_reader.h"
#include "pm/resources/byte_writer.h"

#include "pmwin.h"

#include <algorithm>
#include <charconv>

namespace pm::resources {
namespace {

void writeWindow(ByteWriter& out, const WindowTemplate& w) {
    out.u32(w.classId);
    // A nonzero classId wins: the name is then written empty, so a className set beside it does
    // not survive a round trip.
    out.counted(w.classId != 0 ? std::string_view{} : std::string_view{w.className});
    out.counted(w.text);
    out.u16(w.id);
    out.i16(w.x);
    out.i16(w.y);
    out.i16(w.cx);
    out.i16(w.cy);
    out.u32(w.style);
    out.u32(w.frameFlags);
    out.u16(static_cast<std::uint16_t>(w.presParams.size()));
    for (const auto& p : w.presParams) {
        out.u32(p.id);
        out.counted(
            std::string_view(reinterpret_cast<const char*>(p.value.data()), p.value.size()));
    }
}

WindowTemplate readWindow(ByteReader& in) {
    WindowTemplate w;
    w.classId = in.u32();
    w.className = in.counted();
    w.text = in.counted();
    w.id = in.u16();
    w.x = in.i16();
    w.y = in.i16();
    w.cx = in.i16();
    w.cy = in.i16();
    w.style = in.u32();
    w.frameFlags = in.u32();
    std::uint16_t count = in.u16();
    // A failed reader yields zeros, so without the ok() test a damaged count could add up to 65535
    // empty parameters.
    for (std::uint16_t i = 0; i < count && in.ok(); ++i) {
        PresParam p;
        p.id = in.u32();
        auto value = in.take(in.u16());
        p.value.assign(value.begin(), value.end());
        w.presParams.push_back(std::move(p));
    }
    return w;
}

} // namespace

PresParam PresParam::makeColor(std::uint32_t id, std::uint32_t rgb) {
    PresParam p{id, {}};
    for (int i = 0; i < 4; ++i)
        p.value.push_back(static_cast<std::uint8_t>(rgb >> (8 * i)));
    return p;
}

PresParam PresParam::makeText(std::uint32_t id, std::string_view text) {
    PresParam p{id, {text.begin(), text.end()}};
    // The NUL belongs to the stored value and counts in its length: "8.Helv" becomes 7 bytes.
    p.value.push_back(0);
    return p;
}

std::optional<std::uint32_t> PresParam::color() const {
    if (value.size() != 4)
        return std::nullopt;
    std::uint32_t rgb = 0;
    for (int i = 0; i < 4; ++i)
        rgb |= static_cast<std::uint32_t>(value[i]) << (8 * i);
    return rgb;
}

std::string PresParam::text() const {
    auto end = std::find(value.begin(), value.end(), std::uint8_t{0});
    return std::string(value.begin(), end);
}

const char* WindowTemplate::windowClass() const {
    // This pointer carries a number and must not be dereferenced. The one returned below points
    // into className and holds only while this template and its name stay unchanged.
    if (classId != 0)
        return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(classId));
    return className.c_str();
}

const PresParam* WindowTemplate::findPresParam(std::uint32_t ppId) const {
    // With duplicate ids the first one wins. The result points into presParams, so adding or
    // removing parameters can invalidate it.
    for (const auto& p : presParams)
        if (p.id == ppId)
            return &p;
    return nullptr;
}

std::optional<std::uint16_t> WindowTemplate::iconId() const {
    // The static's kind is the style's low nibble; the bits above it are text flags.
    auto staticClass = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(WC_STATIC));
    if (classId != staticClass || (style & 0x0F) != SS_ICON)
        return std::nullopt;
    std::string_view digits(text);
    if (digits.starts_with('#'))
        digits.remove_prefix(1);
    std::uint16_t id = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // from_chars stops at the first non-digit and reports overflow in ec. "#12" and "12" give 12,
    // while "12a" leaves end short of the text and "70000" does not fit 16 bits, so both are
    // refused.
    if (ec != std::errc{} || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return id;
}

std::vector<std::uint8_t> DialogTemplate::encode() const {
    ByteWriter out;
    out.u16(codepage);
    writeWindow(out, frame);
    out.u16(static_cast<std::uint16_t>(controls.size()));
    for (const auto& c : controls)
        writeWindow(out, c);
    return out.take();
}

std::optional<DialogTemplate> DialogTemplate::decode(std::span<const std::uint8_t> data) {
    ByteReader in(data);
    DialogTemplate dialog;
    dialog.codepage = in.u16();
    dialog.frame = readWindow(in);
    std::uint16_t count = in.u16();
    for (std::uint16_t i = 0; i < count && in.ok(); ++i)
        dialog.controls.push_back(readWindow(in));
    if (!in.ok())
        return std::nullopt;
    return dialog;
}

std::optional<DialogTemplate> loadDialog(std::uint16_t id, const ResourceBlob& blob) {
    auto data = blob.find(RT_DIALOG, id);
    return data ? DialogTemplate::decode(*data) : std::nullopt;
}

} // namespace pm::resources
