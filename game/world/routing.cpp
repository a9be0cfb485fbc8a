// What routing reads the map through: the table of open directions kept up
// to date during a routing pass, straight walks and lines along an axis. The
// search is in routing_search.cpp, smoothing in routing_smooth.cpp, the
// answers kept between routes in routing_kept.cpp and each walker's step in
// routing_walk.cpp.
#include "game/world/routing.h"

#include <cstdlib>

#include "game/world/open_directions.h"
#include "game/world/routing_core.h"

using namespace routing_detail;

RoutingState& routing_state()
{
    static RoutingState state;
    return state;
}

void routing_state_reset() { routing_state() = RoutingState{}; }

namespace routing_detail {

[[gnu::noinline]] void bring_open_up_to_date(MemoScope& scope, uint32_t count, const MapCell* map)
{
    scope.open = open_directions();
    scope.open_count = count;
    scope.open_map = map;
}

} // namespace routing_detail

namespace {

constexpr int CELL_OFFSET[4] = {-MAP_SIZE, 1, MAP_SIZE, -1};

// The straight walk read from the map itself: wall_blocked for each step,
// with what the walk already knows: every cell of the line lies in the box
// of its two ends, so on the map, and each cell stepped onto was found
// passable as the step's far side.
bool straight_walk_on_map(int from_cell, int to_cell)
{
    const MapCell* cells = map_cells();
    if (!cells || cell_impassable(cells[from_cell]))
        return false;
    Point p = cell_point(from_cell);
    const Point to = cell_point(to_cell);
    int here = from_cell;
    LineStepper line;
    line.start(p, to);
    for (int left = std::abs(to.x - p.x) + std::abs(to.y - p.y); left > 0; --left) {
        const int d = line.next();
        const int there = here + CELL_OFFSET[d];
        uint8_t edge;
        switch (d) {
        case DIR_NORTH: edge = cells[here].north_edge; break;
        case DIR_EAST: edge = cells[there].west_edge; break;
        case DIR_SOUTH: edge = cells[there].north_edge; break;
        default: edge = cells[here].west_edge; break;
        }
        if (edge != 0 || cell_impassable(cells[there]))
            return false;
        here = there;
    }
    return true;
}

// The same from the table of open directions: a cell that may not be stood
// on has no open direction, so the walk's first step fails from it.
bool straight_walk(int from_cell, int to_cell)
{
    const uint8_t* open = memo_scope().open;
    if (!open)
        return straight_walk_on_map(from_cell, to_cell);
    LineStepper line;
    line.start(cell_point(from_cell), cell_point(to_cell));
    int cell = from_cell;
    int closed = -1;
    line.walk_open(open, cell, line.adx + line.ady, closed);
    const bool clear = closed < 0;
#ifndef NDEBUG
    if (clear != straight_walk_on_map(from_cell, to_cell))
        stale_answer("open direction");
#endif
    return clear;
}

} // namespace

bool routing_detail::straight_walk_between(int from_cell, int to_cell)
{
    if (!cell_on_map(from_cell) || !cell_on_map(to_cell))
        return false;
    if (from_cell == to_cell)
        return true;
    return straight_walk(from_cell, to_cell);
}

int straight_walk_clear(int from_cell, int to_cell)
{
    catch_up();
    return straight_walk_between(from_cell, to_cell) ? 1 : 0;
}

namespace {

// An edge to cross on a straight axis line: from the table of open
// directions during a pass, else from the map.
bool axis_edge_blocked(int column, int row, int direction)
{
    if (!memo_scope().open)
        return wall_blocked(column, row, direction) != 0;
    return blocked({column, row}, direction);
}

} // namespace

int routing_detail::axis_clear(int x1, int y1, int x2, int y2)
{
    if (x1 == x2) {
        const int low = y1 < y2 ? y1 : y2;
        const int high = y1 < y2 ? y2 : y1;
        for (int r = low; r < high; ++r)
            if (axis_edge_blocked(x1, r, DIR_SOUTH))
                return 0;
        return 1;
    }
    const int low = x1 < x2 ? x1 : x2;
    const int high = x1 < x2 ? x2 : x1;
    for (int c = low; c < high; ++c)
        if (axis_edge_blocked(c, y1, DIR_EAST))
            return 0;
    return 1;
}

int axis_line_clear(int x1, int y1, int x2, int y2)
{
    catch_up();
    return axis_clear(x1, y1, x2, y2);
}
