#include "game/world/routing.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "game/core/map_changes.h"
#include "game/core/random.h"
#include "game/world/kept_answers.h"
#include "game/world/map.h"
#include "game/world/open_directions.h"
#include "game/world/routing_pass.h"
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

MemoScope& memo_scope()
{
    static MemoScope scope;
    return scope;
}

// The table of open directions brought up to date with the map: out of
// line, so that the question that finds it up to date (nearly every one)
// costs a few loads.
[[gnu::noinline]] void bring_open_up_to_date(MemoScope& scope, uint32_t count, const MapCell* map)
{
    scope.open = open_directions();
    scope.open_count = count;
    scope.open_map = map;
}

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
    uint8_t edge;
    switch (direction) {
    case DIR_NORTH: edge = here.north_edge; break;
    case DIR_EAST: edge = there.west_edge; break;
    case DIR_SOUTH: edge = there.north_edge; break;
    default: edge = here.west_edge; break;
    }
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
Point cell_point(int cell)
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

} // namespace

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

// A straight walk between two cells of the map other than the same one.
bool straight_walk_between(int from_cell, int to_cell)
{
    if (!cell_on_map(from_cell) || !cell_on_map(to_cell))
        return false;
    if (from_cell == to_cell)
        return true;
    return straight_walk(from_cell, to_cell);
}

} // namespace

int straight_walk_clear(int from_cell, int to_cell)
{
    catch_up();
    return straight_walk_between(from_cell, to_cell) ? 1 : 0;
}

namespace {

// What routing learns about the map while it makes routes: whether a
// straight walk between two cells is clear, and the first search between two
// points. Both are answers about the map alone, so they hold while the map
// stays as it was. Within one route (a search scope) the map cannot change:
// smoothing asks the same pairs on each of its passes, and refining asks for
// the detour between the same two points on each of its rounds. During a
// routing pass (the thing loop's walk over every person) the answers are also
// kept from one route to the next, as long as the map's change count and
// area stay the same: people who meet and make their routes again ask about
// the same corners and doors. Outside a scope every question walks the map.
// A build with checks (without NDEBUG) walks every answer kept from an
// earlier route again and stops the program when the two differ: a writer of
// the map that did not count its change.
uint32_t point_pair_key(Point from, Point to)
{
    return static_cast<uint32_t>(from.x) | static_cast<uint32_t>(from.y) << 8 | static_cast<uint32_t>(to.x) << 16 |
           static_cast<uint32_t>(to.y) << 24;
}

class LineMemo {
public:
    void forget() { answers_.forget(); }

    // Whether the answers are kept now (within a search scope, outside a
    // check).
    static bool in_use()
    {
        const MemoScope& scope = memo_scope();
        return scope.depth > 0 && !scope.bypass;
    }

    // The walk from `from` to `to`, clear or not, asked once while the
    // answers hold.
    template <class Walk>
    bool ask(Point from, Point to, Walk walk)
    {
        return in_use() ? ask_kept_key(point_pair_key(from, to), walk) : walk();
    }

    // ask, where in_use() holds, by the key of the two points.
    template <class Walk>
    bool ask_kept_key(uint32_t key, Walk walk)
    {
        const uint32_t route = memo_scope().route;
        bool earlier = false;
        if (const int kept = answers_.find(key, route, earlier); kept >= 0) {
#ifndef NDEBUG
            if (earlier && walk() != (kept != 0))
                stale_answer("straight walk");
#endif
            return kept != 0;
        }
        const bool clear = walk();
        answers_.keep(key, route, clear);
        return clear;
    }

private:
    // A crowd of a thousand keeps some 70,000 answers in 40 ticks, more
    // than 2^16 slots hold: a new question then searched all its probes.
    // In 2^17 slots one rarely looks past its home slot, and the table
    // (512 KB) stays in the cache where a table of 2^18 eight-byte slots
    // (2 MB) missed it on most first questions of a route.
    KeptFlags<17> answers_;
};

LineMemo& line_memo()
{
    static LineMemo memo;
    return memo;
}

class SearchMemo {
public:
    void forget()
    {
        answers_.forget();
        points_.forget();
    }

