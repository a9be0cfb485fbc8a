// The level file "levels/level.l<n>": a level's map, its players' entrances,
// start and helipad cells and its land parcels (the LevelMap record),
// RNC-packed on disk. Loading takes a block of the shared pool for it,
// creates each player's entrance rooms, places the view and lets the world
// map take the cells of the parcels the players own; level start and
// loading a game give the block back once they are done.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/sound/block_pool.h"
#include "game/world/level_map.h"

constexpr uint32_t LEVEL_FILE_SIZE = sizeof(LevelMap);

struct LevelFileState {
    PoolBlock* block; // the held file's pool block; null when none
    int32_t level;    // the level it holds; 0 none
    // The players' start cells, kept after the block is given back.
    uint16_t start_cells[LEVEL_MAP_PLAYERS];
};

LevelFileState& level_file_state();
void level_file_state_reset();

// True when the level's file is in memory and the level set up. A file
// that is missing, whose unpacked length is not LEVEL_FILE_SIZE, or whose
// cells, parcel numbers or objects lie outside their tables is refused
// (false, and nothing held); so is a level below 1 or a pool without room.
bool load_level_file(int level);
// "levels/level.l<n>", under the install path unless fully installed.
void level_map_path(int level, char* path, size_t size);
// The level's map held as load_level_file holds it, the level not set up
// again: the world keeps what it has (a parcel bought on a machine that
// held no level map copies its cells from it).
bool hold_level_map(int level);
// Whether every cell, parcel number and object the map names lies in its
// table.
bool level_map_valid(const LevelMap& map);
// Gives the level file's pool block back; the level is no longer held.
void release_level_block();

// The cell the player's view is centred on at the start (y x 128 + x).
uint16_t level_start_cell(int player);
