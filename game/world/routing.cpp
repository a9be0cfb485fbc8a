#include "game/world/routing.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "game/core/random.h"
#include "game/world/map.h"
#include "game/world/things.h"

RoutingState& routing_state()
{
    static RoutingState state;
    return state;
}

void routing_state_reset() { routing_state() = RoutingState{}; }

namespace {

struct Point {
    int x;
    int y;
    bool operator==(const Point&) const = default;
};

Point step(Point p, int direction) { return {p.x + DIRECTION_DX[direction], p.y + DIRECTION_DY[direction]}; }
bool blocked(Point p, int direction) { return wall_blocked(p.x, p.y, direction) != 0; }
Point cell_point(int cell) { return {cell_column(cell), cell_row(cell)}; }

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

    int next()
    {
        if (error < adx) {
            error += ady;
            return horizontal;
        }
        error -= adx;
        return vertical;
    }
};

constexpr int SEARCH_BUDGET = 60000;
constexpr int PATH_LIMIT = 250;
constexpr int TRAIL_ENTRIES = 252;
constexpr int FOLLOWER_BACK_ON_TRACK = 50;
constexpr int FOLLOWER_GIVEN_UP = 51;

Point path_point(const PathList& path, int i) { return {path.points[i][0], path.points[i][1]}; }
Point path_start(const PathList& path) { return {path.start[0], path.start[1]}; }
Point path_goal(const PathList& path) { return {path.goal[0], path.goal[1]}; }

void append(PathList& path, Point p)
{
    if (path.count >= PATH_ENTRIES - 1) // the count is a byte
        return;
    path.points[path.count][0] = static_cast<uint8_t>(p.x);
    path.points[path.count][1] = static_cast<uint8_t>(p.y);
    ++path.count;
}

// Follows a wall from the point where the line was blocked, keeping the
// wall on the side direction + hand, until it is back on a course to the
// goal (or gives up). The trail holds the corners it turned at.
struct WallFollower {
    int count = 0;
    Point trail[TRAIL_ENTRIES];
    int direction = 0;
    int hand = 0;
    Point current{};
    Point blocking{};
    Point goal{};

    bool finished() const { return direction >= FOLLOWER_BACK_ON_TRACK; }

    void record()
    {
        if (count < TRAIL_ENTRIES)
            trail[count++] = current;
    }

    bool back_on_track() const
    {
        const int wall = (direction + hand) & 3;
        const bool goal_on_wall_side = (wall == DIR_NORTH && goal.y < current.y) ||
                                       (wall == DIR_EAST && goal.x > current.x) ||
                                       (wall == DIR_SOUTH && goal.y > current.y) ||
                                       (wall == DIR_WEST && goal.x < current.x);
        const bool moving_away = (direction == DIR_NORTH && goal.y > current.y) ||
                                 (direction == DIR_EAST && goal.x < current.x) ||
                                 (direction == DIR_SOUTH && goal.y < current.y) ||
                                 (direction == DIR_WEST && goal.x > current.x);
        const auto between = [](int v, int a, int b) { return v >= (a < b ? a : b) && v <= (a < b ? b : a); };
        return !goal_on_wall_side && !moving_away && between(current.x, blocking.x, goal.x) &&
               between(current.y, blocking.y, goal.y) && !(current == blocking);
    }

    void advance()
    {
        if (finished())
            return;
        if (blocked(current, direction)) {
            direction = (direction - hand) & 3;
            record();
        } else {
            current = step(current, direction);
            const int side = (direction + hand) & 3;
            if (!blocked(current, side)) {
                direction = side;
                record();
            }
        }
        if (count > TRAIL_ENTRIES - 1)
            direction = FOLLOWER_GIVEN_UP;
        else if (back_on_track())
            direction = FOLLOWER_BACK_ON_TRACK;
    }
};

bool head_on(const WallFollower& a, const WallFollower& b)
{
    return !a.finished() && !b.finished() && step(a.current, a.direction) == b.current &&
           a.direction == opposite_direction(b.direction);
}

} // namespace

