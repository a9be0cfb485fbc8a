/*
 * Holds one static level-map state; resetting it sets the map pointer back to null.
 */
#include "game/world/level_map.h"

LevelMapState& level_map_state()
{
    static LevelMapState state;
    return state;
}

void level_map_state_reset() { level_map_state() = LevelMapState{}; }

LevelMap* level_map() { return level_map_state().map; }
