// The map: 128 x 128 cells in *MAP, cell = row x 128 + column. Each cell
// holds the head of its thing list, its floor, the walls or doors on its
// north and west edges, object bits, litter, derived wall bits for the
// renderer and owner bits. The cells are saved byte for byte, so MapCell is
// a file format.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/core/memory_areas.h"

constexpr int MAP_SIZE = 128;
constexpr int MAP_CELLS = MAP_SIZE * MAP_SIZE;

// Directions, and the cell offset and step of each.
enum Direction : uint8_t { DIR_NORTH = 0, DIR_EAST = 1, DIR_SOUTH = 2, DIR_WEST = 3 };
constexpr int DIRECTION_CELL_OFFSET[4] = {-MAP_SIZE, 1, MAP_SIZE, -1};
constexpr int DIRECTION_DX[4] = {0, 1, 0, -1};
constexpr int DIRECTION_DY[4] = {-1, 0, 1, 0};
constexpr int opposite_direction(int d) { return (d + 2) & 3; }

// MapCell flags.
constexpr uint8_t CELL_OBJECT_FOOTPRINT = 0x01;
constexpr uint8_t CELL_OBJECT_USE = 0x02;
constexpr uint8_t CELL_OBJECT_OTHER = 0x04;
constexpr uint8_t CELL_WALL_NEIGHBOUR = 0x10;
// The highlight of the cells an object being put down would take (bit 7
// where an object already stands, else bit 6): this machine's own pointer
// state, set and cleared every frame by game/world/placement_area.cpp and
// read only by the view. It is no part of the shared world: left out of
// what network machines compare and resend, and out of saved games.
constexpr uint8_t CELL_HIGHLIGHT_FREE = 0x40;
constexpr uint8_t CELL_HIGHLIGHT_TAKEN = 0x80;
constexpr uint8_t CELL_HIGHLIGHT_BITS = CELL_HIGHLIGHT_FREE | CELL_HIGHLIGHT_TAKEN;

// MapCell tile_bits.
constexpr uint8_t TILE_LITTER_MASK = 0x0F;
constexpr uint8_t TILE_WALL_ENDS = 0x10;     // a west wall ends at this cell
constexpr uint8_t TILE_WEST_WALL = 0x20;     // a west wall or a sideways door
constexpr uint8_t TILE_WALL_GOES_ON = 0x40;  // the west wall continues south, or a wall top is open
constexpr uint8_t TILE_DERIVED_BITS = 0x70;

// MapCell owner_bits: bit p for player p, and the outside bit.
constexpr uint8_t OWNER_OUTSIDE = 0x10;

#pragma pack(push, 1)
struct MapCell {
    int16_t first_thing; // 0 or negative: no thing; -n is the cell's marker n
    uint8_t floor;       // BlockType row
    uint8_t north_edge;  // BlockType row of the edge to row - 1; 0 open
    uint8_t west_edge;   // BlockType row of the edge to column - 1; 0 open
    uint8_t flags;
    uint8_t tile_bits;   // low nibble litter, bits 4..6 derived wall bits
    uint8_t owner_bits;
};
#pragma pack(pop)
static_assert(sizeof(MapCell) == 8);
static_assert(offsetof(MapCell, first_thing) == 0);
static_assert(offsetof(MapCell, floor) == 2);
static_assert(offsetof(MapCell, north_edge) == 3);
static_assert(offsetof(MapCell, west_edge) == 4);
static_assert(offsetof(MapCell, flags) == 5);
static_assert(offsetof(MapCell, tile_bits) == 6);
static_assert(offsetof(MapCell, owner_bits) == 7);
static_assert(sizeof(MapCell) * MAP_CELLS == 131072);

// A cell's north edge (west false) or west edge (west true).
inline uint8_t cell_edge(const MapCell& c, bool west) { return west ? c.west_edge : c.north_edge; }
inline void set_cell_edge(MapCell& c, bool west, uint8_t code)
{
    if (west)
        c.west_edge = code;
    else
        c.north_edge = code;
}

constexpr bool cell_on_map(int cell) { return cell >= 0 && cell < MAP_CELLS; }
constexpr bool on_map(int column, int row) { return column >= 0 && column < MAP_SIZE && row >= 0 && row < MAP_SIZE; }
constexpr int cell_index(int column, int row) { return row * MAP_SIZE + column; }
constexpr int cell_column(int cell) { return cell % MAP_SIZE; }
constexpr int cell_row(int cell) { return cell / MAP_SIZE; }

// The accessors below are defined here because routing's loops call them
// for every cell they look at.

// The cells of *MAP; null while the area is not taken.
inline MapCell* map_cells() { return reinterpret_cast<MapCell*>(area_data(AREA_MAP)); }
// One cell, or null when the index is off the map (or the area not taken):
// every cell index that reaches the map from a record, a file or a command
// goes through here or through cell_on_map.
inline MapCell* map_cell(int cell)
{
    MapCell* cells = map_cells();
    if (!cells || !cell_on_map(cell))
        return nullptr;
    return cells + cell;
}
inline MapCell* map_cell_at(int column, int row)
{
    if (!on_map(column, row))
        return nullptr;
    return map_cell(cell_index(column, row));
}

// A cell walkers may not stand on: covered by an object's footprint and not
// one of its use cells.
inline bool cell_impassable(const MapCell& c)
{
    return (c.flags & CELL_OBJECT_FOOTPRINT) && !(c.flags & CELL_OBJECT_USE);
}

// Litter on a cell of exactly one player's hospital; the hospital keeps the
// count and the last littered cell. Kinds 7 and 8 are permanent; 4 and 5 may
// replace other litter.
void put_litter(int cell, int player, int kind);
void remove_litter(int cell, int player);

// A signed cell offset (taken as 16 bits) as a column and a row delta, each
// in -64..64.
constexpr void split_cell_offset(int offset, int8_t& dx, int8_t& dy)
{
    const int v = static_cast<int16_t>(offset);
    int x = v % MAP_SIZE; // both truncate toward zero
    int y = v / MAP_SIZE;
    if (x < -64) {
        x += MAP_SIZE;
        y -= 1;
    } else if (x > 64) {
        x -= MAP_SIZE;
        y += 1;
    }
    dx = static_cast<int8_t>(x);
    dy = static_cast<int8_t>(y);
}
// The cell at a signed offset (split as above) from a cell: -1 when either
// lies off the map, so an offset never wraps round to the next row.
int cell_at_offset(int cell, int offset);

// The first animated object on the cell faces with bit 0 equal to parity (a
// door in a west edge faces east or west).
bool anim_object_on_cell_facing(int cell, int parity);

// Derives tile_bits bits 4..6 of every cell from the west walls and doors.
void recompute_tile_flags();