int straight_walk_clear(int from_cell, int to_cell)
{
    if (!cell_on_map(from_cell) || !cell_on_map(to_cell))
        return 0;
    Point p = cell_point(from_cell);
    const Point to = cell_point(to_cell);
    LineStepper line;
    line.start(p, to);
    while (!(p == to)) {
        const int d = line.next();
        if (blocked(p, d))
            return 0;
        p = step(p, d);
    }
    return 1;
}

namespace {

bool straight_clear(Point from, Point to)
{
    return straight_walk_clear(cell_index(from.x, from.y), cell_index(to.x, to.y)) != 0;
}

} // namespace

int axis_line_clear(int x1, int y1, int x2, int y2)
{
    if (x1 == x2) {
        const int low = y1 < y2 ? y1 : y2;
        const int high = y1 < y2 ? y2 : y1;
        for (int r = low; r < high; ++r)
            if (wall_blocked(x1, r, DIR_SOUTH))
                return 0;
        return 1;
    }
    const int low = x1 < x2 ? x1 : x2;
    const int high = x1 < x2 ? x2 : x1;
    for (int c = low; c < high; ++c)
        if (wall_blocked(c, y1, DIR_EAST))
            return 0;
    return 1;
}

int smooth_path(PathList& path, int first)
{
    if (first < 0 || first > path.count)
        return 0;
    int any = 0;
    for (;;) {
        bool changed = false;
        Point current = first == 0 ? path_start(path) : path_point(path, first - 1);
        int i = first;
        while (i < path.count) {
            bool dropped = false;
            for (int k = 4; k >= 1; --k) {
                const int j = i + k;
                if (j >= path.count || !straight_clear(current, path_point(path, j)))
                    continue;
                std::memmove(path.points[i], path.points[j], static_cast<size_t>(path.count - j) * 2);
                path.count = static_cast<uint8_t>(path.count - k);
                changed = dropped = true;
                break;
            }
            if (!dropped) {
                current = path_point(path, i);
                ++i;
            }
        }
        if (!changed)
            return any;
        any = 1;
    }
}

int search_path(PathList& path)
{
    path.count = 0;
    const Point goal = path_goal(path);
    Point current = path_start(path);
    if (!on_map(current.x, current.y) || !on_map(goal.x, goal.y))
        return -1;
    int steps = 0;
    LineStepper line;
    line.start(current, goal);
    const auto fail = [&] {
        append(path, current);
        return -1;
    };
    for (;;) {
        if (steps >= SEARCH_BUDGET || current == goal) {
            if (path.count < PATH_LIMIT && current == goal) {
                append(path, goal);
                return steps;
            }
            return fail();
        }
        const int d = line.next();
        if (!blocked(current, d)) {
            current = step(current, d);
            ++steps;
            continue;
        }

        // Blocked: follow the wall both ways round until one side finds a
        // course to the goal again.
        append(path, current);
        WallFollower a, b;
        a.direction = (d + 1) & 3;
        a.hand = -1;
        b.direction = (d - 1) & 3;
        b.hand = 1;
        a.current = b.current = a.blocking = b.blocking = current;
        a.goal = b.goal = goal;
        const WallFollower* found = nullptr;
        while (!found) {
            a.advance();
            if (head_on(a, b))
                return fail();
            b.advance();
            if (head_on(a, b))
                return fail();
            for (const WallFollower* f : {&a, &b}) {
                if (f->direction != FOLLOWER_BACK_ON_TRACK)
                    continue;
                if (path.count + f->count > PATH_LIMIT)
                    return fail();
                for (int i = 0; i < f->count; ++i)
                    append(path, f->trail[i]);
                append(path, f->current);
                found = f;
                break;
            }
            if (found)
                break;
            if (a.direction == FOLLOWER_GIVEN_UP && b.direction == FOLLOWER_GIVEN_UP)
                return fail();
            if (++steps >= SEARCH_BUDGET)
                return fail();
        }
        smooth_path(path, 0);
        current = path_point(path, path.count - 1);
        line.start(current, goal);
    }
}

