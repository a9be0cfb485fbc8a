// The parts of routing that its files share (routing.cpp: reading the map
// and straight walks; routing_kept.cpp: the answers kept between routes;
// routing_search.cpp: the search and its detours; routing_smooth.cpp:
// smoothing a list of points; routing_walk.cpp: each walker's next step).
// Nothing outside routing includes it: game/world/routing.h is routing's
// interface.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/core/map_changes.h"
#include "game/world/map.h"
#include "game/world/routing.h"

namespace routing_detail {


struct Point {
    int x;
    int y;
    bool operator==(const Point&) const = default;
};

inline Point step(Point p, int direction) { return {p.x + DIRECTION_DX[direction], p.y + DIRECTION_DY[direction]}; }

// What routing reads the map through, and what it learned about it (below).
struct MemoScope {
    int depth = 0;                // open search scopes
    int passes = 0;               // open routing passes
    uint32_t route = 0;           // the outermost scopes opened so far
    bool bypass = false;          // a check walks the map without the memos
    bool learned_in_pass = false; // the answers were learned during a pass
    uint32_t map_count = 0;       // the map's change count the answers were learned at
    const MapCell* map = nullptr;
    // During a routing pass, the table of open directions brought up to
    // date when routing was last asked something; null outside a pass,
    // where the map itself is read (tests and tools write cells directly).
    const uint8_t* open = nullptr;
    uint32_t open_count = 0; // the map's change count the table was brought up to
    const MapCell* open_map = nullptr;
};

inline MemoScope& memo_scope()
{
    static MemoScope scope;
    return scope;
}

// The table of open directions brought up to date with the map: out of
// line, so that the question that finds it up to date (nearly every one)
// costs a few loads.
void bring_open_up_to_date(MemoScope& scope, uint32_t count, const MapCell* map);

// Each question from outside routing first brings the table of open
// directions up to date (the map does not change while routing answers).
inline void catch_up()
{
    MemoScope& scope = memo_scope();
    if (scope.passes == 0) {
        scope.open = nullptr;
        return;
    }
    const uint32_t count = map_change_count();
    const MapCell* map = map_cells();
    if (scope.open && scope.open_count == count && scope.open_map == map)
        return;
    bring_open_up_to_date(scope, count, map);
}

#ifndef NDEBUG
// A kept answer that no longer matches the map: the program stops.
[[noreturn]] void stale_answer(const char* what);
#endif

// wall_blocked for a direction known to be 0..3, read from the map itself.
[[gnu::always_inline]] inline bool blocked_on_map(Point p, int direction)
{
    const MapCell* cells = map_cells();
    const int nx = p.x + DIRECTION_DX[direction];
    const int ny = p.y + DIRECTION_DY[direction];
    if (!cells || !on_map(p.x, p.y) || !on_map(nx, ny))
        return true;
    const MapCell& here = cells[cell_index(p.x, p.y)];
    const MapCell& there = cells[cell_index(nx, ny)];
    const uint8_t edge = edge_between(here, there, direction);
    return edge != 0 || cell_impassable(here) || cell_impassable(there);
}

// wall_blocked for a direction known to be 0..3, inlined into the search
// loops that ask it for every step: one load from the table of open
// directions during a pass. A build with checks asks the map as well and
// stops the program when the two differ (a writer that did not count its
// change).
[[gnu::always_inline]] inline bool blocked(Point p, int direction)
{
    const uint8_t* open = memo_scope().open;
    if (!open)
        return blocked_on_map(p, direction);
    const bool closed = !on_map(p.x, p.y) || !(open[cell_index(p.x, p.y)] >> direction & 1);
#ifndef NDEBUG
    if (closed != blocked_on_map(p, direction))
        stale_answer("open direction");
#endif
    return closed;
}
// blocked for a point on the map whose cell index is known, from the table
// of open directions.
[[gnu::always_inline]] inline bool closed_at(const uint8_t* open, int cell, [[maybe_unused]] Point p, int direction)
{
    const bool closed = !(open[cell] >> direction & 1);
#ifndef NDEBUG
    if (closed != blocked_on_map(p, direction))
        stale_answer("open direction");
#endif
    return closed;
}

// The point of a cell of the map (0 .. MAP_CELLS - 1), which no sign
// complicates.
inline Point cell_point(int cell)
{
    const auto c = static_cast<unsigned>(cell);
    return {static_cast<int>(c % MAP_SIZE), static_cast<int>(c / MAP_SIZE)};
}

// A 4-connected line from one cell to another: each step is horizontal or
// vertical, and the walk reaches the end after exactly |dx| + |dy| steps.
struct LineStepper {
    int adx = 0;
    int ady = 0;
    int error = 0;
    int horizontal = 0;
    int vertical = 0;

