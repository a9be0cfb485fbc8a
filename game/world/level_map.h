// The level map: a level's file as it lies in memory while a level is set
// up, while land is bought and while the town map shows it. It holds the
// level's players, their entrances, start and helipad cells, the designed
// map (each cell's first word names an object to create there: kind in the
// high byte, orientation in the low byte) and the parcel number of every
// cell (0 common ground, 1..4 the starting parcels of players 0..3, higher
// numbers land for sale; a bought parcel's cells are set to 0 here).
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/world/map.h"

constexpr int LEVEL_MAP_PLAYERS = 4;
constexpr int LEVEL_ENTRANCES = 4;

#pragma pack(push, 1)
struct LevelMap {
    uint16_t player_count; // 0 or above 4 read as 1
    uint16_t entrances[LEVEL_MAP_PLAYERS][LEVEL_ENTRANCES];
    MapCell cells[MAP_CELLS];
    uint16_t parcels[MAP_CELLS];
    uint16_t unused1;
    uint16_t start_cells[LEVEL_MAP_PLAYERS];   // the view is centred on it
    uint16_t helipad_cells[LEVEL_MAP_PLAYERS]; // where emergencies land
    uint16_t scroll_low_cell;
    uint16_t scroll_high_cell;
    uint8_t unused2[52];
};
#pragma pack(pop)
static_assert(sizeof(LevelMap) == 163948);
static_assert(offsetof(LevelMap, entrances) == 2);
static_assert(offsetof(LevelMap, cells) == 34);
static_assert(offsetof(LevelMap, parcels) == 131106);
static_assert(offsetof(LevelMap, unused1) == 163874);
static_assert(offsetof(LevelMap, start_cells) == 163876);
static_assert(offsetof(LevelMap, helipad_cells) == 163884);
static_assert(offsetof(LevelMap, scroll_low_cell) == 163892);
static_assert(offsetof(LevelMap, scroll_high_cell) == 163894);
static_assert(offsetof(LevelMap, unused2) == 163896);

// The object a level cell's first word names.
constexpr int level_cell_object_kind(int16_t word) { return static_cast<uint16_t>(word) >> 8; }
constexpr int level_cell_object_orientation(int16_t word) { return static_cast<uint16_t>(word) & 0xFF; }

struct LevelMapState {
    LevelMap* map; // null while no level file is held
};

LevelMapState& level_map_state();
void level_map_state_reset();

// The held level map, or null.
LevelMap* level_map();
