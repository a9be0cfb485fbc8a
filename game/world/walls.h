// Walls, doors and windows of the rooms being built.
#pragma once
#include <cstdint>

// Edge marks on a cell's north (side 0) or west (side 1) edge: an empty
// edge becomes 142 + side, 142 + side becomes 144 + side (a second mark);
// unmarking reverses it. Any other code stays.
constexpr uint8_t EDGE_MARK = 142;
constexpr uint8_t EDGE_MARK_TWICE = 144;
void mark_edge(int cell, int side);
void unmark_edge(int cell, int side);

// Picks and previews the door or window position nearest the pointer cell.
void find_blueprint_door_position(uint16_t pointer_cell, int player);
// Places the previewed door or window, or (remove 1) takes a window out.
void place_blueprint_door(int player, int remove);
