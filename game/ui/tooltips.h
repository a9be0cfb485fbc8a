// Hotspots and tooltips: rectangles of a screen whose explanation shows in
// a small box once the pointer has rested on them, and the box machinery
// that the information boxes (info_box.h) share.
//
// How a screen gets tooltips
// --------------------------
// 1. Its rows: one `hotspot` line per rectangle in both layout sources
//    (data-src/layout/windows-640x480.txt and windows-320x200.txt), under
//    the screen's number (HOTSPOT_SCREEN_... below; both resolutions give
//    a list the same number of rows): the rectangle's corners (relative to
//    the origin the screen passes; a window's rows hold screen coordinates
//    for its table position), a text id of language section 31, an
//    argument and a provider ("-" for none).
// 2. A provider writes a text that depends on the game into the tooltip
//    text, reading the row's argument; writing nothing shows no tooltip:
//        void hire_qualification_tip(const Hotspot* row)
//        {
//            if (shown_applicant_has(row->argument))
//                set_tooltip_text(ui_text(31, row->text));
//        }
// 3. Every frame the screen is shown, its owner calls
//        check_hotspot_tooltip(origin_x, origin_y, HOTSPOT_SCREEN_...);
//    and the main loop draws the tooltip at the end of the frame
//    (draw_tooltip).
#pragma once
#include <cstdint>

#include "game/ui/string_lists.h"

// A tooltip row: an inclusive rectangle, relative to the origin its screen
// passes, its text (language section 31) and, for a text of the game's
// state, a provider. A row with x1 HOTSPOT_LIST_END ends a list,
// HOTSPOT_TABLE_END the last list and the table.
struct Hotspot;
using TooltipProvider = void (*)(const Hotspot* row);
struct Hotspot {
    int16_t x1, y1, x2, y2;
    uint16_t text;
    uint16_t argument;
    TooltipProvider provider;
};
constexpr int16_t HOTSPOT_LIST_END = -1;
constexpr int16_t HOTSPOT_TABLE_END = -2;
constexpr int HOTSPOT_SCREENS = 27;

// The hotspot screens and who shows them (origin passed).
enum HotspotScreen : uint8_t {
    HOTSPOT_SCREEN_BUILD_ROOM = 2,       // build-room window ((0, 0) and the window's corner)
    HOTSPOT_SCREEN_CONTROL_PANEL = 3,    // the control panel with the game view
    HOTSPOT_SCREEN_HIRE = 4,             // hire window (the window's corner)
    HOTSPOT_SCREEN_FURNISH = 5,          // furnish window
    HOTSPOT_SCREEN_STAFF_MANAGEMENT = 6, // staff management screen
    HOTSPOT_SCREEN_QUEUE = 7,            // room queue window (and 18)
    HOTSPOT_SCREEN_CONFIRM = 8,          // confirmation box
    HOTSPOT_SCREEN_PATIENT = 9,          // patient window
    HOTSPOT_SCREEN_STAFF = 10,           // staff window of other staff
    HOTSPOT_SCREEN_MACHINE = 11,         // machine window
    HOTSPOT_SCREEN_HANDYMAN = 12,        // staff window of a handyman
    HOTSPOT_SCREEN_ROOM_EDIT = 13,       // room edit window (the window's corner)
    HOTSPOT_SCREEN_CASEBOOK = 14,
    HOTSPOT_SCREEN_BANK_STATEMENT = 15,
    HOTSPOT_SCREEN_RESEARCH = 16,
    HOTSPOT_SCREEN_GRAPHS = 17,
    HOTSPOT_SCREEN_QUEUE_2 = 18,
    HOTSPOT_SCREEN_TOWN_MAP = 19,
    HOTSPOT_SCREEN_JUKEBOX = 20,
    HOTSPOT_SCREEN_BANK_MANAGER = 21, // and 22, 23
    HOTSPOT_SCREEN_STATUS_REPORT = 24,
    HOTSPOT_SCREEN_POLICY = 25,
    HOTSPOT_SCREEN_SALARY = 26,
};
// Rows of the status report's list whose place in it (0 to 3) is a
// network player's slot: no tooltip for a player who is not in the game.
constexpr int STATUS_REPORT_PLAYER_ROWS = 4;

