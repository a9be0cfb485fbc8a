// What routing learns about the map while it makes routes and keeps between
// them: whether a straight walk between two cells is clear, the first search
// between two points, the walls followed on the way and the routes made. All
// are answers about the map alone, so they hold while the map stays as it
// was. Within one route (a search scope) the map cannot change:
// smoothing asks the same pairs on each of its passes, and refining asks for
// the detour between the same two points on each of its rounds. During a
// routing pass (the thing loop's walk over every person) the answers are also
// kept from one route to the next, as long as the map's change count and
// area stay the same: people who meet and make their routes again ask about
// the same corners and doors. Outside a scope every question walks the map.
// A build with checks (without NDEBUG) walks every answer kept from an
// earlier route again and stops the program when the two differ: a writer of
// the map that did not count its change.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/world/kept_answers.h"
#include "game/world/routing_core.h"
#include "game/world/routing_pass.h"

using namespace routing_detail;

namespace {

class LineMemo {
public:
    void forget() { answers_.forget(); }

    // The walk from `from` to `to`, clear or not, asked once while the
    // answers hold.
    template <class Walk>
    bool ask(Point from, Point to, Walk walk)
    {
        return straight_answers_kept() ? ask_kept_key(point_pair_key(from, to), walk) : walk();
    }

    // ask, where straight_answers_kept(), by the key of the two points.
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

} // namespace

namespace routing_detail {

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

void forget_answers()
{
    MemoScope& scope = memo_scope();
    line_memo().forget();
    search_memo().forget();
    route_memo().forget();
    follow_memo().forget();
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

bool straight_clear(Point from, Point to)
{
    return line_memo().ask(from, to,
                           [&] { return straight_walk_between(cell_index(from.x, from.y), cell_index(to.x, to.y)); });
}

bool straight_clear_kept(uint16_t from, uint16_t to)
{
    return line_memo().ask_kept_key(static_cast<uint32_t>(from) | static_cast<uint32_t>(to) << 16,
                                    [&] { return straight_walk_between(packed_cell(from), packed_cell(to)); });
}

int kept_search(PathList& path, bool& earlier) { return search_memo().find(path, earlier); }

void keep_search(const PathList& path, int steps) { search_memo().keep(path, steps); }

const WallFollowing& follow_wall(Point at, int d, Point goal) { return follow_memo().ask(at, d, goal); }

RouteAnswer kept_route(Point from, Point to) { return route_memo().ask(from, to); }

} // namespace routing_detail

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
