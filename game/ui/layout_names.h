// The names the window layouts give windows, buttons and hotspot rows (a
// line's last word `@name` in data-src/layout/windows-*.txt), so that an
// input script can say what it clicks and what it waits for:
//     +200 move to hire.close      # the hire window's close button
//     +0 wait window jukebox
// A button's name starts with its window's name and a dot; a hotspot row's
// name is the screen's and the row's ("panel.build"). The build generates
// both resolutions' names beside their tables (cmake/window_tables.cmake).
#pragma once

#include "game/ui/window_tables.h"

// Each array in the order of the rows it names, null for a row without a
// name; the hotspot names hold a null for each list's end row too.
struct WindowLayoutNames {
    const char* windows[WINDOW_TABLE_ROWS];
    const char* const* buttons;  // by place in the layout's button array
    const char* const* hotspots; // by row of the layout's hotspot table
};

extern const WindowLayoutNames WINDOW_LAYOUT_HIGH_NAMES;
extern const WindowLayoutNames WINDOW_LAYOUT_LOW_NAMES;

// The names of the tables in force.
const WindowLayoutNames& current_layout_names();
// The window kind named `name`, -1 for none.
int named_window_kind(const char* name);
// Where a named button lies in the tables in force: its window's kind and
// its number in the window's list (from 1). False for no such button.
bool named_button(const char* name, int& kind, int& number);
// The row of the hotspot table named `name`, -1 for none.
int named_hotspot_row(const char* name);
