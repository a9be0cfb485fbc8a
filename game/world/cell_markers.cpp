#include "game/world/cell_markers.h"

#include "game/world/map.h"

namespace {

uint8_t* side_edge(int cell, int side)
{
    MapCell* c = map_cell(cell);
    if (!c || (side != EDGE_NORTH && side != EDGE_WEST))
        return nullptr;
    return side == EDGE_NORTH ? &c->north_edge : &c->west_edge;
}

} // namespace

void mark_edge(int cell, int side)
{
    uint8_t* edge = side_edge(cell, side);
    if (!edge)
        return;
    if (*edge == 0)
        *edge = static_cast<uint8_t>(EDGE_MARK_NORTH + side);
    else if (*edge == EDGE_MARK_NORTH + side)
        *edge = static_cast<uint8_t>(EDGE_MARK_NORTH_TWICE + side);
}

void unmark_edge(int cell, int side)
{
    uint8_t* edge = side_edge(cell, side);
    if (!edge)
        return;
    if (*edge == EDGE_MARK_NORTH + side)
        *edge = 0;
    else if (*edge == EDGE_MARK_NORTH_TWICE + side)
        *edge = static_cast<uint8_t>(EDGE_MARK_NORTH + side);
}
