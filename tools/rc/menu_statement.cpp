/*
 * Turns the tokens of a menu block into a tree of MenuItem values. parseMenuBlock loops over the
 * items until END and calls itself for a SUBMENU, so nesting in the script becomes nesting in the
 * submenu field. itemFields reads the fields that both keywords share.
 */
#include "menu_statement.h"

#include "pmwin.h"

namespace qrc {
namespace {

using pm::resources::MenuItem;

// text, id [, style [, attribute]]
MenuItem itemFields(Cursor& in, std::uint16_t defaultStyle) {
    MenuItem item;
    item.text = in.text("the item text");
    in.expectComma("the item text");
    item.id = in.id("item id");
    item.style = defaultStyle;
    if (in.acceptComma()) {
        item.style = in.id("item style");
        if (in.acceptComma())
            item.attribute = in.id("item attribute");
    }
    return item;
}

} // namespace

std::vector<MenuItem> parseMenuBlock(Cursor& in, std::string_view owner) {
    int beginLine = in.begin(owner);
    std::vector<MenuItem> items;
    while (!in.end(owner, beginLine)) {
        Token t = in.next();
        if (t.isName("MENUITEM")) {
            if (in.peek().isName("SEPARATOR")) {
                in.next();
                items.push_back({{}, MIS_SEPARATOR, MIA_DISABLED, 0xFFFF, {}});
            } else {
                items.push_back(itemFields(in, MIS_TEXT));
            }
        } else if (t.isName("SUBMENU")) {
            MenuItem item = itemFields(in, MIS_TEXT);
            // OR-ed in after the fields are read, because a style given in the script replaces the
            // default: SUBMENU "File", 2, 0 must still come out marked as a submenu.
            item.style |= MIS_SUBMENU;
            item.submenu = parseMenuBlock(in, "SUBMENU");
            items.push_back(std::move(item));
        } else {
            in.fail(t, "unknown keyword " + t.describe() + " in " + std::string(owner));
        }
    }
    return items;
}

} // namespace qrc
