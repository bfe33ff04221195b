/*
 * Parses an ACCELTABLE block into a list of entries by pulling tokens from the shared cursor until
 * END. An entry ends at the first token after a value or option that is not a comma, so line
 * breaks play no part in separating entries. An empty block gives an empty list, and a fault
 * throws, so no partial list is returned.
 */
#include "accel_statement.h"

#include "pmwin.h"

#include <string_view>

namespace qrc {
namespace {

struct Option {
    std::string_view name;
    std::uint16_t flag;
};

constexpr Option kOptions[] = {
    {"CHAR", AF_CHAR},       {"VIRTUALKEY", AF_VIRTUALKEY}, {"SCANCODE", AF_SCANCODE},
    {"SHIFT", AF_SHIFT},     {"CONTROL", AF_CONTROL},       {"ALT", AF_ALT},
    {"LONEKEY", AF_LONEKEY}, {"SYSCOMMAND", AF_SYSCOMMAND}, {"HELP", AF_HELP},
};

pm::resources::AccelEntry entry(Cursor& in) {
    pm::resources::AccelEntry e;
    if (in.peek().kind == TokenKind::String) {
        Token key = in.next();
        std::string_view text = key.text;
        // A leading '^' means Ctrl just in a two-character string: "^x" is x with AF_CONTROL, "^^"
        // is '^' with AF_CONTROL, and "^" alone is the plain '^' key.
        if (text.size() == 2 && text[0] == '^') {
            e.fs |= AF_CONTROL;
            text.remove_prefix(1);
        }
        if (text.size() != 1)
            in.fail(key, "accelerator key " + key.describe() + " is not one character");
        // Going through unsigned char keeps a byte such as 0xE9 at 233 where char is signed,
        // instead of turning it negative.
        e.key = static_cast<unsigned char>(text[0]);
    } else {
        e.key = in.id("key");
    }
    in.expectComma("the key");
    e.cmd = in.id("command");
    while (in.acceptComma()) {
        Token t = in.next();
        const Option* found = nullptr;
        for (const auto& o : kOptions)
            if (t.kind == TokenKind::Name && t.text == o.name)
                found = &o;
        if (!found)
            in.fail(t, "unknown accelerator option " + t.describe());
        e.fs |= found->flag;
    }
    if (!(e.fs & (AF_VIRTUALKEY | AF_SCANCODE | AF_CHAR)))
        e.fs |= AF_CHAR;
    return e;
}

} // namespace

std::vector<pm::resources::AccelEntry> parseAccelBlock(Cursor& in) {
    int beginLine = in.begin("ACCELTABLE");
    std::vector<pm::resources::AccelEntry> entries;
    while (!in.end("ACCELTABLE", beginLine))
        entries.push_back(entry(in));
    return entries;
}

} // namespace qrc
