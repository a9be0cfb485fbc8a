// Start-up and shut-down: the game state's defaults, bringing the program up
// to a running front end, and taking it down in order with the reason why.
#pragma once
#include <cstdint>

struct GaSprite;

struct StartupState {
    uint8_t exit_reason;  // 1..10; 0 while all is well
    uint8_t reason_code;
    uint8_t video_mode;   // the screen mode set: 13, 1, or 0 for none
    uint16_t world_view_height;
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
// The sprite sets and animation tables of the layout resolution in force,
// loaded (loading twice does nothing) or freed.
void load_resolution_sprites();
void free_resolution_sprites();
// The pointer sprite of a pointer kind from the pointer sheet of the current
// resolution; null while the sheet is not loaded.
const GaSprite* pointer_kind_sprite(int kind);
// Rates the data source once before the front end.
void rate_drive_speed();
// The 640 x 480 interface set for a game started from the command line.
void prepare_direct_start_screen();

// The exit reason's message as shut-down prints it ("" for none).
const char* exit_reason_message(int reason);

// Which replay file start-up opens: recording wins over playback.
enum ReplayMode : uint8_t { REPLAY_NONE = 0, REPLAY_RECORD = 1, REPLAY_PLAYBACK = 2 };
ReplayMode replay_mode_from_options();
