// What start-up (game/shell/startup.h) set up and every room above the
// interface reads: the exit reason, the screen mode, the game palette, the
// face bank and the loaded script files.
#pragma once
#include <cstdint>

#include "library/datatable.h"

constexpr int GAME_PALETTE_SIZE = 768;
constexpr uint16_t SAVED_GAME_VERSION = 3;

struct StartupState {
    uint8_t exit_reason; // 1..10; 0 while all is well
    uint8_t reason_code;
    // The data file a failure is about and what is wrong with it, printed
    // after the reason's message; "" when none is.
    char failure_note[160];
    uint8_t video_mode; // the screen mode set: 13, 1, or 0 for none
    uint16_t world_view_height;
    uint8_t low_resolution_faces; // the 320 x 200 faces also at 640 x 480
    int32_t face_bank;            // the open face bank's handle; -1 none
    uint8_t face_bank_small;      // the open bank is the one of the small faces
    int32_t drive_speed_level;    // the data source's rating, read by the movie choice
    uint16_t saved_game_version;
    uint8_t* loading_palette;           // "qdata/load01v.pal", while start-up shows it
    uint8_t palette[GAME_PALETTE_SIZE]; // the game palette, "data/mpalette.dat"
    GaDataTable loading_palette_list[2];
    uint8_t* staff_script;   // "data/s_comp.lex"
    uint8_t* patient_script; // "data/p_comp.lex"
    GaDataTable script_list[3];
};

StartupState& startup_state();
void startup_state_reset();
