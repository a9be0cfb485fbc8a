#include "game/world/placement_area.h"

#include <algorithm>

#include "game/world/furnishing.h"
#include "game/world/map.h"
#include "game/world/object_types.h"

namespace {

constexpr uint8_t CELL_HIGHLIGHT_FREE = 0x40;
constexpr uint8_t CELL_HIGHLIGHT_TAKEN = 0x80;
constexpr uint8_t OBJECT_BITS = CELL_OBJECT_FOOTPRINT | CELL_OBJECT_USE | CELL_OBJECT_OTHER;

void highlight_cell(int cell)
{
    MapCell* c = map_cell(cell);
    if (!c)
        return;
    uint8_t* r = placement_state().highlight_rect;
    const int x = cell_column(cell);
    const int y = cell_row(cell);
    r[0] = static_cast<uint8_t>(std::min<int>(r[0], x));
    r[1] = static_cast<uint8_t>(std::min<int>(r[1], y));
    r[2] = static_cast<uint8_t>(std::max<int>(r[2], x));
    r[3] = static_cast<uint8_t>(std::max<int>(r[3], y));
    c->flags |= (c->flags & OBJECT_BITS) ? CELL_HIGHLIGHT_TAKEN : CELL_HIGHLIGHT_FREE;
}

} // namespace

void reset_area_highlight()
{
    uint8_t* r = placement_state().highlight_rect;
    r[0] = 255;
    r[1] = 255;
    r[2] = 0;
    r[3] = 0;
}

void highlight_object_area(uint16_t cell, int kind, int orientation)
{
    const Footprint& f = object_footprint(kind, orientation);
    int16_t offsets[FOOTPRINT_MAX_CELLS];
    const int n = object_footprint_offsets(kind, orientation, offsets);
    for (int i = 0; i < n; ++i)
        highlight_cell(cell_at_offset(cell, offsets[i]));
    for (int i = 0; i < USE_CELLS; ++i)
        highlight_cell(cell_at_offset(cell, f.use_cells[i]));
}

void clear_area_highlight()
{
    const uint8_t* r = placement_state().highlight_rect;
    // The rectangle only ever holds map cells; held to the map all the same.
    const int x2 = std::min<int>(r[2], MAP_SIZE - 1);
    const int y2 = std::min<int>(r[3], MAP_SIZE - 1);
    for (int y = r[1]; y <= y2; ++y)
        for (int x = r[0]; x <= x2; ++x)
            if (MapCell* c = map_cell_at(x, y))
                c->flags &= static_cast<uint8_t>(~(CELL_HIGHLIGHT_FREE | CELL_HIGHLIGHT_TAKEN));
    reset_area_highlight();
}
