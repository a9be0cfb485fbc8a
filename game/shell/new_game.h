// A new game and the start of a level.
#pragma once
#include <cstdint>

constexpr int SAVE_BASE_NAME_SIZE = 16; // "save/" + an 8-letter name + ".h"

struct NewGameState {
    char save_base_name[SAVE_BASE_NAME_SIZE]; // "save/<player name>.h"
};

NewGameState& new_game_state();
void new_game_state_reset();

// Before the main loop; posts the first command of the local player.
void start_new_game();
// Level 1..14; with read_settings false the settings already read are
// kept. False when the level file could not be loaded.
bool start_level(int level, bool read_settings);
