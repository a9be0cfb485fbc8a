/*
 * Finds windows, buttons and hotspot rows by name in the generated name tables of whichever
 * resolution's tables are in force. Each lookup scans the rows in order and returns the first
 * match.
 */
#include "game/ui/layout_names.h"

#include <cstring>

namespace {

// A null on either side never matches, so unnamed rows are skipped and a null name finds nothing.
bool same(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

} // namespace

const WindowLayoutNames& current_layout_names()
{
    // The low-resolution names when the low tables are in force, otherwise the high ones.
    return window_tables().current == TABLES_LOW ? WINDOW_LAYOUT_LOW_NAMES : WINDOW_LAYOUT_HIGH_NAMES;
}

int named_window_kind(const char* name)
{
    const WindowLayoutNames& names = current_layout_names();
    for (int kind = 0; kind < current_window_layout().window_count; ++kind)
        if (same(names.windows[kind], name))
            return kind;
    return -1;
}

bool named_button(const char* name, int& kind, int& number)
{
    const WindowLayout& layout = current_window_layout();
    const WindowLayoutNames& names = current_layout_names();
    // A button's name sits at first_button[kind] + number - 1. When nothing matches, kind and
    // number are left at the values where the loops ended.
    for (kind = 0; kind < layout.window_count; ++kind)
        for (number = 1; number <= layout.button_count[kind]; ++number)
            if (same(names.buttons[layout.first_button[kind] + number - 1], name))
                return true;
    return false;
}

int named_hotspot_row(const char* name)
{
    const WindowLayout& layout = current_window_layout();
    const WindowLayoutNames& names = current_layout_names();
    for (int row = 0; row < layout.hotspot_rows; ++row)
        if (same(names.hotspots[row], name))
            return row;
    return -1;
}
