/*
 * Edits litter with bookkeeping for each hospital, steps from a cell by a packed offset, and
 * derives the renderer's wall bits. Litter changes only on cells held by exactly one player, and
 * that player's Rodadezi record keeps litter_level and last_litter_cell. recompute_tile_flags
 * rebuilds bits 4..6 in a single forward pass.
 */
#include "game/world/map.h"

#include "game/core/memory_areas.h"
#include "game/core/rodadezi.h"
#include "game/world/things.h"
#include "game/world/tile_tables.h"

namespace {

constexpr bool permanent_litter(int kind) { return kind == 7 || kind == 8; }

// The cell when it belongs to exactly this player, with the player's record.
MapCell* owned_cell(int cell, int player, Rodadezi*& hospital)
{
    MapCell* c = map_cell(cell);
    hospital = rodadezi_record(player);
    // A shared, unowned or outside cell is refused. For example, player 2 needs owner_bits to be
    // exactly 0x04.
    if (!c || !hospital || c->owner_bits != (1u << player))
        return nullptr;
    return c;
}

} // namespace

void put_litter(int cell, int player, int kind)
{
    Rodadezi* hospital;
    MapCell* c = owned_cell(cell, player, hospital);
    if (!c || kind < 0 || kind > TILE_LITTER_MASK)
        return;
    const int old = c->tile_bits & TILE_LITTER_MASK;
    // A first piece of litter raises the count. On a cell that already has litter, only kinds 4
    // and 5 replace it, never permanent litter, and the count stays the same.
    if (old == 0) {
        hospital->litter_level = static_cast<uint16_t>(hospital->litter_level + 1);
    } else if ((kind != 4 && kind != 5) || permanent_litter(old)) {
        return;
    }
    c->tile_bits = static_cast<uint8_t>((c->tile_bits & ~TILE_LITTER_MASK) | kind);
    hospital->last_litter_cell = static_cast<uint16_t>(cell);
}

void remove_litter(int cell, int player)
{
    Rodadezi* hospital;
    MapCell* c = owned_cell(cell, player, hospital);
    if (!c)
        return;
    const int old = c->tile_bits & TILE_LITTER_MASK;
    if (old == 0 || permanent_litter(old))
        return;
    c->tile_bits &= static_cast<uint8_t>(~TILE_LITTER_MASK);
    hospital->litter_level = static_cast<uint16_t>(hospital->litter_level - 1);
}

int cell_at_offset(int cell, int offset)
{
    if (!cell_on_map(cell))
        return -1;
    int8_t dx = 0;
    int8_t dy = 0;
    // For example, offset 127 splits into x 127 and y 0, then becomes dx -1 and dy 1: one row down
    // and one column left.
    split_cell_offset(offset, dx, dy);
    const int column = cell_column(cell) + dx;
    const int row = cell_row(cell) + dy;
    // Column and row are checked apart, so stepping east from column 127 is off the map and never
    // reaches the next row.
    return on_map(column, row) ? cell_index(column, row) : -1;
}

bool anim_object_on_cell_facing(int cell, int parity)
{
    const Thing* t = thing_record(find_thing_of_kind_on_cell(cell, THING_ANIMATED_OBJECT));
    // Only bit 0 of facing is compared, so parity 1 matches facings 1 and 3.
    return t && (t->facing & 1) == (parity & 1);
}

namespace {

bool edge_is_wall(uint8_t code)
{
    const uint8_t f = block_flags(code);
    return (f & BLOCK_SOLID) && !(f & (BLOCK_MARK | BLOCK_OPEN_WINDOW));
}

bool edge_open_below(uint8_t code)
{
    return code == 0 || (block_flags(code) & (BLOCK_BLUEPRINT | BLOCK_MARK | BLOCK_OPEN_WINDOW));
}

bool edge_open_above(uint8_t code, bool door_there)
{
    return (code == 0 && !door_there) || (block_flags(code) & (BLOCK_BLUEPRINT | BLOCK_MARK));
}

} // namespace

void recompute_tile_flags()
{
    MapCell* cells = map_cells();
    if (!cells)
        return;
    // The order of the pass matters: a cell sets bits on its north and north-west neighbours,
    // which come earlier and have already been cleared, so those bits survive.
    for (int i = 0; i < MAP_CELLS; ++i) {
        MapCell& c = cells[i];
        c.tile_bits &= static_cast<uint8_t>(~TILE_DERIVED_BITS);
        // A cell that gets no bits here can still get GOES_ON later from the cell south of it.
        if (!edge_is_wall(c.west_edge) && !anim_object_on_cell_facing(i, 1))
            continue;
        c.tile_bits |= TILE_WALL_GOES_ON;

        const int row = cell_row(i);
        if (row < MAP_SIZE - 1) {
            const MapCell& south = cells[i + MAP_SIZE];
            // When the cell south has no wall or door here, the wall ends at this cell and GOES_ON
            // becomes ENDS. The last row keeps GOES_ON.
            if (edge_open_below(south.west_edge) && !anim_object_on_cell_facing(i + MAP_SIZE, 1)) {
                c.tile_bits &= static_cast<uint8_t>(~TILE_WALL_GOES_ON);
                c.tile_bits |= TILE_WALL_ENDS;
            }
        }
        if (row > 0) {
            MapCell& north = cells[i - MAP_SIZE];
            const bool door_north = anim_object_on_cell_facing(i - MAP_SIZE, 1);
            // A door on the north cell closes both of the edges tested here.
            if (edge_open_above(north.west_edge, door_north) && edge_open_above(c.north_edge, door_north)) {
                north.tile_bits |= TILE_WALL_GOES_ON;
                // The north-west neighbour exists only away from column 0.
                if (cell_column(i) > 0)
                    cells[i - MAP_SIZE - 1].tile_bits |= TILE_WALL_GOES_ON;
            }
        }
        // Every cell that reaches this line has a west wall or a sideways door.
        c.tile_bits |= TILE_WEST_WALL;
    }
}
