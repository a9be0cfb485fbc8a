// The seams between the interface and the rooms above it: the interface
// cannot include the view, the shell's start-up or the sound, so the
// shell lends them through these functions and the interface's hooks.
#pragma once
#include <cstdint>

// An animation frame with the corner of its box at screen (x, y), scaled
// (16.16).
void draw_preview_frame(uint32_t frame, bool mirrored, int x, int y, int32_t scale);
// A frame at a cell's centre in the current view, through the grey remap
// table when `grey`; its box marked dirty.
void draw_frame_at_cell(uint32_t frame, bool mirrored, uint16_t cell, bool grey);
// The view's placement test: check_object_placement at the pointer's cell.
bool check_placement_at_pointer(uint16_t* cell, uint8_t* kind, uint8_t* orientation);
// The tutorial's view of the session and the pointer.
void local_last_command(uint8_t* code, uint16_t* arg1);
uint8_t local_pending_code();
bool may_drop_here();

// Points the staff windows' entries of the interface's table (the face
// bank of start-up, the screen layout) at the shell's functions.
void install_window_seams();

// Points the panel screens' entries of the interface's table at the
// shell's functions (part of install_ui_hooks).
void install_panel_screen_hooks();

// Points the management screens' entries (casebook, research, bank manager,
// town map) at the shell's functions (part of install_ui_hooks).
void install_management_screen_hooks();

// The face bank's count of pictures of part 0..2, for the simulation's
// applicants (an entry of the world's interface table).
int face_part_count(int part);

// Points the drop-down menus' entries of the interface's table at the
// shell's functions (part of install_ui_hooks).
void install_menu_seams();

// Points the year end's and level end's entries of the interface's table
// (save folder, the players watching, the level-end mode) at the shell's
// functions (part of install_ui_hooks).
void install_level_end_seams();

// Points the advisor's entries of the interface's table (the bubble's
// steps, the one-shot bytes) at the shell's functions.
void install_advisor_seams();

// Points the report screens' entries of the interface's table (the pie
// chart, the end-of-level letter's movies and ways on) at the shell's
// functions (part of install_ui_hooks).
void install_report_seams();
