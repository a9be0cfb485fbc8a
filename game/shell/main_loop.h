// The shell room (game/shell/) holds start-up and shut-down, the main loop,
// the state registry's whole list and the one place that fills every hook
// table (hooks.h). It may call every room below it: it is the top.
//
// The main loop: one pass is one frame. Each frame reads the clock and the
// modifier keys, applies a pending change of resolution, runs the handlers
// of the mode, holds the frame to 40 ms, shows it, steps the world when the
// clock ticked, serves the palette requests and the information boxes, and
// acts on the quit word.
#pragma once
#include <cstdint>

#include "game/display/main_loop_state.h"

// The program's loop; returns when it ends.
void run_game();
// One frame; false when the loop must end at once (a failed resolution
// change, or the level start could not show its picture).
bool run_frame();

// A frame of a screen that loops inside one frame of the main loop (the
// title, the credits): held to 40 ms, shown whole and counted toward the
// frame limit. False when the program is to end (the window was closed or
// the frame limit reached); the quit word then says so.
bool run_inner_frame();
// One pass of a screen's own loop: false when the program is to end.
bool run_screen_frame();

// Returns when at least 40 ms have passed since its previous return,
// sleeping on the platform clock in between.
void wait_frame();

// The key table's places of the modifier keys: the PC scan codes, those
// sent after 0xE0 at 128 on.
constexpr int KEY_LEFT_SHIFT = 42;
constexpr int KEY_RIGHT_SHIFT = 54;
constexpr int KEY_LEFT_CTRL = 29;
constexpr int KEY_RIGHT_CTRL = 128 + 29;
constexpr int KEY_LEFT_ALT = 56;
constexpr int KEY_RIGHT_ALT = 128 + 56;
// The bits of the modifier byte.
constexpr uint8_t MODIFIER_SHIFT = 1;
constexpr uint8_t MODIFIER_CTRL = 2;
constexpr uint8_t MODIFIER_ALT = 4;
// MODIFIER_SHIFT for either Shift, MODIFIER_CTRL either Ctrl, MODIFIER_ALT
// either Alt.
uint8_t read_modifier_keys();

// Sets screen mode 13 (640 x 480) or 1 (320 x 200), moving the pointer with
// it; false when the mode could not be set.
bool change_resolution(int mode);

// The frame's tick, in a mode that simulates: a loaded game first takes the
// world's step its saved frame still owed, then game_tick.
void frame_tick();

// The frame is shown by copying only its dirty cells (the game's screens at
// 640 x 480 with no whole frames pending), not whole.
bool frame_copies_dirty_cells_only();

// The world step after the frame is shown, when the frame's tick came: the
// things and the blueprints, and at the maximum speed or for a single extra
// tick two more steps with their ticks.
void world_step();

// The way from a level to the front end: the game's windows closed, the
// front end at the given step, the screen faded out and cleared.
void enter_front_end_from_game(uint8_t front_end_step);

void run_fullscreen_dialog();
void run_level_end();
void check_display_active();
void network_wait_step(bool draw);
void show_pending_info_box();
