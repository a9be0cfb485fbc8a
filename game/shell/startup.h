// Start-up and shut-down: the game state's defaults, bringing the program up
// to a running front end, and taking it down in order with the reason why;
// the face bank and the rating of the data source. The sprite sets of the
// two resolutions are in game/shell/resolution_sprites.h.
#pragma once
#include <cstdint>

#include "game/shell/resolution_sprites.h"
#include "library/datatable.h"

constexpr int GAME_PALETTE_SIZE = 768;
constexpr uint16_t SAVED_GAME_VERSION = 3;

struct StartupState {
    uint8_t exit_reason;  // 1..10; 0 while all is well
    uint8_t reason_code;
    uint8_t video_mode;   // the screen mode set: 13, 1, or 0 for none
    uint16_t world_view_height;
    uint8_t low_resolution_faces; // the 320 x 200 faces also at 640 x 480
    int32_t face_bank;            // the open face bank's handle; -1 none
    int32_t drive_speed_level;    // the data source's rating, read by the movie choice
    uint16_t saved_game_version;
    uint8_t* loading_palette;     // "qdata/load01v.pal", while start-up shows it
    uint8_t palette[GAME_PALETTE_SIZE]; // the game palette, "data/mpalette.dat"
    GaDataTable loading_palette_list[2];
    uint8_t* staff_script;        // "data/s_comp.lex"
    uint8_t* patient_script;      // "data/p_comp.lex"
    GaDataTable script_list[3];
};

StartupState& startup_state();
void startup_state_reset();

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

// The exit reason's message as shut-down prints it ("" for none).
const char* exit_reason_message(int reason);

// Which replay file start-up opens: recording wins over playback.
enum ReplayMode : uint8_t { REPLAY_NONE = 0, REPLAY_RECORD = 1, REPLAY_PLAYBACK = 2 };
ReplayMode replay_mode_from_options();
