// The window tables of the two resolutions: 14 window kinds at 640 x 480
// and 16 at 320 x 200, each resolution's buttons in one array of at most
// 500, its hotspot lists and its named rectangles. The layout sources
// (data-src/layout/windows-640x480.txt and windows-320x200.txt) give them;
// the build generates WINDOW_LAYOUT_HIGH and WINDOW_LAYOUT_LOW from them
// (cmake/window_tables.cmake), and the names of the rectangles
// (UI_RECT_GAME_AREA, ...) in game/ui/window_rects.h.
//
// The records the windows run on are copies in WindowTables: positions,
// sizes and marks change as the windows are used and stay for the rest of
// the run, each resolution's in its own copy.
#pragma once
#include <cstdint>

#include "game/ui/tooltips.h"
#include "game/ui/window_rects.h"
#include "game/ui/window_system.h"

constexpr int WINDOW_TABLE_ROWS = 16;
constexpr int WINDOW_KINDS_HIGH = 14;
constexpr int WINDOW_KINDS_LOW = 16;
constexpr int BUTTON_ARRAY_SIZE = 500;

// A rectangle of the layout, corners included.
struct UiRect {
    int16_t x1, y1, x2, y2;
};

// One resolution's tables as the sources give them. Each window's buttons
// lie together in the button list, in the order of their lines.
struct WindowLayout {
    int16_t window_count;
    Window windows[WINDOW_TABLE_ROWS];       // first button null
    int16_t first_button[WINDOW_TABLE_ROWS]; // its place in `buttons`; -1 none
    int16_t button_count[WINDOW_TABLE_ROWS];
    int16_t buttons_total;
    const Button* buttons; // next null
    int16_t hotspot_rows;  // with the lists' end rows
    const Hotspot* hotspots;
    UiRect rects[UI_RECT_COUNT];
};

extern const WindowLayout WINDOW_LAYOUT_HIGH;
extern const WindowLayout WINDOW_LAYOUT_LOW;

enum TableResolution : uint8_t { TABLES_HIGH = 0, TABLES_LOW = 1 };

struct WindowTables {
    Window windows[2][WINDOW_TABLE_ROWS];
    Button buttons[2][BUTTON_ARRAY_SIZE];
    uint8_t current; // TableResolution in force
};

WindowTables& window_tables();
// Both resolutions' records as the sources give them, the 640 x 480 ones
// in force.
void window_tables_reset();
// The tables of a resolution (1: 320 x 200, any other 640 x 480) in force:
// set_screen_mode calls it through view_hooks().select_window_tables.
void select_window_tables(int resolution);
// The layout of the tables in force.
const WindowLayout& current_window_layout();

// The current table's row of a kind; null outside the table.
Window* window_of_kind(int kind);
// The kind of a row of either table; -1 for none.
int window_kind(const Window* window);
// A named rectangle of the layout in force (UI_RECT_...).
const UiRect& ui_rect(int rect);
// The graphics window set to a rectangle of the layout.
void set_graphics_window_to(int rect);
