// The route search: straight towards the goal, round what blocks the way by
// following the wall both ways, smoothed; then detours that shorten it.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "game/world/routing_core.h"
#include "game/world/things.h"

using namespace routing_detail;

namespace {

int search_path_walk(PathList& path);
bool route_between(PathList& path, int from_x, int from_y, int to_x, int to_y);

// Where a follower going in a direction is back on a course to the goal:
// inside the box of the blocking point and the goal, the goal not on the
// wall's side and the follower not moving away from it. Each of the two
// course tests holds on one side of the goal's column or row, so for each
// direction the whole test is a range of columns and one of rows, worked
// out once for the walk.
struct CourseRanges {
    unsigned x_low[4];
    unsigned x_span[4];
    unsigned y_low[4];
    unsigned y_span[4];

    CourseRanges(Point at, Point goal, int hand)
    {
        const int x1 = at.x < goal.x ? at.x : goal.x;
        const int x2 = at.x < goal.x ? goal.x : at.x;
        const int y1 = at.y < goal.y ? at.y : goal.y;
        const int y2 = at.y < goal.y ? goal.y : at.y;
        for (int d = 0; d < 4; ++d) {
            int xl = x1, xh = x2, yl = y1, yh = y2;
            // Not beyond the goal in direction e (the way to the goal does
            // not go against e): for the direction itself, and against the
            // wall's side.
            for (const int e : {d, opposite_direction((d + hand) & 3)}) {
                switch (e) {
                case DIR_EAST: xh = xh < goal.x ? xh : goal.x; break;
                case DIR_WEST: xl = xl > goal.x ? xl : goal.x; break;
                case DIR_SOUTH: yh = yh < goal.y ? yh : goal.y; break;
                default: yl = yl > goal.y ? yl : goal.y; break;
                }
            }
            x_low[d] = static_cast<unsigned>(xl);
            x_span[d] = static_cast<unsigned>(xh - xl);
            y_low[d] = static_cast<unsigned>(yl);
            y_span[d] = static_cast<unsigned>(yh - yl);
        }
    }
};

// One of the two followers of a wall walk: it follows the wall from the
// point where the line was blocked, keeping it on the side direction + HAND,
// until it is back on a course to the goal (or gives up); its trail holds
// the corners it turned at. It keeps only its cell (every cell it reaches
// lies on the map). With OPEN it reads the walls from the table of open
// directions (a pass), else from the map.
template <int HAND, bool OPEN>
struct Follower {
    int cell;
    int direction; // 0..3, or FOLLOWER_GIVEN_UP
    int count = 0;
    uint8_t trail[TRAIL_ENTRIES][2];

    int x() const { return static_cast<int>(static_cast<unsigned>(cell) % MAP_SIZE); }
    int y() const { return static_cast<int>(static_cast<unsigned>(cell) / MAP_SIZE); }

    bool closed(const uint8_t* open, int d) const
    {
        if constexpr (OPEN)
            return closed_at(open, cell, {x(), y()}, d);
        else
            return blocked_on_map({x(), y()}, d);
    }

    void record()
    {
        if (count < TRAIL_ENTRIES) {
            trail[count][0] = static_cast<uint8_t>(x());
            trail[count][1] = static_cast<uint8_t>(y());
            ++count;
        }
    }

    // A step, or a turn; past the trail's room it gives up.
    void move(const uint8_t* open)
    {
        if (closed(open, direction)) {
            direction = (direction - HAND) & 3;
            record();
        } else {
            cell += DIRECTION_CELL_OFFSET[direction];
            const int side = (direction + HAND) & 3;
            if (!closed(open, side)) {
                direction = side;
                record();
            }
        }
        if (count > TRAIL_ENTRIES - 1)
            direction = FOLLOWER_GIVEN_UP;
    }

    // Back on a course to the goal, for a follower that has not given up,
    // and off the blocking point. The tests are combined without branches:
    // each alone goes either way as the follower rounds a corner, together
    // they rarely hold.
    bool on_course(const CourseRanges& c, int blocking) const
    {
        const bool across = static_cast<unsigned>(x()) - c.x_low[direction] <= c.x_span[direction];
        const bool down = static_cast<unsigned>(y()) - c.y_low[direction] <= c.y_span[direction];
        return across & down & (cell != blocking);
    }

