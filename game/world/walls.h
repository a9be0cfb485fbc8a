// The walls of rooms: the wall pass that turns the building player's cell
// markers into edge codes and door objects, the floor of a newly built
// room, and taking a room's walls away before it is rebuilt.
#pragma once
#include <cstdint>

// Edge codes the wall pass writes: fresh walls (until restyled), window
// pieces, and the edge pieces of marker 30.
constexpr uint8_t WALL_FRESH_NORTH = 94;
constexpr uint8_t WALL_FRESH_WEST = 95;
constexpr uint8_t WINDOW_PIECE_NORTH = 126;
constexpr uint8_t WINDOW_PIECE_WEST = 127;
constexpr uint8_t DOUBLE_DOOR_SIDE_NORTH = 96;
constexpr uint8_t DOUBLE_DOOR_SIDE_WEST = 196;
constexpr uint8_t EDGE_PIECE_NORTH = 151;
constexpr uint8_t EDGE_PIECE_WEST = 152;

// The wall pass for player p: every marker 1..75 on a cell of the player
// becomes walls, windows, door objects or a desk, in cell order; the
// blueprint floor becomes plain floor; rooms whose state has bit 7 set are
// put in use.
void build_walls_from_markers(int player);
// The player's first room under construction gets the kind's floor, every
// room its wall style; the local player starts placing its objects.
void lay_room_floor(int room_kind, int player);
// Takes the room's objects, walls and doors away (its owner acting), but
// keeps the edges that neighbouring rooms need.
void remove_room_walls(uint16_t room);
