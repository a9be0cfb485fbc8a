#include "game/world/open_directions.h"

#include <cstring>
#include <utility>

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

// wall_blocked for every cell and direction, a row at a time: each cell's
// passability and open edges are read once into rows of bytes (0 or all
// ones), and the entries are combined from them without branches, so the
// loops work on many cells at once. Rows -1 and MAP_SIZE, and the cells
// either side of each row, count as impassable, so every border closes (the
// west edge read past a row's last cell is closed too).
void build_whole(OpenDirections& t, const MapCell* cells)
{
    constexpr int N = MAP_SIZE;
    // Passability of rows y - 1, y and y + 1, with a cell of room on each
    // side; north edges of rows y and y + 1; west edges of row y and of the
    // cell after it.
    uint8_t pass[3][N + 2] = {};
    uint8_t north[2][N] = {};
    uint8_t west[N + 1] = {};
    const auto read_row = [cells](int row, uint8_t* p, uint8_t* n) {
        const MapCell* c = cells + row * N;
        for (int x = 0; x < N; ++x) {
            const uint8_t f = c[x].flags;
            const bool blocked = (f & CELL_OBJECT_FOOTPRINT) && !(f & CELL_OBJECT_USE);
            p[x + 1] = blocked ? 0 : 0xFF;
            n[x] = c[x].north_edge == 0 ? 0xFF : 0;
        }
    };
    uint8_t* above = pass[0];
    uint8_t* here = pass[1];
    uint8_t* below = pass[2];
    uint8_t* north_here = north[0];
    uint8_t* north_below = north[1];
    read_row(0, here, north_here);
    for (int row = 0; row < N; ++row) {
        if (row + 1 < N) {
            read_row(row + 1, below, north_below);
        } else {
            std::memset(below, 0, N + 2);
            std::memset(north_below, 0, N);
        }
        const MapCell* c = cells + row * N;
        for (int x = 0; x < N; ++x)
            west[x] = c[x].west_edge == 0 ? 0xFF : 0;
        west[N] = 0;
        uint8_t* out = t.bits + row * N;
        for (int x = 0; x < N; ++x) {
            const uint8_t open = static_cast<uint8_t>(
                (north_here[x] & above[x + 1] & (1u << DIR_NORTH)) | (west[x + 1] & here[x + 2] & (1u << DIR_EAST)) |
                (north_below[x] & below[x + 1] & (1u << DIR_SOUTH)) | (west[x] & here[x] & (1u << DIR_WEST)));
            out[x] = static_cast<uint8_t>(here[x + 1] & open);
        }
        uint8_t* const spare = above;
        above = here;
        here = below;
        below = spare;
        std::swap(north_here, north_below);
    }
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
        build_whole(t, cells);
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