    void answer(WallFollowing& w) const
    {
        w.found = true;
        w.corners = count;
        std::memcpy(w.points, trail, static_cast<size_t>(count) * 2);
        w.points[count][0] = static_cast<uint8_t>(x());
        w.points[count][1] = static_cast<uint8_t>(y());
    }
};

// Two followers about to meet head on: neither has finished, they go
// opposite ways, and A's next cell is B's.
// (A's next cell is asked first, by its index: it is rarely B's. Only then
// are column and row compared apart: a step off the map's edge does not
// reach the next row, though its index may be that of a cell there.)
template <int A, int B, bool OPEN>
bool head_on(const Follower<A, OPEN>& a, const Follower<B, OPEN>& b)
{
    if (a.direction > 3 || b.direction > 3)
        return false;
    if (a.cell + DIRECTION_CELL_OFFSET[a.direction] != b.cell)
        return false;
    const bool column = a.x() + DIRECTION_DX[a.direction] == b.x();
    const bool row = a.y() + DIRECTION_DY[a.direction] == b.y();
    return (column & row) && a.direction == opposite_direction(b.direction);
}

// The two followers take turns, A first, for at most the search budget's
// rounds: the walk ends with the first back on course (A is asked before B,
// and once one is back on course the two cannot meet head on in that
// round), when the two are about to meet head on, or when both gave up. Out
// of line: each loop compiles tighter on its own. `at` lies on the map.
template <bool OPEN>
[[gnu::noinline]] void follow_walls(const uint8_t* open, Point at, int d, Point goal, WallFollowing& w)
{
    Follower<-1, OPEN> a;
    Follower<1, OPEN> b;
    const int blocking = cell_index(at.x, at.y);
    a.cell = b.cell = blocking;
    a.direction = (d + 1) & 3;
    b.direction = (d - 1) & 3;
    const CourseRanges a_course(at, goal, -1);
    const CourseRanges b_course(at, goal, 1);
    const auto steps_back_on_course = [&](auto& f, const CourseRanges& course) {
        if (f.direction > 3)
            return false;
        f.move(open);
        if (f.direction > 3 || !f.on_course(course, blocking))
            return false;
        f.answer(w);
        return true;
    };
    w.found = false;
    w.corners = 0;
    // The rounds are counted here and given to w when the walk ends.
    int round = 1;
    for (; round <= SEARCH_BUDGET; ++round) {
        if (steps_back_on_course(a, a_course) || head_on(a, b))
            break;
        if (steps_back_on_course(b, b_course) || head_on(a, b))
            break;
        if (a.direction == FOLLOWER_GIVEN_UP && b.direction == FOLLOWER_GIVEN_UP)
            break;
    }
    w.rounds = round;
}

} // namespace

namespace routing_detail {

int search(PathList& path)
{
    MemoScope& scope = memo_scope();
    if (scope.depth == 0 || scope.bypass)
        return search_path_walk(path);
    bool earlier_route = false;
    const int kept = kept_search(path, earlier_route);
#ifndef NDEBUG
    if (kept != -2 && earlier_route) {
        PathList walked;
        walked.start[0] = path.start[0];
        walked.start[1] = path.start[1];
        walked.goal[0] = path.goal[0];
        walked.goal[1] = path.goal[1];
        scope.bypass = true;
        const int steps = search_path_walk(walked);
        scope.bypass = false;
        if (steps != kept || walked.count != path.count ||
            std::memcmp(walked.points, path.points, static_cast<size_t>(path.count) * 2) != 0)
            stale_answer("search");
    }
#endif
    if (kept != -2)
        return kept;
    const int steps = search_path_walk(path);
    keep_search(path, steps);
    return steps;
}

void follow_wall_from(Point at, int d, Point goal, WallFollowing& w)
{
    if (!on_map(at.x, at.y)) {
        // Walled in on every side: each follower turns on the spot until
        // its trail is full, and both give up in the same round.
        w.found = false;
        w.corners = 0;
        w.rounds = TRAIL_ENTRIES;
        return;
    }
    if (const uint8_t* open = memo_scope().open)
        follow_walls<true>(open, at, d, goal, w);
    else
        follow_walls<false>(nullptr, at, d, goal, w);
}

RouteAnswer route_answer(int from_x, int from_y, int to_x, int to_y)
{
    RouteAnswer answer;
    PathList path;
    if (!route_between(path, from_x, from_y, to_x, to_y))
        return answer;
    answer.found = true;
    answer.count = static_cast<uint8_t>(path.count < 4 ? path.count : 4);
    std::memcpy(answer.waypoints, path.points, static_cast<size_t>(answer.count) * 2);
    return answer;
}

} // namespace routing_detail

