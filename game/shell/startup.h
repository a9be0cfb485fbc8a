// Start-up and shut-down: the game state's defaults, bringing the program up
// to a running front end, and taking it down in order with the reason why;
// the face bank and the rating of the data source. The sprite sets of the
// two resolutions are in game/display/resolution_sprites.h, the record of
// what start-up set up in game/display/startup_state.h.
#pragma once
#include <cstdint>

#include "game/display/resolution_sprites.h"
#include "game/display/startup_state.h"

// The defaults of the whole game state; called first by main.
void init_game_state();
// Start-up: 0 on success, 1 on failure with the exit reason set.
int init_game();
// Shut-down; safe after any failed start-up step and during the run.
void shutdown_game();
// A fatal error during the run: the exit reason and its code are set, the
// program shuts down and ends with exit code 1.
[[noreturn]] void end_program_after_fatal_error(int reason, int reason_code);

// Enters screen mode 13 or 1 (true when it is, already or now, set); on
// failure the exit reason becomes 4 for mode 13, 3 for any other.
bool set_video_mode(const uint8_t* palette, int mode);
// The 320 x 200 layout, and mode 1.
bool set_low_resolution();
// Rates the data source once before the front end.
void rate_drive_speed();
// The 640 x 480 layout for a game started from the command line.
void prepare_direct_start_screen();
// (Re)opens the face bank of the current resolution; when it cannot be
// opened the program ends (exit reason 9, code 8 at 320 x 200, else 7).
void open_face_bank();
void close_face_bank();
// The bank of the faces in use (the small ones at 320 x 200 or when
// forced): the open one, or after a change of resolution the other one,
// opened as open_face_bank does. True when it was opened now.
bool open_face_bank_in_use();

// The exit reason's message as shut-down prints it ("" for none).
const char* exit_reason_message(int reason);
