// Walls, doors and windows of the rooms being built.
#pragma once
#include <cstdint>

// Picks and previews the door or window position nearest the pointer cell.
void find_blueprint_door_position(uint16_t pointer_cell, int player);
// Places the previewed door or window, or (remove 1) takes a window out.
void place_blueprint_door(int player, int remove);