void refine_path(PathList& path)
{
    int start = 0;
    for (int round = 1;; ++round) {
        smooth_path(path, start);
        if (round == 10)
            return;
        bool changed = false;
        for (int p = 0; p + 1 < path.count; ++p) {
            PathList detour;
            const Point from = p == 0 ? path_start(path) : path_point(path, p - 1);
            detour.start[0] = static_cast<uint8_t>(from.x);
            detour.start[1] = static_cast<uint8_t>(from.y);
            detour.goal[0] = path.points[p + 1][0];
            detour.goal[1] = path.points[p + 1][1];
            if (search_path(detour) < 0)
                continue;
            const Point skipped = path_point(path, p);
            bool through = false;
            for (int i = 0; i < detour.count && !through; ++i)
                through = path_point(detour, i) == skipped;
            if (through || path.count + detour.count - 2 > 252)
                continue;
            // Entries p and p + 1 give way to the detour's points.
            std::memmove(path.points[p + detour.count], path.points[p + 2],
                         static_cast<size_t>(path.count - p - 2) * 2);
            std::memcpy(path.points[p], detour.points, static_cast<size_t>(detour.count) * 2);
            path.count = static_cast<uint8_t>(path.count + detour.count - 2);
            start = p < 4 ? 0 : p - 4;
            changed = true;
            break;
        }
        if (!changed)
            return;
    }
}

int route_path(PathList& path, int from_x, int from_y, int to_x, int to_y)
{
    path.count = 0;
    if (!on_map(from_x, from_y) || !on_map(to_x, to_y))
        return 0;
    path.start[0] = static_cast<uint8_t>(from_x);
    path.start[1] = static_cast<uint8_t>(from_y);
    path.goal[0] = static_cast<uint8_t>(to_x);
    path.goal[1] = static_cast<uint8_t>(to_y);
    if (search_path(path) < 0)
        return 0;
    refine_path(path);
    return 1;
}

void start_route(RouteRecord& route, int from_x, int from_y, int to_x, int to_y)
{
    PathList path;
    if (!route_path(path, from_x, from_y, to_x, to_y)) {
        route.count = 0;
        return;
    }
    const int n = path.count < 4 ? path.count : 4;
    std::memcpy(route.waypoints, path.points, static_cast<size_t>(n) * 2);
    route.count = static_cast<uint8_t>(n);
    route.from_x = static_cast<uint8_t>(from_x);
    route.from_y = static_cast<uint8_t>(from_y);
    route.to_x = static_cast<uint8_t>(to_x);
    route.to_y = static_cast<uint8_t>(to_y);
}

void restart_route(int person)
{
    Thing* t = thing_record(person);
    if (!t)
        return;
    RouteRecord route = t->route;
    start_route(route, t->x >> 8, t->y >> 8, t->dest_x, t->dest_y);
    t->route = route;
}

namespace {

// Draws of this module: a value 0..65534.
uint32_t draw() { return game_random() % 65535u; }

Point waypoint(const RouteRecord& route, int i) { return {route.waypoints[i][0], route.waypoints[i][1]}; }

void pop_waypoint(RouteRecord& route)
{
    route.from_x = route.waypoints[0][0];
    route.from_y = route.waypoints[0][1];
    std::memmove(route.waypoints[0], route.waypoints[1], 6);
    route.count = static_cast<uint8_t>(route.count - 1);
}

bool vertical(int direction) { return direction == DIR_NORTH || direction == DIR_SOUTH; }

// Where the segment line from `from` (its extent sx, sy, in 1/256 cell)
// lies at column x, and at row y, in 1/256 cell; the extent divided by must
// not be 0. 64-bit: waypoints from a saved game may lie off the map.
int line_row_at(int x, Point from, int sx, int sy)
{
    return static_cast<int>((int64_t{x - from.x} * 256 * sy + 128) / sx + from.y * 256 + 128);
}
int line_column_at(int y, Point from, int sx, int sy)
{
    return static_cast<int>((int64_t{y - from.y} * 256 * sx + 128) / sy + from.x * 256 + 128);
}

// The people whose facing the meeting tests look at.
bool walker_kind(const Thing& t) { return t.kind == THING_PATIENT || t.kind == THING_STAFF; }

// True when one of the first four things of the cell at `p` is a walker
// other than the routing walker that `matches`.
template <class Match>
bool first_four_walkers(Point p, Match matches)
{
    const MapCell* c = map_cell_at(p.x, p.y);
    if (!c)
        return false;
    const int walker = routing_state().walker;
    int index = c->first_thing;
    for (int seen = 0; seen < 4 && index > 0; ++seen) {
        const Thing* t = thing_record(index);
        if (!t)
            return false;
        if (walker_kind(*t) && index != walker && matches(index, *t))
            return true;
        index = t->next_in_cell;
    }
    return false;
}

// Someone among the first four things of the cell in direction k faces the
// walker.
bool comes_other_way(Point p, int k, int facing)
{
    return first_four_walkers(step(p, k),
                              [facing](int, const Thing& t) { return t.facing == opposite_direction(facing); });
}

// Someone with a higher index among the first four things of the walker's
// own cell walks the same way.
bool to_overtake(Point p, int facing)
{
    const int walker = routing_state().walker;
    return first_four_walkers(p, [walker, facing](int index, const Thing& t) {
        return index > walker && t.facing == facing;
    });
}

} // namespace

