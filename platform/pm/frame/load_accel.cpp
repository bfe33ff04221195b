// WinLoadAccelTable: an accelerator table from the program's resources.
#include "core/window_system.h"
#include "pm/resources/accel_table.h"

// The HAB and module handle are ignored, and only the low 16 bits of the id count: 65537 looks up
// table 1.
HACCEL WinLoadAccelTable(HAB, HMODULE, ULONG idAccelTable) {
    auto table = pm::resources::loadAccelTable(static_cast<std::uint16_t>(idAccelTable));
    if (!table) {
        pm::setLastError(PMERR_RESOURCE_NOT_FOUND);
        return NULLHANDLE;
    }
    std::vector<ACCEL> entries;
    for (const auto& e : table->entries)
        entries.push_back(ACCEL{e.fs, e.key, e.cmd});
    return pm::createAccelTable(std::move(entries));
}
