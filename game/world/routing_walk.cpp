// Each walker's step along its route: the waypoints passed, the leg's line
// kept to, walls ahead looked for, and the ways round people met on the way.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "game/core/random.h"
#include "game/world/routing_core.h"
#include "game/world/things.h"

using namespace routing_detail;

namespace {

// start_route, follow_route and choose_direction for a question that has
// brought the table of open directions up to date once already (route_step
// asks all three).
void route_from(RouteRecord& route, int from_x, int from_y, int to_x, int to_y)
{
    const SearchScope scope;
    const RouteAnswer answer = on_map(from_x, from_y) && on_map(to_x, to_y)
                                   ? kept_route({from_x, from_y}, {to_x, to_y})
                                   : route_answer(from_x, from_y, to_x, to_y);
    if (!answer.found) {
        route.count = 0;
        return;
    }
    std::memcpy(route.waypoints, answer.waypoints, static_cast<size_t>(answer.count) * 2);
    route.count = answer.count;
    route.from_x = static_cast<uint8_t>(from_x);
    route.from_y = static_cast<uint8_t>(from_y);
    route.to_x = static_cast<uint8_t>(to_x);
    route.to_y = static_cast<uint8_t>(to_y);
}

int next_on_route(RouteRecord& route, int column, int row, int facing);
int direction_on_route(RouteRecord& route, int column, int row, int facing);

} // namespace