int follow_route(RouteRecord& route, int column, int row, int facing)
{
    const Point here{column, row};
    bool popped = false;
    for (;;) {
        if (route.count == 0 || route.count > 4)
            return ROUTE_ARRIVED;
        // Standing on the waypoint: on to the next (over repeated points).
        while (here == waypoint(route, 0)) {
            if (route.count == 1)
                return ROUTE_ARRIVED;
            pop_waypoint(route);
            popped = true;
        }
        const Point wp = waypoint(route, 0);
        const Point from{route.from_x, route.from_y};
        // The segment and the remainder in 1/256 cell: the line's
        // rounding below depends on it.
        const int sx = (wp.x - from.x) * 256, sy = (wp.y - from.y) * 256;
        const int rx = (wp.x - here.x) * 256, ry = (wp.y - here.y) * 256;

        const int h = rx > 0 ? DIR_EAST : rx < 0 ? DIR_WEST : (facing == DIR_EAST || facing == DIR_WEST) ? facing : DIR_EAST;
        const int v = ry > 0 ? DIR_SOUTH : ry < 0 ? DIR_NORTH : (facing == DIR_NORTH || facing == DIR_SOUTH) ? facing : DIR_SOUTH;
        // The answer; the other axis's choice is remembered for evasion.
        const auto answer = [&](int d) {
            routing_state().alternative = static_cast<uint8_t>(vertical(d) ? h : v);
            return d;
        };

        int c, alt;
        if (facing == h) {
            c = h;
            alt = v;
        } else if (facing == v) {
            c = v;
            alt = h;
        } else if (facing == DIR_EAST || facing == DIR_WEST) {
            c = v;
            alt = h;
        } else {
            c = h;
            alt = v;
        }

        const bool level_on_c = (here.x == wp.x && c == h) || (here.y == wp.y && c == v);
        const bool level_on_other = (here.x == wp.x && c == v) || (here.y == wp.y && c == h);
        if (route.count >= 2 && !popped && !blocked(here, c) && level_on_c) {
            const Point second = waypoint(route, 1);
            const bool not_behind = (c == DIR_NORTH && second.y <= here.y) || (c == DIR_EAST && second.x >= here.x) ||
                                    (c == DIR_SOUTH && second.y >= here.y) || (c == DIR_WEST && second.x <= here.x);
            if (not_behind) {
                pop_waypoint(route);
                popped = true;
                continue;
            }
        }
        if (level_on_other)
            return answer(c);

        if (route.count == 1) {
            if (here.x == wp.x)
                return answer(wp.y < here.y ? DIR_NORTH : DIR_SOUTH);
            if (here.y == wp.y)
                return answer(wp.x < here.x ? DIR_WEST : DIR_EAST);
        }

        if (sx == 0 && rx == 0)
            return answer(v);
        if (sy == 0 && ry == 0)
            return answer(h);
        if (blocked(here, c))
            return answer(alt);

        for (;;) {
            Point ahead = step(here, c);
            // Look ahead for a wall one or two cells on.
            if (draw() < 40960) {
                if (blocked(ahead, c)) {
                    std::swap(c, alt);
                    ahead = step(here, c);
                } else if (draw() < 32768 && blocked(step(ahead, c), c)) {
                    std::swap(c, alt);
                    ahead = step(here, c);
                }
            }
            const int I = ahead.x, J = ahead.y;

            // Leaving the segment's box.
            const bool beyond = (c == DIR_NORTH && from.y > J && wp.y > J) || (c == DIR_EAST && from.x < I && wp.x < I) ||
                                (c == DIR_SOUTH && from.y < J && wp.y < J) || (c == DIR_WEST && from.x > I && wp.x > I);
            if (beyond)
                return answer(alt);

            // Staying near the segment line.
            if (vertical(c)) {
                const bool runs_away = (sx > 0 && from.x > I) || (sx < 0 && from.x < I);
                if (!runs_away) {
                    if (sx == 0)
                        return answer(c);
                    const int line_row = line_row_at(I, from, sx, sy) / 256;
                    const bool leaving = (c == DIR_NORTH && J < line_row) || (c == DIR_SOUTH && J > line_row);
                    if (!leaving && axis_line_clear(I, J, I, line_row))
                        return answer(c);
                }
            } else {
                const bool runs_away = (sy > 0 && from.y > J) || (sy < 0 && from.y < J);
                if (!runs_away) {
                    if (sy == 0)
                        return answer(c);
                    const int line_column = line_column_at(J, from, sx, sy) / 256;
                    const bool leaving = (c == DIR_WEST && I < line_column) || (c == DIR_EAST && I > line_column);
                    if (!leaving && axis_line_clear(I, J, line_column, J))
                        return answer(c);
                }
            }

            if (draw() > 57344) {
                std::swap(c, alt);
                continue;
            }

            // The final test: from the cell ahead, can the line be reached
            // straight across?
            if (!vertical(c)) {
                if ((sx > 0 && I < from.x) || (sx < 0 && I > from.x))
                    return answer(alt);
                if (sx != 0)
                    return answer(axis_line_clear(I, J, I, line_row_at(I, from, sx, sy) / 256) ? c : alt);
                if (sy != 0)
                    return answer(axis_line_clear(I, J, line_column_at(J, from, sx, sy) / 256, J) ? c : alt);
                return answer(c);
            }
            if ((sy > 0 && J < from.y) || (sy < 0 && J > from.y))
                return answer(alt);
            if (sy != 0)
                return answer(axis_line_clear(I, J, line_column_at(J, from, sx, sy) / 256, J) ? c : alt);
            if (sx != 0)
                return answer(axis_line_clear(I, J, I, line_row_at(I, from, sx, sy) / 256) ? c : alt);
            return answer(c);
        }
    }
}