    // The kept result of the search from the list's start to its goal
    // (the list filled as the search fills it); -2 when there is none.
    int find(PathList& path, bool& earlier_route) const
    {
        const Kept* kept = answers_.find(key_of(path), memo_scope().route, earlier_route);
        if (!kept)
            return -2;
        path.count = static_cast<uint8_t>(kept->count);
        points_.copy(kept->first, kept->count, path.points);
        return kept->steps;
    }

    void keep(const PathList& path, int steps)
    {
        if (!points_.fits(path.count)) // full: start again
            forget();
        const uint32_t first = points_.add(path.points, path.count);
        answers_.keep(key_of(path), memo_scope().route, Kept{steps, first, path.count});
    }

private:
    static constexpr uint32_t POINTS = 1u << 19;
    struct Kept {
        int32_t steps;
        uint32_t first : 24; // in points_
        uint32_t count : 8;
    };
    static uint32_t key_of(const PathList& path) { return point_pair_key(path_start(path), path_goal(path)); }
    KeptAnswers<Kept, 14> answers_;
    KeptPoints<POINTS> points_;
};

SearchMemo& search_memo()
{
    static SearchMemo memo;
    return memo;
}

#ifndef NDEBUG
[[noreturn]] void stale_answer(const char* what)
{
    std::fprintf(stderr,
                 "routing: a kept %s answer no longer matches the map; a writer of the map's edges or "
                 "object bits did not call note_map_change\n",
                 what);
    std::abort();
}
#endif

void forget_routes();
void forget_walls();

void forget_answers()
{
    MemoScope& scope = memo_scope();
    line_memo().forget();
    search_memo().forget();
    forget_routes();
    forget_walls();
    scope.map_count = map_change_count();
    scope.map = map_cells();
    scope.learned_in_pass = scope.passes > 0;
}

// The answers still hold: within a routing pass, while the map has not
// changed.
bool answers_hold()
{
    const MemoScope& scope = memo_scope();
    return scope.passes > 0 && scope.map_count == map_change_count() && scope.map == map_cells();
}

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

bool straight_clear(Point from, Point to)
{
    return line_memo().ask(from, to,
                           [&] { return straight_walk_between(cell_index(from.x, from.y), cell_index(to.x, to.y)); });
}

// A point of a path list as one word: its column in the low byte, its row
// in the high one (as point_pair_key packs each point).
uint16_t packed(const uint8_t (&point)[2]) { return static_cast<uint16_t>(point[0] | point[1] << 8); }
int packed_cell(uint16_t point) { return cell_index(point & 0xff, point >> 8); }

// straight_clear where the answers are kept (LineMemo::in_use()), between
// two packed points.
bool straight_clear_kept(uint16_t from, uint16_t to)
{
    return line_memo().ask_kept_key(static_cast<uint32_t>(from) | static_cast<uint32_t>(to) << 16,
                                    [&] { return straight_walk_between(packed_cell(from), packed_cell(to)); });
}

} // namespace

void begin_routing_pass()
{
    MemoScope& scope = memo_scope();
    if (scope.passes++ > 0)
        return;
    // Answers learned in an earlier pass hold while the map is as it was;
    // those learned outside a pass are forgotten at the end of their route.
    if (scope.learned_in_pass && scope.map_count == map_change_count() && scope.map == map_cells())
        return;
    forget_answers();
}

void end_routing_pass()
{
    MemoScope& scope = memo_scope();
    if (scope.passes > 0)
        --scope.passes;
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

int axis_clear(int x1, int y1, int x2, int y2)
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

} // namespace

int axis_line_clear(int x1, int y1, int x2, int y2)
{
    catch_up();
    return axis_clear(x1, y1, x2, y2);
}

