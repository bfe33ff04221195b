/*
 * Collects the compiled resources in the order they are added, refuses a second one of the same
 * type and id, and passes the list to the resource file writer.
 */
#include "resource_set.h"

#include "pmwin.h"

namespace qrc {

std::string typeName(std::uint16_t type) {
    switch (type) {
    case RT_POINTER:
        return "POINTER";
    case RT_BITMAP:
        return "BITMAP";
    case RT_MENU:
        return "MENU";
    case RT_DIALOG:
        return "DLGTEMPLATE";
    case RT_ACCELTABLE:
        return "ACCELTABLE";
    default:
        return "type " + std::to_string(type);
    }
}

void ResourceSet::add(std::uint16_t type, std::uint16_t id, std::vector<std::uint8_t> data,
                      const Location& where) {
    // Ids clash only within a type: BITMAP 1 and MENU 1 can coexist. The check comes first, so a
    // refused resource leaves the set unchanged.
    for (std::size_t i = 0; i < resources_.size(); ++i) {
        if (resources_[i].type == type && resources_[i].id == id)
            throw CompileError(where, "duplicate " + typeName(type) + " resource " +
                                          std::to_string(id) + " (first defined at " +
                                          places_[i].file + ":" + std::to_string(places_[i].line) +
                                          ")");
    }
    resources_.push_back({type, id, std::move(data)});
    // places_ runs parallel to resources_: entry i of both describes the same resource, so they
    // must grow together.
    places_.push_back(where);
}

std::vector<std::uint8_t> ResourceSet::binary() const {
    return pm::resources::writeResourceFile(resources_);
}

} // namespace qrc