// The tooltip text's buffer: 2,045 characters and the end.
constexpr int TOOLTIP_TEXT_SIZE = 2046;
// Tooltip timing, in milliseconds of the frame clock.
constexpr uint32_t TOOLTIP_DELAY_MS = 750;
constexpr uint32_t TOOLTIP_FOLLOW_MS = 500;

enum TooltipKind : uint8_t { TOOLTIP_NONE = 0, TOOLTIP_SMALL = 1, TOOLTIP_INFO_BOX = 2 };

// The one tooltip or information box; not saved.
struct TooltipState {
    char text[TOOLTIP_TEXT_SIZE]; // empty: no tooltip
    int16_t x, y, width, height;  // the box
    uint8_t kind;                 // TooltipKind
    uint8_t screen;               // of the current row
    uint16_t row;                 // the current row's index in the table; 0 none
    uint32_t hover_start;         // when the pointer came onto the row
    uint32_t shown_time;          // when a tooltip last showed
    uint16_t forced_row;          // the tutorial's row shown at once; 0 none
    uint8_t forced_screen;
    uint8_t info_kind;                    // the information box on show: kind 0 to 3 ...
    uint16_t info_number;                 // ... and number
    uint8_t close_hover;                  // the pointer is over the box's close button
    int16_t close_x, close_y;             // the close button's top-left corner
    uint16_t list_start[HOTSPOT_SCREENS]; // each screen's first row in the table
    int16_t origin_x[HOTSPOT_SCREENS];    // the origin each screen last passed, for input
    int16_t origin_y[HOTSPOT_SCREENS];    // scripts that name a row (game/shell/script_targets.h)
};

TooltipState& tooltip_state();
void tooltip_state_reset();

// The hotspot table of the resolution in force (both lay their lists out
// at the same rows).
const Hotspot* hotspot_table();
// Indexes the lists' first rows by screen; once, when a new game starts.
void index_hotspot_lists();
// Once a frame by the owner of a screen while it is shown: the tooltip of
// the screen's row under the pointer (rows relative to (ox, oy)).
void check_hotspot_tooltip(int ox, int oy, int screen);
// Row `row` of the table: its tooltip in a box above the row, the text
// from its provider, else entry `text` of section 31.
void show_hotspot_tooltip(int row, int ox, int oy);
// The box for a tooltip (kind 1, one text) or an information box (kind 2,
// a list of strings ended by a "." string); x = y = -1 centres it on the
// screen and holds the pointer inside it.
void show_tooltip_box(int kind, int x, int y, const char* const* strings);
// Copies `text` into `out` (TOOLTIP_TEXT_SIZE bytes), breaking it into
// lines of about the same length: L characters a line, L starting at 12
// and growing by 4 for every line more, until lines x L covers the text.
void wrap_tooltip_text(char* out, const char* text);
// Lays the strings up to the first "." out into `out` (TOOLTIP_TEXT_SIZE
// bytes) in lines no wider than the width of the longest paragraph's line
// length in the letter 'M' (at most three quarters of the screen); "//"
// ends a paragraph.
void layout_info_box_text(char* out, const char* const* strings);
// Once a frame at the end of the frame's drawing: the tooltip or the
// information box.
void draw_tooltip();
// No current row, no tooltip text.
void clear_tooltip();
// The tutorial: the first row of `screen` whose text id is `text` shows
// its tooltip at once, until clear_forced_hotspot.
void force_hotspot(int screen, int text);
void clear_forced_hotspot();
// The main menu's items: the delay after which tooltip `number` (section
// 31) shows by the pointer, kept while the pointer stays on it.
void start_tooltip_timer(int number, int a, int b, int c);

// A provider's text, cut to the buffer.
void set_tooltip_text(const char* text);
