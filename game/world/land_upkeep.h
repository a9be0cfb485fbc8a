// The map edits that follow a change of land ownership: the town map's
// stripes on free land, the fences along the edge of owned land, the
// fences that buying land leaves between owned cells, and the objects a
// level map places on the cells it hands over. They change the world, so
// every machine makes them alike (at level start, after a load and when a
// parcel is bought).
#pragma once
#include <cstdint>

// Fence codes of the level map on the edge of owned land, and the plain
// wall codes a fence between rooms becomes.
constexpr uint8_t FENCE_NORTH = 140;
constexpr uint8_t FENCE_WEST = 141;
constexpr uint8_t WALL_BETWEEN_ROOMS_NORTH = 82;
constexpr uint8_t WALL_BETWEEN_ROOMS_WEST = 83;

// Every cell whose floor is 0 or 2 gets 0 in even columns and 2 in odd
// ones (free land in stripes along the rows).
void checker_free_floor();
// Where a cell inside the buildings has an outside neighbour east (south),
// that neighbour's west (north) edge becomes the fence the held level map
// has there.
void set_parcel_edge_codes();
// A fence with owned land on both sides (the rows north and south of its
// cell, or the columns east and west) becomes a plain wall when a room lies
// on either side, else nothing; then the room walls are restyled.
void fix_parcel_edge_codes();
// The object a level cell's word names (kind in the high byte, orientation
// in the low byte) is created at the cell for the player, the placement
// test bypassed. 0 names none.
void spawn_level_object(uint16_t cell, int16_t word, int player);