void start_route(RouteRecord& route, int from_x, int from_y, int to_x, int to_y)
{
    catch_up();
    route_from(route, from_x, from_y, to_x, to_y);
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

// Draws of this module: a value 0..65534, compared with the ROUTE_ chances
// of routing.h.
uint32_t draw() { return game_random() % ROUTE_DRAW_RANGE; }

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

namespace {

// The leg of a route a walker is on: from the waypoint passed last to the
// next one, and the walker's cell. The extents are in 1/256 cell: the
// rounding of the leg's line depends on it.
struct Leg {
    Point from; // the waypoint passed last
    Point to;   // the next waypoint
    Point here; // the walker's cell
    int span_x; // to - from
    int span_y;
    int rest_x; // to - here
    int rest_y;
};

Leg leg_of(const RouteRecord& route, Point here)
{
    Leg leg;
    leg.from = {route.from_x, route.from_y};
    leg.to = waypoint(route, 0);
    leg.here = here;
    leg.span_x = (leg.to.x - leg.from.x) * 256;
    leg.span_y = (leg.to.y - leg.from.y) * 256;
    leg.rest_x = (leg.to.x - here.x) * 256;
    leg.rest_y = (leg.to.y - here.y) * 256;
    return leg;
}

// The direction along each axis towards the next waypoint; level with it on
// an axis, the facing when it lies on that axis, else east (south).
struct Towards {
    int across; // east or west
    int down;   // north or south
};

// Along one axis: `plus` or `minus` by the sign of the rest; with none left,
// the facing when it lies on that axis, else `plus`.
constexpr int towards_on_axis(int rest, int plus, int minus, int facing)
{
    const int ahead = -static_cast<int>(rest > 0);
    const int behind = -static_cast<int>(rest < 0);
    const int on_axis = -static_cast<int>((facing == plus) | (facing == minus));
    const int level = (facing & on_axis) | (plus & ~on_axis);
    return (plus & ahead) | (minus & behind) | (level & ~(ahead | behind));
}

constexpr Towards towards_waypoint(int rest_x, int rest_y, int facing)
{
    return {towards_on_axis(rest_x, DIR_EAST, DIR_WEST, facing), towards_on_axis(rest_y, DIR_SOUTH, DIR_NORTH, facing)};
}

// The direction to try first and the other one: the walker keeps its
// facing when it leads towards the waypoint, else turns across it.
struct Directions {
    int first;
    int other;
};

constexpr Directions first_and_other(Towards t, int facing)
{
    // Facing east or west, the walker turns down unless it faces across;
    // facing north or south, it keeps going down only when that is its way.
    const bool sideways = (facing == DIR_EAST) | (facing == DIR_WEST);
    const bool down_first = (sideways && facing != t.across) || (!sideways && facing == t.down);
    return down_first ? Directions{t.down, t.across} : Directions{t.across, t.down};
}

// Both of the above depend only on the signs of the rest and on the facing,
// a direction or anything else (which lies on no axis): they are looked up,
// worked out at compile time for each of the 3 x 3 x 5 cases.
struct Heading {
    Towards towards;
    Directions directions;
};

constexpr int sign_case(int rest) { return (rest > 0) - (rest < 0) + 1; }

struct HeadingTable {
    Heading cases[3][3][5];
    constexpr HeadingTable() : cases{}
    {
        for (int sx = 0; sx < 3; ++sx)
            for (int sy = 0; sy < 3; ++sy)
                for (int facing = 0; facing < 5; ++facing) {
                    const Towards t = towards_waypoint(sx - 1, sy - 1, facing);
                    cases[sx][sy][facing] = {t, first_and_other(t, facing)};
                }
    }
};
constexpr HeadingTable HEADINGS;

const Heading& heading(const Leg& leg, int facing)
{
    return HEADINGS.cases[sign_case(leg.rest_x)][sign_case(leg.rest_y)][static_cast<unsigned>(facing) < 4 ? facing : 4];
}

// Passes the waypoints the walker stands on (repeated points too); false
// when the route has ended: it has no waypoints (or a count no route has),
// or the walker stands on its last.
bool pass_waypoints_reached(RouteRecord& route, Point here, bool& passed)
{
    if (route.count == 0 || route.count > 4)
        return false;
    while (here == waypoint(route, 0)) {
        if (route.count == 1)
            return false;
        pop_waypoint(route);
        passed = true;
    }
    return true;
}

// The walker is level with the next waypoint and walks straight along to
// it, open ahead, and the waypoint after it does not lie behind: the next
// one may be passed at once.
bool next_waypoint_passable(const RouteRecord& route, const Leg& leg, Towards t, int first)
{
    const Point here = leg.here;
    const bool level = ((here.x == leg.to.x) & (first == t.across)) | ((here.y == leg.to.y) & (first == t.down));
    if (route.count < 2 || !level || blocked(here, first))
        return false;
    // The second waypoint is not behind: the way to it does not go against
    // the first direction.
    const Point second = waypoint(route, 1);
    return (second.x - here.x) * DIRECTION_DX[first] + (second.y - here.y) * DIRECTION_DY[first] >= 0;
}

// Looks for a wall in the cell ahead and, at times, the one after it: one
// there turns the walker to the other direction. The cell ahead in the
// direction kept.
Point look_ahead(Point here, Directions& d)
{
    Point ahead = step(here, d.first);
    if (draw() < LOOK_AHEAD_CHANCE) {
        if (blocked(ahead, d.first)) {
            std::swap(d.first, d.other);
            ahead = step(here, d.first);
        } else if (draw() < LOOK_FURTHER_CHANCE && blocked(step(ahead, d.first), d.first)) {
            std::swap(d.first, d.other);
            ahead = step(here, d.first);
        }
    }
    return ahead;
}

// The cell ahead lies beyond the box of the leg's two waypoints: the way
// from each of them to the cell goes in the first direction.
bool beyond_leg(const Leg& leg, int first, Point ahead)
{
    const int dx = DIRECTION_DX[first];
    const int dy = DIRECTION_DY[first];
    return ((ahead.x - leg.from.x) * dx + (ahead.y - leg.from.y) * dy > 0) &
           ((ahead.x - leg.to.x) * dx + (ahead.y - leg.to.y) * dy > 0);
}

// The leg's line at the column, and at the row, of a cell.
int line_row(const Leg& leg, Point cell) { return line_row_at(cell.x, leg.from, leg.span_x, leg.span_y) / 256; }
int line_column(const Leg& leg, Point cell) { return line_column_at(cell.y, leg.from, leg.span_x, leg.span_y) / 256; }

// Along one axis, the cell ahead lies on the other side of the leg's start
// than the leg goes: a product of signs rather than a branch on each.
bool runs_away_from_start(int span, int from, int ahead) { return span * (from - ahead) > 0; }

// The step ahead keeps the walker near the leg's line: it does not run
// away from the leg's start, and from the cell ahead the line is reached
// straight across, without moving away from it.
bool keeps_to_line(const Leg& leg, int first, Point ahead)
{
    const bool down = vertical(first);
    const int span = down ? leg.span_x : leg.span_y;
    if (runs_away_from_start(span, down ? leg.from.x : leg.from.y, down ? ahead.x : ahead.y))
        return false;
    if (span == 0)
        return true;
    // Leaving the line: moving away from where it lies across the cell.
    if (down) {
        const int row = line_row(leg, ahead);
        return DIRECTION_DY[first] * (ahead.y - row) <= 0 && axis_clear(ahead.x, ahead.y, ahead.x, row);
    }
    const int column = line_column(leg, ahead);
    return DIRECTION_DX[first] * (ahead.x - column) <= 0 && axis_clear(ahead.x, ahead.y, column, ahead.y);
}

// The last test: the step ahead stays on the leg's side of its start, and
// from the cell ahead the line is reached straight across; else the other
// direction.
int last_test(const Leg& leg, Directions d, Point ahead)
{
    const auto reaches_down = [&] { return axis_clear(ahead.x, ahead.y, ahead.x, line_row(leg, ahead)); };
    const auto reaches_across = [&] { return axis_clear(ahead.x, ahead.y, line_column(leg, ahead), ahead.y); };
    if (!vertical(d.first)) {
        if (runs_away_from_start(leg.span_x, leg.from.x, ahead.x))
            return d.other;
        if (leg.span_x != 0)
            return reaches_down() ? d.first : d.other;
        if (leg.span_y != 0)
            return reaches_across() ? d.first : d.other;
        return d.first;
    }
    if (runs_away_from_start(leg.span_y, leg.from.y, ahead.y))
        return d.other;
    if (leg.span_y != 0)
        return reaches_across() ? d.first : d.other;
    if (leg.span_x != 0)
        return reaches_down() ? d.first : d.other;
    return d.first;
}

// Off the axes of the waypoint, open ahead: the direction that keeps the
// walker near the leg's line, trying the other now and then.
int steer_along_leg(const Leg& leg, Directions d)
{
    for (;;) {
        const Point ahead = look_ahead(leg.here, d);
        if (beyond_leg(leg, d.first, ahead))
            return d.other;
        if (keeps_to_line(leg, d.first, ahead))
            return d.first;
        if (draw() > SWITCH_AXIS_ABOVE) {
            std::swap(d.first, d.other);
            continue;
        }
        return last_test(leg, d, ahead);
    }
}

// The direction of the step on the leg.
int step_on_leg(const RouteRecord& route, const Leg& leg, Towards t, Directions d)
{
    const Point here = leg.here;
    const Point to = leg.to;
    // Level with the waypoint across the first direction: straight on.
    if (((here.x == to.x) & (d.first == t.down)) | ((here.y == to.y) & (d.first == t.across)))
        return d.first;
    // On an axis of the last waypoint: along it.
    if (route.count == 1) {
        if (here.x == to.x)
            return to.y < here.y ? DIR_NORTH : DIR_SOUTH;
        if (here.y == to.y)
            return to.x < here.x ? DIR_WEST : DIR_EAST;
    }
    // On a leg that runs along an axis.
    if (leg.span_x == 0 && leg.rest_x == 0)
        return t.down;
    if (leg.span_y == 0 && leg.rest_y == 0)
        return t.across;
    if (blocked(here, d.first))
        return d.other;
    return steer_along_leg(leg, d);
}

int next_on_route(RouteRecord& route, int column, int row, int facing)
{
    const Point here{column, row};
    bool passed = false; // a waypoint was passed in this call
    for (;;) {
        if (!pass_waypoints_reached(route, here, passed))
            return ROUTE_ARRIVED;
        const Leg leg = leg_of(route, here);
        const Heading& h = heading(leg, facing);
        const Towards t = h.towards;
        const Directions d = h.directions;
        if (!passed && next_waypoint_passable(route, leg, t, d.first)) {
            pop_waypoint(route);
            passed = true;
            continue;
        }
        const int direction = step_on_leg(route, leg, t, d);
        // The other axis's choice is remembered for evasion.
        routing_state().alternative = static_cast<uint8_t>(vertical(direction) ? t.across : t.down);
        return direction;
    }
}

int direction_on_route(RouteRecord& route, int column, int row, int facing)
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
        route_from(route, column, row, route.to_x, route.to_y);
        if (route.count == 0) {
            d = enclosed_result();
            return false;
        }
        d = next_on_route(route, column, row, facing);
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
    int d = next_on_route(route, column, row, facing);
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
            int32_t n = static_cast<int32_t>(draw() + ROUTE_DRAW_RANGE);
            int choice = ROUTE_BOXED_IN;
            for (int k = 0; n >= 0; k = (k + 1) & 3) {
                const int dir = ORDER[k];
                if (!blocked(here, dir))
                    choice = dir;
                const bool towards = (dir == DIR_NORTH && wp.y <= row) || (dir == DIR_SOUTH && wp.y >= row) ||
                                     (dir == DIR_WEST && wp.x <= column) || (dir == DIR_EAST && wp.x >= column);
                if (towards)
                    n -= TOWARDS_WEIGHT;
            }
            route.to_x = ROUTE_STALE;
            return choice;
        }
    }

    if (!comes_other_way(here, d, facing) && !to_overtake(here, facing))
        return d;
    // Someone in the way: step aside, to either side, keep going, or back.
    const int aside = routing_state().alternative;
    const uint8_t destination_x = route.to_x;
    route.to_x = ROUTE_STALE;
    if (!blocked(here, aside) && !comes_other_way(here, aside, facing) && draw() < SIDESTEP_CHANCE)
        return aside;
    const int other_side = opposite_direction(aside);
    if (!blocked(here, other_side) && !comes_other_way(here, other_side, facing) && draw() < SIDESTEP_CHANCE)
        return other_side;
    if (draw() < KEEP_WAY_CHANCE) {
        route.to_x = destination_x; // the route is kept
        return d;
    }
    const int back = opposite_direction(d);
    if (!blocked(here, back) && !comes_other_way(here, back, facing))
        return back;
    return ROUTE_WAIT;
}

} // namespace

int follow_route(RouteRecord& route, int column, int row, int facing)
{
    catch_up();
    return next_on_route(route, column, row, facing);
}

int choose_direction(RouteRecord& route, int column, int row, int facing)
{
    catch_up();
    return direction_on_route(route, column, row, facing);
}

int route_step(int person)
{
    Thing* t = thing_record(person);
    if (!t)
        return ROUTE_NO_ROUTE;
    routing_state().walker = static_cast<uint16_t>(person);
    catch_up();
    const int column = t->x >> 8;
    const int row = t->y >> 8;
    RouteRecord route = t->route;
    if (route.count == 0 || route.to_x != t->dest_x || route.to_y != t->dest_y)
        route_from(route, column, row, t->dest_x, t->dest_y);
    const int result = direction_on_route(route, column, row, t->facing);
    t->route = route;
    return result;
}