namespace {

// A point is dropped when the walk from the point before it straight to one
// of the next four is clear. Each pass over the list from `first` drops what
// it can, until a pass drops nothing. A pass looks at entries from `clean`
// on: a walk tried earlier between points that are still there fails again,
// so the walks before the first drop of a pass are not tried again on the
// next (the earliest that can change is four entries before it), nor those
// of a list smoothed before points were added after its `clean` + 4.
//
// The same holds within a step: the entries up to the one where the last
// pass first dropped (or up to `clean` + 4) are settled, and a step before
// any drop of its pass tries only the walks that end beyond them; after a
// drop, the walks the step tried past the entry it reached come first in
// the next step's four and fail again.
int smooth(PathList& path, int first, int clean)
{
    if (first < 0 || first > path.count)
        return 0;
    int any = 0;
    int from = clean > first ? clean : first;
    // Walks between entries below `settled`, from the point before each,
    // are known to fail.
    int settled = clean > first ? clean + 4 : 0;
    const bool kept = LineMemo::in_use();
    for (;;) {
        int first_drop = -1;
        uint16_t current = packed(from == 0 ? path.start : path.points[from - 1]);
        int i = from;
        int failed = 0; // after a drop: the walks to entries i + 1 .. i + failed fail
        while (i < path.count) {
            bool dropped = false;
            const int last = path.count - 1 - i < 4 ? path.count - 1 - i : 4;
            if (first_drop < 0)
                failed = settled - 1 - i > 0 ? settled - 1 - i : 0;
#ifndef NDEBUG
            // A build with checks walks the skipped walks too.
            for (int k = failed < last ? failed : last; k >= 1; --k)
                if (straight_clear({current & 0xff, current >> 8}, {path.points[i + k][0], path.points[i + k][1]})) {
                    std::fprintf(stderr, "routing: smoothing skipped a clear walk; its list was not smoothed up "
                                         "to the entry the caller gave\n");
                    std::abort();
                }
#endif
            for (int k = last; k > failed; --k) {
                const int j = i + k;
                const uint16_t to = packed(path.points[j]);
                if (!(kept ? straight_clear_kept(current, to)
                           : straight_clear({current & 0xff, current >> 8}, {to & 0xff, to >> 8})))
                    continue;
                std::memmove(path.points[i], path.points[j], static_cast<size_t>(path.count - j) * 2);
                path.count = static_cast<uint8_t>(path.count - k);
                if (first_drop < 0)
                    first_drop = i;
                failed = last - k;
                dropped = true;
                break;
            }
            if (!dropped) {
                current = packed(path.points[i]);
                ++i;
                failed = 0;
            }
        }
        if (first_drop < 0)
            return any;
        any = 1;
        settled = first_drop;
        from = first_drop - 4 > first ? first_drop - 4 : first;
    }
}

} // namespace

int smooth_path(PathList& path, int first)
{
    catch_up();
    return smooth(path, first, first);
}

namespace {

int search_path_walk(PathList& path);

int search(PathList& path)
{
    MemoScope& scope = memo_scope();
    if (scope.depth == 0 || scope.bypass)
        return search_path_walk(path);
    bool earlier_route = false;
    const int kept = search_memo().find(path, earlier_route);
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
    search_memo().keep(path, steps);
    return steps;
}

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

// Walls followed while the answers hold, by the blocked point, the direction
// that was blocked and the goal: walkers who make their routes again after
// meeting run into the same walls on the way to the same places.
class FollowMemo {
public:
    void forget()
    {
        answers_.forget();
        points_.forget();
    }

