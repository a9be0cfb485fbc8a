// The level file: each level's map, entrances and the players' start cells.
#pragma once
#include <cstdint>

// The cell the player's view is centred on at the start (y x 128 + x).
uint16_t level_start_cell(int player);