int choose_direction(RouteRecord& route, int column, int row, int facing)
{
    const Point here{column, row};
    const auto enclosed_result = [&] {
        const bool enclosed = blocked(here, DIR_NORTH) && blocked(here, DIR_SOUTH) && blocked(here, DIR_WEST) &&
                              blocked(here, DIR_EAST);
        return enclosed ? ROUTE_BOXED_IN : ROUTE_NO_ROUTE;
    };
    const auto at_destination = [&] { return route.to_x == column && route.to_y == row; };
    // Makes the route afresh from here and asks again; false when the
    // answer is already final (in d).
    const auto ask_again = [&](int& d) {
        start_route(route, column, row, route.to_x, route.to_y);
        if (route.count == 0) {
            d = enclosed_result();
            return false;
        }
        d = follow_route(route, column, row, facing);
        if (d == ROUTE_ARRIVED) {
            if (!at_destination()) {
                route.to_x = ROUTE_STALE;
                d = ROUTE_WAIT;
            }
            return false;
        }
        return true;
    };

    if (route.count == 0)
        return enclosed_result();
    int d = follow_route(route, column, row, facing);
    if (d == ROUTE_ARRIVED) {
        if (at_destination())
            return ROUTE_ARRIVED;
        if (!ask_again(d))
            return d;
    }

    if (blocked(here, d)) {
        if (!ask_again(d))
            return d;
        if (blocked(here, d)) {
            // Still blocked: pick an open direction at random, favouring
            // those that do not lead away from the waypoint.
            static const int ORDER[4] = {DIR_NORTH, DIR_SOUTH, DIR_WEST, DIR_EAST};
            const Point wp = waypoint(route, 0);
            int32_t n = static_cast<int32_t>(draw()) + 65535;
            int choice = ROUTE_BOXED_IN;
            for (int k = 0; n >= 0; k = (k + 1) & 3) {
                const int dir = ORDER[k];
                if (!blocked(here, dir))
                    choice = dir;
                const bool towards = (dir == DIR_NORTH && wp.y <= row) || (dir == DIR_SOUTH && wp.y >= row) ||
                                     (dir == DIR_WEST && wp.x <= column) || (dir == DIR_EAST && wp.x >= column);
                if (towards)
                    n -= 16384;
            }
            route.to_x = ROUTE_STALE;
            return choice;
        }
    }

    if (!comes_other_way(here, d, facing) && !to_overtake(here, facing))
        return d;
    constexpr uint32_t h = 32768;
    const int a = routing_state().alternative;
    const uint8_t destination_x = route.to_x;
    route.to_x = ROUTE_STALE;
    if (!blocked(here, a) && !comes_other_way(here, a, facing) && draw() < h + 12288)
        return a;
    const int o = opposite_direction(a);
    if (!blocked(here, o) && !comes_other_way(here, o, facing) && draw() < h + 12288)
        return o;
    if (draw() < h - 8192) {
        route.to_x = destination_x; // the route is kept
        return d;
    }
    const int b = opposite_direction(d);
    if (!blocked(here, b) && !comes_other_way(here, b, facing))
        return b;
    return ROUTE_WAIT;
}

