/*
 * Applies the ownership edits that land_upkeep.h declares to the live map cells. Whether a cell
 * counts as outside depends only on its owner bits. fix_parcel_edge_codes therefore turns only
 * those fences into walls that already have owned cells on both sides. Both fence passes call
 * note_map_change() before they edit anything.
 */
#include "game/world/land_upkeep.h"

#include "game/core/map_changes.h"
#include "game/world/level_map.h"
#include "game/world/map.h"
#include "game/world/objects.h"
#include "game/world/rooms.h"
#include "game/world/wall_styles.h"

namespace {

// An off-map cell does not count as outside, because map_cell_at returns null for it.
bool outside(int column, int row)
{
    const MapCell* c = map_cell_at(column, row);
    return c && (c->owner_bits & OWNER_OUTSIDE);
}

// Both cells lie on the map inside the buildings.
bool both_inside(int x1, int y1, int x2, int y2)
{
    return on_map(x1, y1) && on_map(x2, y2) && !outside(x1, y1) && !outside(x2, y2);
}

// Off the map there is no room, so a border fence never sees one beyond the edge.
bool room_at(int column, int row) { return on_map(column, row) && room_at_tile(cell_index(column, row)); }

} // namespace

void checker_free_floor()
{
    MapCell* cells = map_cells();
    if (!cells)
        return;
    // For example, cell 130 lies in column 2 and gets floor 0, while cell 131 in column 3 gets
    // floor 2. Floors other than 0 and 2 are left as they are.
    for (int cell = 0; cell < MAP_CELLS; ++cell)
        if (cells[cell].floor == 0 || cells[cell].floor == 2)
            cells[cell].floor = cell_column(cell) % 2 ? 2 : 0;
}

void set_parcel_edge_codes()
{
    const LevelMap* level = level_map();
    // The fence codes come from the held level map, so both areas must be present.
    if (!level || !map_cells())
        return;
    note_map_change();
    for (int y = 0; y < MAP_SIZE; ++y)
        for (int x = 0; x < MAP_SIZE; ++x) {
            if (outside(x, y))
                continue;
            // The x + 1 and y + 1 bounds keep both lookups on the map.
            if (x + 1 < MAP_SIZE && outside(x + 1, y) && level->cells[cell_index(x + 1, y)].west_edge == FENCE_WEST)
                map_cell_at(x + 1, y)->west_edge = FENCE_WEST;
            if (y + 1 < MAP_SIZE && outside(x, y + 1) && level->cells[cell_index(x, y + 1)].north_edge == FENCE_NORTH)
                map_cell_at(x, y + 1)->north_edge = FENCE_NORTH;
        }
}

void fix_parcel_edge_codes()
{
    if (!map_cells())
        return;
    note_map_change();
    for (int y = 0; y < MAP_SIZE; ++y)
        for (int x = 0; x < MAP_SIZE; ++x) {
            MapCell& c = *map_cell_at(x, y);
            // On row 0 or the last row one of the two cells is off the map, so both_inside fails
            // and the fence stays.
            if (c.north_edge == FENCE_NORTH && both_inside(x, y - 1, x, y + 1))
                c.north_edge = room_at(x, y - 1) || room_at(x, y + 1) ? WALL_BETWEEN_ROOMS_NORTH : 0;
            if (c.west_edge == FENCE_WEST && both_inside(x - 1, y, x + 1, y))
                c.west_edge = room_at(x - 1, y) || room_at(x + 1, y) ? WALL_BETWEEN_ROOMS_WEST : 0;
        }
    // The restyle runs once, after every edge has its final code.
    update_room_wall_sprites();
}

void spawn_level_object(uint16_t cell, int16_t word, int player)
{
    if (word == 0)
        return;
    const int kind = level_cell_object_kind(word);
    const int orientation = level_cell_object_orientation(word);
    // The bypass is cleared straight after, so only this one placement skips the placement test.
    object_state().placement_bypass = 1;
    place_object(cell, kind, orientation, player);
    object_state().placement_bypass = 0;
}
