// A simple scrollable list of text items, for the file dialog and, as the
// public list box class, for programs: one item is selected; Up, Down, Page
// Up, Page Down, Home, End and a typed first letter move the selection; the
// mouse selects with a click, the wheel scrolls. The owner hears of a new
// selection and of Enter or a double-click through WM_CONTROL.
#pragma once

#include "pmwin.h"

#include <string>
#include <vector>

namespace pm::dialogs {

inline constexpr const char* kListBoxClass = "#dialoglist";

// WM_CONTROL notification codes (high word of mp1).
inline constexpr USHORT kListSelect = LN_SELECT;
inline constexpr USHORT kListEnter = LN_ENTER;

// The dialog's list and the public class; the public one answers the list
// box messages and tells of every click on an item, as programs expect.
void registerListBoxClasses();

// These are called on the list's own thread.
void listSetItems(HWND list, std::vector<std::string> items);
int listSelection(HWND list); // -1 when nothing is selected
std::string listItem(HWND list, int index);
void listSelect(HWND list, int index); // without a notification
int listItemCount(HWND list);
int listTopIndex(HWND list);

} // namespace pm::dialogs
