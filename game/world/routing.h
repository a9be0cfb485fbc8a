// Routing: where people may step, routes of waypoints around walls and
// objects, and the direction of each next step. People step from cell to
// cell in the four directions. Every random number comes from game_random
// and how many are drawn depends only on the world, so every machine walks
// people the same way.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/world/map.h"

#pragma pack(push, 1)
// The route a person keeps (13 bytes inside its Thing).
struct RouteRecord {
    uint8_t from_x;          // start of the current segment
    uint8_t from_y;
    uint8_t to_x;            // final destination; 255 marks the route stale
    uint8_t to_y;
    uint8_t waypoints[4][2]; // (column, row), nearest first
    uint8_t count;           // valid waypoints 0..4; 0 no route
};
#pragma pack(pop)
static_assert(sizeof(RouteRecord) == 13);
static_assert(offsetof(RouteRecord, from_x) == 0);
static_assert(offsetof(RouteRecord, from_y) == 1);
static_assert(offsetof(RouteRecord, to_x) == 2);
static_assert(offsetof(RouteRecord, to_y) == 3);
static_assert(offsetof(RouteRecord, waypoints) == 4);
static_assert(offsetof(RouteRecord, count) == 12);

constexpr uint8_t ROUTE_STALE = 255;

// route_step results besides a direction 0..3.
constexpr int ROUTE_ARRIVED = 4;
constexpr int ROUTE_WAIT = -1;
constexpr int ROUTE_BOXED_IN = -2;  // walled in on all four sides, or the route was given up
constexpr int ROUTE_NO_ROUTE = -3;  // no route, but not enclosed

// The walkers' random choices: a draw is 0..ROUTE_DRAW_RANGE - 1, and a
// chance is the draws below it (above it for SWITCH_AXIS_ABOVE).
constexpr uint32_t ROUTE_DRAW_RANGE = 65535;
// Off the waypoint's axes, a walker looks for a wall in the cell ahead 5 in
// 8 times, and half of those also in the cell after it.
constexpr uint32_t LOOK_AHEAD_CHANCE = 40960;
constexpr uint32_t LOOK_FURTHER_CHANCE = 32768;
// A step that leaves the leg's line tries the other direction 1 in 8 times.
constexpr uint32_t SWITCH_AXIS_ABOVE = 57344;
// Meeting someone coming the other way (or one to overtake): a free side
// is taken 11 in 16 times, each side asked in turn; else the walker keeps
// its way 3 in 8 times, or turns back.
constexpr uint32_t SIDESTEP_CHANCE = 32768 + 12288;
constexpr uint32_t KEEP_WAY_CHANCE = 32768 - 8192;
// Walled in on the way: the open directions are walked round from a random
// count of 65535..131069, each towards the waypoint taking this off it, and
// the last open one seen when it runs out is taken.
constexpr int32_t TOWARDS_WEIGHT = 16384;

// The working list of a route search: points in walking order, ending with
// the goal.
constexpr int PATH_ENTRIES = 256;
struct PathList {
    uint8_t count;
    uint8_t start[2];
    uint8_t goal[2];
    uint8_t points[PATH_ENTRIES][2];
};

// State kept between the step choices of the walkers.
struct RoutingState {
    uint16_t walker;      // the person choosing a step now
    uint8_t alternative;  // the second direction follow_route considered
};
RoutingState& routing_state();
void routing_state_reset();

// The edge code between a cell and its neighbour in a direction 0..3: each
// cell holds its own north and west edges.
[[gnu::always_inline]] inline uint8_t edge_between(const MapCell& here, const MapCell& there, int direction)
{
    switch (direction) {
    case DIR_NORTH: return here.north_edge;
    case DIR_EAST: return there.west_edge;
    case DIR_SOUTH: return there.north_edge;
    default: return here.west_edge;
    }
}

// 1 when a person on the cell may not cross its edge in the direction: the
// map border, an impassable cell on either side, or any edge code there. A
// cell off the map counts as walled in. Defined here: the route search
// asks it for every step it considers.
inline int wall_blocked(int column, int row, int direction)
{
    const MapCell* cells = map_cells();
    if (!cells || !on_map(column, row) || direction < 0 || direction > 3)
        return 1;
    const int nc = column + DIRECTION_DX[direction];
    const int nr = row + DIRECTION_DY[direction];
    if (!on_map(nc, nr))
        return 1;
    const MapCell& here = cells[cell_index(column, row)];
    const MapCell& there = cells[cell_index(nc, nr)];
    if (cell_impassable(here))
        return 1;
    const uint8_t edge = edge_between(here, there, direction);
    return edge != 0 || cell_impassable(there);
}

// Finds a route; count 0 when there is none.
void start_route(RouteRecord& route, int from_x, int from_y, int to_x, int to_y);
void restart_route(int person);
// The person's next step: a direction, or one of the ROUTE_ results.
int route_step(int person);
int choose_direction(RouteRecord& route, int column, int row, int facing);
int follow_route(RouteRecord& route, int column, int row, int facing);

int can_walk_to(int thing, int cell);
int cell_is_reachable(int from_cell, int to_cell);
int nearest_reachable_neighbour(int thing, int cell);
int straight_walk_clear(int from_cell, int to_cell);
int axis_line_clear(int x1, int y1, int x2, int y2);

// The route search itself: search_path, then refine_path. 1 on success.
int route_path(PathList& path, int from_x, int from_y, int to_x, int to_y);
// The first search only (enough to know that a route exists), from the
// list's start to its goal: the steps it took, or -1 when it failed.
int search_path(PathList& path);
void refine_path(PathList& path);
// Drops the points that straight walks make unnecessary, from entry
// `first`; 1 when anything changed.
int smooth_path(PathList& path, int first);
