// A simple scrollable list of text items for the file dialog: one item is
// selected; Up, Down, Page Up, Page Down, Home, End and a typed first letter
// move the selection; the mouse selects with a click, the wheel scrolls.
// The owner hears of a new selection and of Enter or a double-click through
// WM_CONTROL.
#pragma once

#include "pmwin.h"

#include <string>
#include <vector>

namespace pm::dialogs {

inline constexpr const char* kListBoxClass = "#dialoglist";

// WM_CONTROL notification codes (high word of mp1).
inline constexpr USHORT kListSelect = 1;
inline constexpr USHORT kListEnter = 5;

void registerListBoxClass();

// These are called on the list's own thread.
void listSetItems(HWND list, std::vector<std::string> items);
int listSelection(HWND list); // -1 when nothing is selected
std::string listItem(HWND list, int index);
void listSelect(HWND list, int index); // without a notification
int listItemCount(HWND list);
int listTopIndex(HWND list);

} // namespace pm::dialogs
