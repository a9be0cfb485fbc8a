// The look of room walls: each room kind's wall style turns the fresh and
// the level's wall codes of its four walls into the codes of that style,
// wall ends meeting at a room's corners are joined, and the wall-neighbour
// bits the renderer reads are derived from the walls.
#pragma once
#include <cstdint>

// Restyles the walls of every room, joins their corners and recomputes the
// wall-neighbour bits.
void update_room_wall_sprites();
// The wall-neighbour bit (CELL_WALL_NEIGHBOUR) of every cell from the walls.
void recompute_wall_neighbour_bits();
// A code of a north (west 0) or west (west 1) edge in style s (0..3) on the
// room's own walls (own 1: north and west) or on its far walls (own 0:
// south and east); codes that no style changes come back as they are.
uint8_t styled_wall_code(uint8_t code, int west, int own, int style);
// The corner joins at the cell, as named by the corner rules.
void join_corner_west(int x, int y);
void join_corner_north(int x, int y);
void join_corner_south(int x, int y);
void join_corner_east(int x, int y);