    const WallFollowing& ask(Point at, int d, Point goal)
    {
        MemoScope& scope = memo_scope();
        if (scope.depth == 0 || scope.bypass) {
            follow_wall_from(at, d, goal, scratch_);
            return scratch_;
        }
        // Both points lie on the map: their cells and the direction in 30
        // bits.
        const uint32_t key = static_cast<uint32_t>(cell_index(at.x, at.y)) << 16 |
                             static_cast<uint32_t>(cell_index(goal.x, goal.y)) << 2 | static_cast<uint32_t>(d);
        bool earlier = false;
        if (const Kept* kept = answers_.find(key, scope.route, earlier)) {
            scratch_.found = kept->found;
            scratch_.rounds = kept->rounds;
            scratch_.corners = kept->corners;
            if (kept->found)
                points_.copy(kept->first, kept->corners + 1u, scratch_.points);
#ifndef NDEBUG
            if (earlier) {
                WallFollowing walked;
                follow_wall_from(at, d, goal, walked);
                if (walked.found != scratch_.found || walked.rounds != scratch_.rounds ||
                    walked.corners != scratch_.corners ||
                    (scratch_.found &&
                     std::memcmp(walked.points, scratch_.points, static_cast<size_t>(scratch_.corners + 1) * 2)))
                    stale_answer("wall following");
            }
#endif
            return scratch_;
        }
        follow_wall_from(at, d, goal, scratch_);
        const uint32_t count = scratch_.found ? static_cast<uint32_t>(scratch_.corners + 1) : 0;
        if (!points_.fits(count))
            forget();
        const uint32_t first = points_.add(scratch_.points, count);
        answers_.keep(key, scope.route,
                      Kept{first, static_cast<uint32_t>(scratch_.corners), static_cast<uint16_t>(scratch_.rounds),
                           scratch_.found});
        return scratch_;
    }

private:
    static constexpr uint32_t POINTS = 1u << 19;
    static_assert(MAP_CELLS <= 1 << 14, "a cell index takes 14 bits of the key");
    static_assert(SEARCH_BUDGET + 1 <= UINT16_MAX && TRAIL_ENTRIES <= UINT8_MAX);
    struct Kept {
        uint32_t first : 24; // in points_
        uint32_t corners : 8;
        uint16_t rounds;
        bool found;
    };
    KeptAnswers<Kept, 15> answers_;
    KeptPoints<POINTS> points_;
    WallFollowing scratch_;
};

FollowMemo& follow_memo()
{
    static FollowMemo memo;
    return memo;
}

void forget_walls() { follow_memo().forget(); }

const WallFollowing& follow_wall(Point at, int d, Point goal) { return follow_memo().ask(at, d, goal); }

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

// What a route between two points leaves in a RouteRecord: its first four
// points, or that there is none.
struct RouteAnswer {
    bool found = false;
    uint8_t count = 0;
    uint8_t waypoints[4][2] = {};
    bool operator==(const RouteAnswer&) const = default;
};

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

// Routes asked again while the answers hold: a walker who waits, or steps
// aside and back, makes the same route again from the same cell.
class RouteMemo {
public:
    void forget() { answers_.forget(); }

    RouteAnswer ask(Point from, Point to)
    {
        MemoScope& scope = memo_scope();
        if (scope.bypass)
            return route_answer(from.x, from.y, to.x, to.y);
        const uint32_t key = point_pair_key(from, to);
        bool earlier = false;
        if (const RouteAnswer* kept = answers_.find(key, scope.route, earlier)) {
#ifndef NDEBUG
            if (earlier) {
                scope.bypass = true;
                const RouteAnswer walked = route_answer(from.x, from.y, to.x, to.y);
                scope.bypass = false;
                if (!(walked == *kept))
                    stale_answer("route");
            }
#endif
            return *kept;
        }
        const RouteAnswer answer = route_answer(from.x, from.y, to.x, to.y);
        answers_.keep(key, scope.route, answer);
        return answer;
    }

private:
    KeptAnswers<RouteAnswer, 14> answers_;
};

RouteMemo& route_memo()
{
    static RouteMemo memo;
    return memo;
}

void forget_routes() { route_memo().forget(); }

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

namespace {

// start_route, follow_route and choose_direction for a question that has
// brought the table of open directions up to date once already (route_step
// asks all three).
void route_from(RouteRecord& route, int from_x, int from_y, int to_x, int to_y)
{
    const SearchScope scope;
    const RouteAnswer answer = on_map(from_x, from_y) && on_map(to_x, to_y)
                                   ? route_memo().ask({from_x, from_y}, {to_x, to_y})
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
