// The level file: each level's map, entrances and the players' start cells.
#pragma once
#include <cstdint>

// True when the level's file is in memory and the level set up.
bool load_level_file(int level);
// Gives the level file's pool block back; the level is no longer held.
void release_level_block();
// The cell the player's view is centred on at the start (y x 128 + x).
uint16_t level_start_cell(int player);
