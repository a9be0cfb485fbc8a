// The view room (game/view/) holds the world view: projection, the cameras,
// the drawing of the map and its things, the screen layouts. It may call the
// simulation, the world and the core; it calls the rooms above through
// view_hooks.h.
//
// The isometric world view: the cameras of up to two views (storage for
// three), the view state the main loop, the command processor and the game
// clock share, and the calls that open, close and place views.
#pragma once
#include <cstdint>

constexpr int VIEW_SLOTS = 3;    // records kept
constexpr int MAX_OPEN_VIEWS = 2; // views in use at once
constexpr int MAIN_VIEW = 0;     // drawn through the background screen
constexpr int FOLLOW_SLOTS = 4;  // one follow request per window slot

// A screen rectangle, x2 and y2 exclusive.
struct ViewRect {
    int32_t x1, y1, x2, y2;
    bool operator==(const ViewRect&) const = default;
};

struct WorldView {
    int32_t scroll_x, scroll_y; // the world pixel point shown at the centre point
    int32_t previous_scroll_x, previous_scroll_y; // at the end of the last drawing
    ViewRect rect;                                // on the screen
    ViewRect previous_rect;                       // at the end of the last drawing
    int32_t centre_x, centre_y;                   // the rectangle's midpoint
    int32_t velocity_x, velocity_y;               // pixels a frame, 16.16
    int32_t fraction_x, fraction_y;               // fractional pixels (low 16 bits)
    uint8_t scrolled;                             // scroll differs from previous scroll
    uint8_t rect_changed;                         // rect differs from previous rect
};

struct ViewState {
    uint16_t people_drawn;      // persons drawn this frame; the clock clears it
    uint8_t busy;               // set by the redraw while it works
    uint8_t anim_tables_loaded; // the animation tables are in memory
    uint32_t frame_counter;     // game frames drawn; blinking figures count by it
    uint8_t active_view;        // the current view: scroll requests move it, the pointer is mapped through it
    // Scroll requests that the local command flags raise; the view moves by
    // them.
    uint8_t scroll_up;
    uint8_t scroll_down;
    uint8_t scroll_left;
    uint8_t scroll_right;

    uint8_t view_count; // views in use: 1 or 2 once a level has started
    WorldView views[VIEW_SLOTS];
    ViewRect view_area; // the screen above the control panel

    uint16_t cursor_cell;          // the clamped tile under the pointer, y x 128 + x
    uint16_t previous_cursor_cell;
    int16_t corner_tile_x, corner_tile_y;   // the tile at the current view's top-left corner
    int16_t pointer_tile_dx, pointer_tile_dy; // the pointer's tile relative to the corner tile
    int16_t pointer_anchor_x, pointer_anchor_y; // that tile's anchor on the screen

    // Camera requests: per window slot the view to move onto the slot's
    // thing (0 none; view 0 is reached only through the main-view request),
    // and the window slot whose thing the main view centres on (0 none).
    uint8_t follow[FOLLOW_SLOTS];
    uint8_t main_follow;

    // The level's scrollable area: its first and last cell (x = cell & 127,
    // y = cell >> 7), set by the level loader.
    uint16_t scroll_first_cell;
    uint16_t scroll_last_cell;

    // The clip rectangle of the last clip_rect or union_rect, and whether
    // it is empty; every drawer of the view returns at once while it is.
    ViewRect clip;
    uint8_t clip_empty;

    // The palette entries the view fills and outlines with; the display sets
    // them whenever it picks its standard colours.
    uint8_t fill_colour;
    uint8_t cursor_colour;

    // The earthquake shake's offset used last (0..15). It moves by draws
    // of the presentation stream, which differs between machines, and only
    // moves this machine's camera, so it is kept here rather than with the
    // quake's synchronised words.
    uint8_t quake_phase;
};

ViewState& view_state();
// No views open; the whole map scrollable.
void view_state_reset();

WorldView& world_view(int view);

// The whole game screen into the work buffer (MODE_GAME, MODE_GAME_MODAL).
void redraw_game_screen();
// Every view but the active one.
void refresh_inactive_views();

// A new level: the whole screen dirty, one view over the screen above the
// panel, looking at (0, 1000).
void init_world_view();
// Opens a view over the rectangle with the current view's scroll and makes
// it current; nothing while two are open.
void open_second_view(int x1, int y1, int x2, int y2);
// Closes a view; the later ones move down a place. The caller keeps the
// current view valid.
void close_view(int view);
// A view's rectangle on the screen (x2 and y2 exclusive); its centre
// becomes the rectangle's midpoint.
void set_view_rectangle(int view, int x1, int y1, int x2, int y2);
// Shows tile (x, y)'s top corner at the view's centre point; nothing when x
// or y lies outside 0..127.
void centre_view_on_tile(int view, int x, int y);
void centre_view_on_tile_index(int view, int cell);

// The map has changed under the world views, which are drawn whole in the
// next frame.
void redraw_world_views();
// The cell offset between a lifted object's cell and the pointer's.
int pointer_grab_offset();
