#include "game/world/open_directions.h"

#include "game/core/map_changes.h"
#include "game/world/map.h"
#include "game/world/routing.h"

namespace {

struct OpenDirections {
    uint8_t bits[MAP_CELLS] = {};
    bool built = false;
    uint32_t count = 0;           // the map's change count the table was brought up to
    const MapCell* map = nullptr; // the map area it was read from
};

OpenDirections& table()
{
    static OpenDirections t;
    return t;
}

void redo_cell(OpenDirections& t, int cell)
{
    if (cell_on_map(cell))
        t.bits[cell] = open_directions_of(cell);
}

} // namespace

uint8_t open_directions_of(int cell)
{
    if (!cell_on_map(cell))
        return 0;
    const int column = cell_column(cell);
    const int row = cell_row(cell);
    uint8_t bits = 0;
    for (int d = 0; d < 4; ++d)
        if (!wall_blocked(column, row, d))
            bits = static_cast<uint8_t>(bits | 1u << d);
    return bits;
}

const uint8_t* open_directions()
{
    OpenDirections& t = table();
    MapChanges& changes = map_changes();
    const MapCell* cells = map_cells();
    if (!cells)
        return nullptr;
    if (t.built && t.count == changes.count && t.map == cells)
        return t.bits;
    bool whole = !t.built || changes.whole || t.map != cells;
    for (int i = 0; i < changes.listed && !whole; ++i)
        whole = !cell_on_map(changes.cells[i]);
    if (whole) {
        // wall_blocked for every cell and direction, reading each cell once
        // per neighbour.
        for (int row = 0; row < MAP_SIZE; ++row)
            for (int column = 0; column < MAP_SIZE; ++column) {
                const int cell = cell_index(column, row);
                const MapCell& here = cells[cell];
                uint8_t bits = 0;
                if (!cell_impassable(here)) {
                    if (row > 0 && here.north_edge == 0 && !cell_impassable(cells[cell - MAP_SIZE]))
                        bits |= 1u << DIR_NORTH;
                    if (column < MAP_SIZE - 1 && cells[cell + 1].west_edge == 0 && !cell_impassable(cells[cell + 1]))
                        bits |= 1u << DIR_EAST;
                    if (row < MAP_SIZE - 1 && cells[cell + MAP_SIZE].north_edge == 0 &&
                        !cell_impassable(cells[cell + MAP_SIZE]))
                        bits |= 1u << DIR_SOUTH;
                    if (column > 0 && here.west_edge == 0 && !cell_impassable(cells[cell - 1]))
                        bits |= 1u << DIR_WEST;
                }
                t.bits[cell] = bits;
            }
    } else {
        // A cell's edges and object bits decide its own entry and, for the
        // direction towards it, each neighbour's.
        for (int i = 0; i < changes.listed; ++i) {
            const int cell = changes.cells[i];
            redo_cell(t, cell);
            if (cell_row(cell) > 0)
                redo_cell(t, cell - MAP_SIZE);
            if (cell_row(cell) < MAP_SIZE - 1)
                redo_cell(t, cell + MAP_SIZE);
            if (cell_column(cell) > 0)
                redo_cell(t, cell - 1);
            if (cell_column(cell) < MAP_SIZE - 1)
                redo_cell(t, cell + 1);
        }
    }
    changes.whole = false;
    changes.listed = 0;
    t.built = true;
    t.count = changes.count;
    t.map = cells;
    return t.bits;
}
