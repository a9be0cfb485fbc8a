// The isometric world view as the main loop and the game clock use it.
#pragma once
#include <cstdint>

struct ViewState {
    uint16_t people_drawn;      // persons drawn this frame; the clock clears it
    uint8_t busy;               // set by the redraw while it works
    uint8_t anim_tables_loaded; // the animation tables are in memory
    uint8_t active_view;        // 0 or 1
    // Scroll requests that the local command flags raise; the view moves by
    // them.
    uint8_t scroll_up;
    uint8_t scroll_down;
    uint8_t scroll_left;
    uint8_t scroll_right;
};

ViewState& view_state();
void view_state_reset();

// The whole game screen into the work buffer (MODE_GAME, MODE_GAME_MODAL).
void redraw_game_screen();
// Every view but the active one.
void refresh_inactive_views();
// Shows the frame by copying only the dirty screen cells.
void flip_dirty_cells();
// Marks the 32 x 32 screen cells under the rectangle for `count` frames.
void mark_screen_dirty(int x1, int y1, int x2, int y2, int count);
// Per-frame pointer handling over the world.
void game_view_mouse();
// Shakes the view while a quake runs.
void earthquake_shake(int amplitude, int state);
// A view's rectangle on the screen (x2 and y2 exclusive); its centre
// becomes the rectangle's midpoint.
void set_view_rectangle(int view, int x1, int y1, int x2, int y2);
// Centres the view on tile (x, y); nothing when x or y lies outside 0..127.
void centre_view_on_tile(int view, int x, int y);
// Opens the second view (kind 32 to 34) over a rectangle, following a thing.
void open_second_view(int kind, int x, int y, int width, int height, uint16_t thing);