    void start(Point from, Point to)
    {
        const int dx = to.x - from.x;
        const int dy = to.y - from.y;
        horizontal = dx > 0 ? DIR_EAST : DIR_WEST;
        vertical = dy > 0 ? DIR_SOUTH : DIR_NORTH;
        if (dx == 0)
            horizontal = vertical;
        if (dy == 0)
            vertical = horizontal;
        adx = std::abs(dx);
        ady = std::abs(dy);
        error = adx / 2 + ady / 2;
    }

    // Horizontal while error < adx (error += ady), else vertical (error -=
    // adx). By a mask rather than a branch: which of the two comes next
    // follows no pattern a predictor learns.
    int next()
    {
        const int past = error - adx;
        const int across = past >> 31; // all ones for a step across
        error = past + ((adx + ady) & across);
        return (horizontal & across) | (vertical & ~across);
    }

    // Steps from `cell` through the table of open directions, at most
    // `limit` steps, and stops before the first step that is not open: the
    // steps taken, `cell` the cell reached and `closed` the direction that
    // was not open (-1 when none was). The same steps as next(), with the
    // step's direction bit and cell offset read from one two-entry table.
    [[gnu::always_inline]] int walk_open(const uint8_t* open, int& cell, int limit, int& closed)
    {
        const int sum = adx + ady;
        // [0] a step down, [1] a step across: the step's cell offset above
        // the low byte, its direction's bit in the low byte, the only bits
        // a byte of the table can share with it.
        const std::ptrdiff_t steps[2] = {
            DIRECTION_CELL_OFFSET[vertical] * std::ptrdiff_t{256} | std::ptrdiff_t{1} << vertical,
            DIRECTION_CELL_OFFSET[horizontal] * std::ptrdiff_t{256} | std::ptrdiff_t{1} << horizontal};
        const uint8_t* at = open + cell;
        int left = limit;
        unsigned across = 0;
        for (; left > 0; --left) {
            const int past = error - adx;
            across = static_cast<unsigned>(past) >> 31; // 1 for a step across
            error = past + (sum & -static_cast<int>(across));
            const std::ptrdiff_t step = steps[across];
#ifndef NDEBUG
            // A build with checks asks the map as well.
            const int c = static_cast<int>(at - open);
            (void)closed_at(open, c, cell_point(c), across ? horizontal : vertical);
#endif
            if (!(*at & step))
                break;
            at += step >> 8;
        }
        cell = static_cast<int>(at - open);
        closed = left > 0 ? (across ? horizontal : vertical) : -1;
        return limit - left;
    }
};

constexpr int SEARCH_BUDGET = 60000;
constexpr int PATH_LIMIT = 250;
constexpr int TRAIL_ENTRIES = 252;
constexpr int FOLLOWER_GIVEN_UP = 51;

inline Point path_point(const PathList& path, int i) { return {path.points[i][0], path.points[i][1]}; }
inline Point path_start(const PathList& path) { return {path.start[0], path.start[1]}; }
inline Point path_goal(const PathList& path) { return {path.goal[0], path.goal[1]}; }

inline void append(PathList& path, Point p)
{
    if (path.count >= PATH_ENTRIES - 1) // the count is a byte
        return;
    path.points[path.count][0] = static_cast<uint8_t>(p.x);
    path.points[path.count][1] = static_cast<uint8_t>(p.y);
    ++path.count;
}


// Two points of the map as one key: the column and the row of each in a
// byte.
inline uint32_t point_pair_key(Point from, Point to)
{
    return static_cast<uint32_t>(from.x) | static_cast<uint32_t>(from.y) << 8 | static_cast<uint32_t>(to.x) << 16 |
           static_cast<uint32_t>(to.y) << 24;
}

// A point of a path list as one word: its column in the low byte, its row
// in the high one (as point_pair_key packs each point).
inline uint16_t packed(const uint8_t (&point)[2]) { return static_cast<uint16_t>(point[0] | point[1] << 8); }
inline int packed_cell(uint16_t point) { return cell_index(point & 0xff, point >> 8); }

// A straight walk between two cells of the map other than the same one,
// and a line along an axis between two points of it (routing.cpp).
bool straight_walk_between(int from_cell, int to_cell);
int axis_clear(int x1, int y1, int x2, int y2);

// The answers kept between routes (routing_kept.cpp).
// They still hold: within a routing pass, while the map has not changed.
bool answers_hold();
// Everything kept is forgotten, and the answers start again from the map as
// it is.
void forget_answers();
// The answers of straight walks are kept now (within a search scope,
// outside a check).
inline bool straight_answers_kept()
{
    const MemoScope& scope = memo_scope();
    return scope.depth > 0 && !scope.bypass;
}
// A route's search scope: the map cannot change within it, so what a route
// learns holds to its end.
struct SearchScope {
    SearchScope()
    {
        MemoScope& scope = memo_scope();
        if (scope.depth++ > 0)
            return;
        ++scope.route;
        if (!answers_hold())
            forget_answers();
    }
    ~SearchScope() { --memo_scope().depth; }
    SearchScope(const SearchScope&) = delete;
    SearchScope& operator=(const SearchScope&) = delete;
};
bool straight_clear(Point from, Point to);
// straight_clear where the answers are kept (straight_answers_kept()),
// between two packed points.
bool straight_clear_kept(uint16_t from, uint16_t to);
// The kept result of the search from the list's start to its goal (the
// list filled as the search fills it), -2 when there is none; `earlier`
// tells whether an earlier route kept it (builds with checks only).
int kept_search(PathList& path, bool& earlier);
void keep_search(const PathList& path, int steps);

// Following the wall from the point where the line was blocked, both ways
// round, until one follower is back on a course to the goal: found, or not
// (the two met head on, or both gave up). The rounds the two took (a found
// or failed round included; more than SEARCH_BUDGET counts as SEARCH_BUDGET
// + 1), and the corners of the follower that found the way, then the point
// where it left the wall.
struct WallFollowing {
    bool found = false;
    int rounds = 0;
    int corners = 0;
    uint8_t points[TRAIL_ENTRIES + 1][2];
};
// The walls followed from the map (routing_search.cpp), and as kept while
// the answers hold (routing_kept.cpp).
void follow_wall_from(Point at, int d, Point goal, WallFollowing& w);
const WallFollowing& follow_wall(Point at, int d, Point goal);

// What a route between two points leaves in a RouteRecord: its first four
// points, or that there is none: made (routing_search.cpp), and as kept
// while the answers hold (routing_kept.cpp).
struct RouteAnswer {
    bool found = false;
    uint8_t count = 0;
    uint8_t waypoints[4][2] = {};
    bool operator==(const RouteAnswer&) const = default;
};
RouteAnswer route_answer(int from_x, int from_y, int to_x, int to_y);
RouteAnswer kept_route(Point from, Point to);

// The search from the list's start to its goal (routing_search.cpp).
int search(PathList& path);
// Smoothing (routing_smooth.cpp): see smooth_path.
int smooth(PathList& path, int first, int clean);

} // namespace routing_detail