int route_step(int person)
{
    Thing* t = thing_record(person);
    if (!t)
        return ROUTE_NO_ROUTE;
    routing_state().walker = static_cast<uint16_t>(person);
    const int column = t->x >> 8;
    const int row = t->y >> 8;
    RouteRecord route = t->route;
    if (route.count == 0 || route.to_x != t->dest_x || route.to_y != t->dest_y)
        start_route(route, column, row, t->dest_x, t->dest_y);
    const int result = choose_direction(route, column, row, t->facing);
    t->route = route;
    return result;
}

int cell_is_reachable(int from_cell, int to_cell)
{
    if (!cell_on_map(from_cell) || !cell_on_map(to_cell))
        return 0;
    PathList path;
    path.start[0] = static_cast<uint8_t>(cell_column(from_cell));
    path.start[1] = static_cast<uint8_t>(cell_row(from_cell));
    path.goal[0] = static_cast<uint8_t>(cell_column(to_cell));
    path.goal[1] = static_cast<uint8_t>(cell_row(to_cell));
    return search_path(path) >= 0 ? 1 : 0;
}

int can_walk_to(int thing, int cell)
{
    const Thing* t = thing_record(thing);
    if (!t)
        return 0;
    const int from = t->kind == THING_OBJECT ? t->object.use_cells[1] : thing_cell(*t);
    return cell_is_reachable(from, cell);
}

int nearest_reachable_neighbour(int thing, int cell)
{
    const Thing* t = thing_record(thing);
    if (!t)
        return 0;
    const int column = t->x >> 8;
    const int row = t->y >> 8;
    int best = 0;
    int best_distance = INT_MAX;
    for (int offset : {-MAP_SIZE, 1, MAP_SIZE, -1}) {
        const int n = cell + offset;
        if (!cell_on_map(n))
            continue;
        const int distance = std::abs(cell_column(n) - column) + std::abs(cell_row(n) - row);
        if (distance < best_distance && can_walk_to(thing, n)) {
            best = n;
            best_distance = distance;
        }
    }
    return best;
}