namespace {

int search_path_walk(PathList& path)
{
    path.count = 0;
    const Point goal = path_goal(path);
    Point current = path_start(path);
    if (!on_map(current.x, current.y) || !on_map(goal.x, goal.y))
        return -1;
    int steps = 0;
    int smoothed = 0; // the points smoothed so far
    const uint8_t* open = memo_scope().open;
    const int goal_cell = cell_index(goal.x, goal.y);
    int here = cell_index(current.x, current.y);
    for (;;) {
        // Straight on towards the goal, which the line reaches after
        // exactly |dx| + |dy| steps, until a step is blocked (d) or the
        // budget is spent. Only the cell is followed on the way.
        LineStepper line;
        line.start(current, goal);
        const int left = std::abs(goal.x - current.x) + std::abs(goal.y - current.y);
        const int limit = left < SEARCH_BUDGET - steps ? left : SEARCH_BUDGET - steps;
        int d = -1;
        int taken = 0;
        if (open) {
            taken = line.walk_open(open, here, limit, d);
        } else {
            for (; taken < limit; ++taken) {
                const int next = line.next();
                if (blocked(cell_point(here), next)) {
                    d = next;
                    break;
                }
                here += DIRECTION_CELL_OFFSET[next];
            }
        }
        steps += taken;
        current = cell_point(here);
        if (d < 0) {
            if (path.count < PATH_LIMIT && here == goal_cell) {
                append(path, goal);
                return steps;
            }
            append(path, current);
            return -1;
        }

        // Blocked: follow the wall both ways round until one side finds a
        // course to the goal again. Each round of the two followers counts
        // a step but the last.
        append(path, current);
        const WallFollowing& w = follow_wall(current, d, goal);
        if (steps + w.rounds - 1 >= SEARCH_BUDGET || !w.found || path.count + w.corners > PATH_LIMIT) {
            append(path, current);
            return -1;
        }
        steps += w.rounds - 1;
        for (int i = 0; i <= w.corners; ++i)
            append(path, {w.points[i][0], w.points[i][1]});
        smooth(path, 0, smoothed > 4 ? smoothed - 4 : 0);
        smoothed = path.count;
        current = path_point(path, path.count - 1);
        here = cell_index(current.x, current.y);
    }
}

// Replaces a point by the detour between its neighbours when the detour
// does not pass it, the first such point in each of up to nine rounds,
// smoothing before each. The first smoothing starts at `clean` (see smooth).
// A detour turned down for passing the point it would replace, or for lack
// of a route, is turned down again while the three points stay: a round
// after the first starts four entries before the last change (where its
// smoothing starts) less one, unless a detour was ever turned down for the
// length of the list, which changes with every change.
void refine(PathList& path, int clean)
{
    int start = 0;
    int first_tried = 0;
    bool turned_down_for_length = false;
    for (int round = 1;; ++round) {
        smooth(path, start, round == 1 ? clean : start);
        if (round == 10)
            return;
        bool changed = false;
        for (int p = turned_down_for_length ? 0 : first_tried; p + 1 < path.count; ++p) {
            PathList detour;
            const Point from = p == 0 ? path_start(path) : path_point(path, p - 1);
            detour.start[0] = static_cast<uint8_t>(from.x);
            detour.start[1] = static_cast<uint8_t>(from.y);
            detour.goal[0] = path.points[p + 1][0];
            detour.goal[1] = path.points[p + 1][1];
            if (search(detour) < 0)
                continue;
            const Point skipped = path_point(path, p);
            bool through = false;
            for (int i = 0; i < detour.count && !through; ++i)
                through = path_point(detour, i) == skipped;
            if (through)
                continue;
            if (path.count + detour.count - 2 > 252) {
                turned_down_for_length = true;
                continue;
            }
            // Entries p and p + 1 give way to the detour's points.
            std::memmove(path.points[p + detour.count], path.points[p + 2],
                         static_cast<size_t>(path.count - p - 2) * 2);
            std::memcpy(path.points[p], detour.points, static_cast<size_t>(detour.count) * 2);
            path.count = static_cast<uint8_t>(path.count + detour.count - 2);
            start = p < 4 ? 0 : p - 4;
            first_tried = start > 0 ? start - 1 : 0;
            changed = true;
            break;
        }
        if (!changed)
            return;
    }
}

// route_path within its search scope.
bool route_between(PathList& path, int from_x, int from_y, int to_x, int to_y)
{
    path.count = 0;
    if (!on_map(from_x, from_y) || !on_map(to_x, to_y))
        return 0;
    path.start[0] = static_cast<uint8_t>(from_x);
    path.start[1] = static_cast<uint8_t>(from_y);
    path.goal[0] = static_cast<uint8_t>(to_x);
    path.goal[1] = static_cast<uint8_t>(to_y);
    if (search(path) < 0)
        return false;
    // The search smoothed its list before it added the goal.
    refine(path, path.count > 5 ? path.count - 5 : 0);
    return true;
}

} // namespace

int search_path(PathList& path)
{
    catch_up();
    return search(path);
}

void refine_path(PathList& path)
{
    catch_up();
    refine(path, 0);
}

int route_path(PathList& path, int from_x, int from_y, int to_x, int to_y)
{
    catch_up();
    const SearchScope scope;
    return route_between(path, from_x, from_y, to_x, to_y) ? 1 : 0;
}

int cell_is_reachable(int from_cell, int to_cell)
{
    if (!cell_on_map(from_cell) || !cell_on_map(to_cell))
        return 0;
    catch_up();
    const SearchScope scope;
    PathList path;
    path.start[0] = static_cast<uint8_t>(cell_column(from_cell));
    path.start[1] = static_cast<uint8_t>(cell_row(from_cell));
    path.goal[0] = static_cast<uint8_t>(cell_column(to_cell));
    path.goal[1] = static_cast<uint8_t>(cell_row(to_cell));
    return search(path) >= 0 ? 1 : 0;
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
