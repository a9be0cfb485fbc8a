#include "game/world/walls.h"

#include "game/world/map.h"

namespace {

uint8_t* side_edge(int cell, int side)
{
    MapCell* c = map_cell(cell);
    if (!c || side < 0 || side > 1)
        return nullptr;
    return side == 0 ? &c->north_edge : &c->west_edge;
}

} // namespace

void mark_edge(int cell, int side)
{
    uint8_t* edge = side_edge(cell, side);
    if (!edge)
        return;
    if (*edge == 0)
        *edge = static_cast<uint8_t>(EDGE_MARK + side);
    else if (*edge == EDGE_MARK + side)
        *edge = static_cast<uint8_t>(EDGE_MARK_TWICE + side);
}

void unmark_edge(int cell, int side)
{
    uint8_t* edge = side_edge(cell, side);
    if (!edge)
        return;
    if (*edge == EDGE_MARK + side)
        *edge = 0;
    else if (*edge == EDGE_MARK_TWICE + side)
        *edge = static_cast<uint8_t>(EDGE_MARK + side);
}

// No door is placed: these do nothing.
void find_blueprint_door_position(uint16_t, int) {}
void place_blueprint_door(int, int) {}
