#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/core/map_changes.h"
#include "game/world/cell_markers.h"
#include "game/world/object_marks.h"
#include "game/world/object_types.h"
#include "game/world/routing_pass.h"
#include "tests/world/world_fixture.h"

namespace {

struct RoutingTest : WorldTest {
    // A person standing at the centre of a cell, facing and heading somewhere.
    static uint16_t person(int column, int row, int facing, int dest_x, int dest_y, int kind = THING_PATIENT)
    {
        const uint16_t p = put_thing(kind, column, row);
        Thing* t = thing_record(p);
        t->facing = static_cast<uint8_t>(facing);
        t->dest_x = static_cast<uint8_t>(dest_x);
        t->dest_y = static_cast<uint8_t>(dest_y);
        return p;
    }

    static int column_of(uint16_t p) { return thing_record(p)->x >> 8; }
    static int row_of(uint16_t p) { return thing_record(p)->y >> 8; }

    // Walks the person a step at a time as the walking states would: a
    // direction turns it and moves it one cell. Every step must cross an
    // open edge. The steps taken until it arrives, or -1.
    static int walk(uint16_t p, int limit, std::vector<int>* trace = nullptr)
    {
        for (int n = 0; n < limit; ++n) {
            const int d = route_step(p);
            if (trace)
                trace->push_back(d);
            if (d == ROUTE_ARRIVED)
                return n;
            if (d < 0)
                continue;
            const int c = column_of(p), r = row_of(p);
            EXPECT_EQ(wall_blocked(c, r, d), 0) << "step " << n << " at " << c << "," << r << " dir " << d;
            thing_record(p)->facing = static_cast<uint8_t>(d);
            move_thing(p, static_cast<uint16_t>((c + DIRECTION_DX[d]) * 256 + 128),
                       static_cast<uint16_t>((r + DIRECTION_DY[d]) * 256 + 128));
        }
        return -1;
    }

    // Rows of walls across the map with the gap at alternating ends: the
    // way from row 0 to the bottom turns at every wall.
    static void serpentine(int walls)
    {
        for (int k = 0; k < walls; ++k) {
            if (k % 2 == 0)
                north_wall(1 + k, 0, 126);
            else
                north_wall(1 + k, 1, 127);
        }
    }

    static std::vector<std::pair<int, int>> points(const PathList& p)
    {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < p.count; ++i)
            out.emplace_back(p.points[i][0], p.points[i][1]);
        return out;
    }
    static std::vector<std::pair<int, int>> waypoints(const RouteRecord& r)
    {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < r.count; ++i)
            out.emplace_back(r.waypoints[i][0], r.waypoints[i][1]);
        return out;
    }

    // Every consecutive pair of points of a path can be walked from one to
    // the other (along a straight line or round a wall's corner).
    static void expect_connected(const PathList& p, int from_x, int from_y)
    {
        int x = from_x, y = from_y;
        for (int i = 0; i < p.count; ++i) {
            const int nx = p.points[i][0], ny = p.points[i][1];
            EXPECT_TRUE(cell_is_reachable(cell_index(x, y), cell_index(nx, ny)));
            x = nx;
            y = ny;
        }
    }
};

TEST_F(RoutingTest, WallBlockedTreatsEveryEdgeCodeAsAWall)
{
    struct Case {
        const char* what;
        int column, row, direction, blocked;
    };
    cell(10, 10).north_edge = WALL;
    cell(20, 10).west_edge = WINDOW;
    cell(30, 11).north_edge = MARK_NORTH;
    cell(41, 10).west_edge = 143;                 // a west-edge mark
    cell(50, 10).flags = CELL_OBJECT_FOOTPRINT;   // impassable
    cell(60, 10).flags = CELL_OBJECT_FOOTPRINT | CELL_OBJECT_USE; // a use cell may be crossed
    cell(71, 10).flags = CELL_OBJECT_FOOTPRINT;
    const Case cases[] = {
        {"open", 5, 5, 0, 0},
        {"own north edge", 10, 10, DIR_NORTH, 1},
        {"the neighbour's south edge", 10, 9, DIR_SOUTH, 1},
        {"sideways past the wall", 10, 10, DIR_EAST, 0},
        {"own west edge, a window", 20, 10, DIR_WEST, 1},
        {"the east neighbour's west edge", 19, 10, DIR_EAST, 1},
        {"a mark", 30, 10, DIR_SOUTH, 1},
        {"a west mark", 40, 10, DIR_EAST, 1},
        {"standing on an impassable cell", 50, 10, DIR_NORTH, 1},
        {"into an impassable cell", 50, 11, DIR_NORTH, 1},
        {"onto a use cell", 60, 11, DIR_NORTH, 0},
        {"from the west into an impassable cell", 70, 10, DIR_EAST, 1},
        {"north border", 5, 0, DIR_NORTH, 1},
        {"east border", 127, 5, DIR_EAST, 1},
        {"south border", 5, 127, DIR_SOUTH, 1},
        {"west border", 0, 5, DIR_WEST, 1},
        {"off the map", 128, 5, DIR_WEST, 1},
        {"no such direction", 5, 5, 4, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wall_blocked(c.column, c.row, c.direction), c.blocked) << c.what;
}

TEST_F(RoutingTest, StraightAndAxisLines)
{
    north_wall(20, 10, 10);
    EXPECT_EQ(straight_walk_clear(cell_index(10, 10), cell_index(10, 30)), 0);
    EXPECT_EQ(straight_walk_clear(cell_index(11, 10), cell_index(11, 30)), 1);
    // A diagonal line passing the wall's column at another row.
    EXPECT_EQ(straight_walk_clear(cell_index(5, 5), cell_index(40, 25)), 1);
    EXPECT_EQ(straight_walk_clear(cell_index(5, 5), cell_index(5, 5)), 1);
    EXPECT_EQ(straight_walk_clear(-1, cell_index(5, 5)), 0);
    EXPECT_EQ(axis_line_clear(10, 30, 10, 10), 0);
    EXPECT_EQ(axis_line_clear(10, 10, 10, 19), 1);
    EXPECT_EQ(axis_line_clear(10, 20, 10, 30), 1);
    west_wall(15, 40, 40);
    EXPECT_EQ(axis_line_clear(20, 40, 10, 40), 0);
    EXPECT_EQ(axis_line_clear(15, 40, 20, 40), 1);
    EXPECT_EQ(axis_line_clear(10, 40, 10, 200), 0); // runs off the map
}

TEST_F(RoutingTest, OpenGroundIsOneStraightLeg)
{
    PathList p{};
    ASSERT_EQ(route_path(p, 5, 5, 40, 20), 1);
    EXPECT_EQ(points(p), (std::vector<std::pair<int, int>>{{40, 20}}));
    ASSERT_EQ(route_path(p, 7, 7, 7, 7), 1);
    EXPECT_EQ(points(p), (std::vector<std::pair<int, int>>{{7, 7}}));
}

TEST_F(RoutingTest, ARouteGoesRoundTheEndOfAWall)
{
    north_wall(30, 0, 60);
    PathList p{};
    ASSERT_EQ(route_path(p, 20, 10, 25, 50), 1);
    EXPECT_EQ(points(p).back(), std::make_pair(25, 50));
    const auto pts = points(p);
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        EXPECT_GE(pts[i].first, 60) << "the way round is past column 60, not " << pts[i].first << "," << pts[i].second;
    expect_connected(p, 20, 10);
    EXPECT_EQ(cell_is_reachable(cell_index(20, 10), cell_index(25, 50)), 1);
}

TEST_F(RoutingTest, ADestinationInsideAClosedLoopFailsWithNoRoute)
{
    wall_box(50, 50, 60, 60);
    EXPECT_EQ(cell_is_reachable(cell_index(20, 55), cell_index(55, 55)), 0);
    const uint16_t p = person(20, 55, DIR_EAST, 55, 55);
    random_state().main_seed = 99;
    EXPECT_EQ(route_step(p), ROUTE_NO_ROUTE);
    EXPECT_EQ(thing_record(p)->route.count, 0);
    EXPECT_EQ(random_state().main_seed, 99u); // nothing drawn
    // From inside the loop to another cell inside it is fine.
    EXPECT_EQ(cell_is_reachable(cell_index(51, 51), cell_index(59, 58)), 1);
}

TEST_F(RoutingTest, APersonWalledInIsBoxedIn)
{
    wall_box(70, 70, 70, 70);
    const uint16_t p = person(70, 70, DIR_EAST, 90, 90);
    random_state().main_seed = 99;
    EXPECT_EQ(route_step(p), ROUTE_BOXED_IN);
    EXPECT_EQ(random_state().main_seed, 99u);
    // Objects all round box a person in as well.
    const uint16_t q = person(20, 20, DIR_EAST, 90, 90);
    for (int d = 0; d < 4; ++d)
        cell(20 + DIRECTION_DX[d], 20 + DIRECTION_DY[d]).flags = CELL_OBJECT_FOOTPRINT;
    EXPECT_EQ(route_step(q), ROUTE_BOXED_IN);
    cell(21, 20).flags |= CELL_OBJECT_USE;
    EXPECT_NE(route_step(q), ROUTE_BOXED_IN);
}

TEST_F(RoutingTest, APathOfMoreThan250EntriesFails)
{
    // Each wall of the serpentine costs the path two corners: 120 walls
    // need 241 entries, 126 walls more than 250.
    serpentine(120);
    PathList p{};
    p.start[0] = 60;
    p.goal[0] = 60;
    p.goal[1] = 127;
    const int steps = search_path(p);
    ASSERT_GE(steps, 0);
    EXPECT_LT(steps, 30000); // far from the step budget
    EXPECT_GE(p.count, 240);
    EXPECT_LE(p.count, 250);

    serpentine(126);
    PathList q{};
    EXPECT_EQ(route_path(q, 60, 0, 60, 127), 0);
    EXPECT_EQ(cell_is_reachable(cell_index(60, 0), cell_index(60, 127)), 0);
    // The way exists: from half-way down it is found.
    EXPECT_EQ(cell_is_reachable(cell_index(60, 60), cell_index(60, 127)), 1);
}

TEST_F(RoutingTest, SmoothingDropsPointsAStraightWalkSkips)
{
    PathList p{};
    p.start[0] = 0;
    p.start[1] = 0;
    const int pts[][2] = {{5, 0}, {5, 5}, {10, 5}, {10, 10}, {20, 10}, {20, 20}};
    for (const auto& pt : pts) {
        p.points[p.count][0] = static_cast<uint8_t>(pt[0]);
        p.points[p.count][1] = static_cast<uint8_t>(pt[1]);
        ++p.count;
    }
    north_wall(15, 0, 30); // only the last leg must go round... it cannot: one way across at column 31
    EXPECT_EQ(smooth_path(p, 0), 1);
    // Nothing walls the first legs: they go straight to (20, 10); the wall
    // keeps (20, 10) before (20, 20).
    EXPECT_EQ(points(p), (std::vector<std::pair<int, int>>{{20, 10}, {20, 20}}));
    EXPECT_EQ(smooth_path(p, 0), 0);
}

// The 4-connected line walked step by step as the routing rules give it,
// every step asked of wall_blocked: what the routing's own walks, from the
// map and from the table of open directions, must agree with.
bool reference_straight_walk(int from_x, int from_y, int to_x, int to_y)
{
    const int dx = to_x - from_x, dy = to_y - from_y;
    int horizontal = dx > 0 ? DIR_EAST : DIR_WEST;
    int vertical = dy > 0 ? DIR_SOUTH : DIR_NORTH;
    if (dx == 0)
        horizontal = vertical;
    if (dy == 0)
        vertical = horizontal;
    const int adx = std::abs(dx), ady = std::abs(dy);
    int error = adx / 2 + ady / 2;
    int x = from_x, y = from_y;
    for (int left = adx + ady; left > 0; --left) {
        int d;
        if (error < adx) {
            error += ady;
            d = horizontal;
        } else {
            error -= adx;
            d = vertical;
        }
        if (wall_blocked(x, y, d))
            return false;
        x += DIRECTION_DX[d];
        y += DIRECTION_DY[d];
    }
    return true;
}

// Walls, windows and object footprints scattered over the map's north-west
// corner (and along its borders), the same every time.
void scatter_walls()
{
    uint32_t n = 12345;
    const auto next = [&n] {
        n = n * 1103515245u + 12345u;
        return n >> 16;
    };
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            MapCell& c = *map_cell_at(x, y);
            const uint32_t r = next() % 100;
            if (r < 7)
                c.north_edge = WALL;
            else if (r < 12)
                c.west_edge = WINDOW;
            else if (r < 15)
                c.flags = CELL_OBJECT_FOOTPRINT;
            else if (r < 17)
                c.flags = CELL_OBJECT_FOOTPRINT | CELL_OBJECT_USE; // may be crossed
        }
    note_map_change();
}

// Lines of every slope and in every direction, both ways round, from a cell
// to itself, and along the borders: the walk from the table of open
// directions (in a pass) and the walk on the map give the reference's
// answer.
TEST_F(RoutingTest, StraightWalksFollowTheLineRuleFromTheMapAndFromTheTable)
{
    scatter_walls();
    struct Line {
        int from_x, from_y, to_x, to_y;
    };
    std::vector<Line> lines = {{0, 0, 127, 0},  {0, 0, 0, 127},  {127, 127, 0, 127}, {127, 3, 127, 0},
                               {0, 5, 40, 0},   {3, 3, 3, 3},    {47, 47, 0, 0},     {0, 47, 47, 0}};
    for (int fy = 1; fy < 48; fy += 7)
        for (int fx = 2; fx < 48; fx += 9)
            for (int ty = 0; ty < 48; ty += 5)
                for (int tx = 0; tx < 48; tx += 4)
                    lines.push_back({fx, fy, tx, ty});
    int clear = 0, blocked = 0;
    for (const Line& l : lines) {
        SCOPED_TRACE(testing::Message() << l.from_x << "," << l.from_y << " to " << l.to_x << "," << l.to_y);
        const int from = cell_index(l.from_x, l.from_y), to = cell_index(l.to_x, l.to_y);
        const int expected = reference_straight_walk(l.from_x, l.from_y, l.to_x, l.to_y) ? 1 : 0;
        EXPECT_EQ(straight_walk_clear(from, to), expected);
        {
            const RoutingPass pass;
            EXPECT_EQ(straight_walk_clear(from, to), expected);
        }
        (expected ? clear : blocked)++;
    }
    EXPECT_GT(clear, 100);
    EXPECT_GT(blocked, 100);
}

// Smoothing as the rule states it, with nothing skipped: whole passes over
// the list from `first`, each entry trying its next four farthest first,
// until a pass drops nothing.
int reference_smooth(PathList& path, int first)
{
    int any = 0;
    for (bool changed = true; changed;) {
        changed = false;
        int x = first == 0 ? path.start[0] : path.points[first - 1][0];
        int y = first == 0 ? path.start[1] : path.points[first - 1][1];
        for (int i = first; i < path.count;) {
            bool dropped = false;
            for (int k = std::min(4, path.count - 1 - i); k >= 1 && !dropped; --k) {
                if (!reference_straight_walk(x, y, path.points[i + k][0], path.points[i + k][1]))
                    continue;
                std::copy(&path.points[i + k][0], &path.points[path.count][0], &path.points[i][0]);
                path.count = static_cast<uint8_t>(path.count - k);
                dropped = changed = true;
                any = 1;
            }
            if (!dropped) {
                x = path.points[i][0];
                y = path.points[i][1];
                ++i;
            }
        }
    }
    return any;
}

// Lists of points wandering over the walled corner, smoothed from their
// start and from later entries: the smoothing, which skips walks it knows
// fail, ends as the plain passes end, on the map and in a pass.
TEST_F(RoutingTest, SmoothingEndsWhereWholePassesEnd)
{
    scatter_walls();
    uint32_t n = 777;
    const auto next = [&n] {
        n = n * 1103515245u + 12345u;
        return static_cast<int>(n >> 16);
    };
    int changed = 0, unchanged = 0;
    for (int trial = 0; trial < 300; ++trial) {
        PathList list{};
        int x = next() % 48, y = next() % 48;
        list.start[0] = static_cast<uint8_t>(x);
        list.start[1] = static_cast<uint8_t>(y);
        const int count = 1 + next() % 40;
        for (int i = 0; i < count; ++i) {
            // Short hops, so that some walks between them are clear.
            x = std::clamp(x + next() % 9 - 4, 0, 47);
            y = std::clamp(y + next() % 9 - 4, 0, 47);
            list.points[i][0] = static_cast<uint8_t>(x);
            list.points[i][1] = static_cast<uint8_t>(y);
        }
        list.count = static_cast<uint8_t>(count);
        const int first = trial % 3 == 0 ? next() % count : 0;
        SCOPED_TRACE(testing::Message() << "trial " << trial << " from entry " << first);
        PathList expected = list;
        const int any = reference_smooth(expected, first);
        PathList on_map = list, in_pass = list;
        EXPECT_EQ(smooth_path(on_map, first), any);
        {
            const RoutingPass pass;
            EXPECT_EQ(smooth_path(in_pass, first), any);
        }
        EXPECT_EQ(points(on_map), points(expected));
        EXPECT_EQ(points(in_pass), points(expected));
        (any ? changed : unchanged)++;
    }
    EXPECT_GT(changed, 50);
    EXPECT_GT(unchanged, 10);
}

TEST_F(RoutingTest, RoutesKeepFourWaypointsAndAreMadeAfreshWhenUsedUp)
{
    serpentine(12);
    const uint16_t p = person(60, 0, DIR_SOUTH, 60, 30);
    ASSERT_GE(route_step(p), 0);
    EXPECT_EQ(thing_record(p)->route.count, 4);
    EXPECT_EQ(int(thing_record(p)->route.to_y), 30);

    // Walk it down; the route is made again each time its waypoints run out.
    int remade = 0;
    int last_count = thing_record(p)->route.count;
    int steps = 0;
    for (; steps < 2000; ++steps) {
        const int d = route_step(p);
        if (d == ROUTE_ARRIVED)
            break;
        const int count = thing_record(p)->route.count;
        if (count > last_count)
            ++remade;
        last_count = count;
        if (d < 0)
            continue;
        const int c = column_of(p), r = row_of(p);
        ASSERT_EQ(wall_blocked(c, r, d), 0);
        thing_record(p)->facing = static_cast<uint8_t>(d);
        move_thing(p, static_cast<uint16_t>((c + DIRECTION_DX[d]) * 256 + 128),
                   static_cast<uint16_t>((r + DIRECTION_DY[d]) * 256 + 128));
    }
    EXPECT_LT(steps, 2000);
    EXPECT_EQ(column_of(p), 60);
    EXPECT_EQ(row_of(p), 30);
    EXPECT_GE(remade, 5); // 24 corners, four at a time
}

TEST_F(RoutingTest, ANewDestinationMakesANewRoute)
{
    const uint16_t p = person(10, 10, DIR_EAST, 30, 10);
    EXPECT_EQ(route_step(p), DIR_EAST);
    thing_record(p)->dest_x = 10;
    thing_record(p)->dest_y = 40;
    EXPECT_EQ(route_step(p), DIR_SOUTH);
    EXPECT_EQ(int(thing_record(p)->route.to_y), 40);
    // Arrival.
    thing_record(p)->dest_y = 10;
    EXPECT_EQ(route_step(p), ROUTE_ARRIVED);
}

TEST_F(RoutingTest, WalkersNeverStepThroughWallsAndArrive)
{
    // Rooms with doors in a corridor grid.
    for (int bx = 0; bx < 5; ++bx)
        for (int by = 0; by < 5; ++by) {
            const int x1 = 10 + bx * 20, y1 = 10 + by * 20;
            wall_box(x1, y1, x1 + 9, y1 + 9);
            cell(x1 + 4, y1 + 10).north_edge = 0; // the door
        }
    struct Trip {
        int from_x, from_y, to_x, to_y;
    };
    const Trip trips[] = {{2, 2, 125, 125}, {14, 14, 94, 94}, {120, 3, 3, 120}, {55, 55, 15, 95}, {33, 77, 77, 33}};
    random_state().main_seed = RANDOM_LEVEL_SEED;
    for (const Trip& t : trips) {
        SCOPED_TRACE(testing::Message() << t.from_x << "," << t.from_y << " to " << t.to_x << "," << t.to_y);
        const uint16_t p = person(t.from_x, t.from_y, DIR_SOUTH, t.to_x, t.to_y);
        EXPECT_GE(walk(p, 3000), 0);
        EXPECT_EQ(column_of(p), t.to_x);
        EXPECT_EQ(row_of(p), t.to_y);
        delete_thing(p);
    }
}

TEST_F(RoutingTest, AFixedMapAndSeedWalkTheSameWayEveryRun)
{
    // Pinned once from our own runs; the test beside it checks the walk's
    // properties. Any change here changes every replay and network game.
    const auto run = [&](std::vector<int>& trace, std::vector<std::pair<int, int>>& first) {
        SetUp();
        north_wall(30, 0, 60);
        west_wall(80, 10, 100);
        wall_box(40, 50, 60, 70);
        cell(50, 71).north_edge = 0;
        random_state().main_seed = RANDOM_LEVEL_SEED;
        const uint16_t p = person(20, 10, DIR_EAST, 50, 60);
        const uint16_t q = person(100, 100, DIR_WEST, 10, 10);
        route_step(p);
        first = waypoints(thing_record(p)->route);
        const int arrived_p = walk(p, 4000, &trace);
        const int arrived_q = walk(q, 4000, &trace);
        trace.push_back(arrived_p);
        trace.push_back(arrived_q);
        const uint32_t seed = random_state().main_seed;
        TearDown();
        return seed;
    };
    std::vector<int> trace_a, trace_b;
    std::vector<std::pair<int, int>> first_a, first_b;
    const uint32_t seed_a = run(trace_a, first_a);
    const uint32_t seed_b = run(trace_b, first_b);
    EXPECT_EQ(seed_a, seed_b);
    EXPECT_EQ(trace_a, trace_b);
    EXPECT_EQ(first_a, first_b);
    SetUp();

    EXPECT_EQ(first_a, (std::vector<std::pair<int, int>>{{61, 29}, {61, 30}, {39, 49}, {39, 71}}));
    EXPECT_EQ(seed_a, 4055161476u);
    ASSERT_EQ(trace_a.size(), 332u);
    // Both arrive: round the wall's end and in at the box's door, and round
    // the long wall (the shortest walks are 124 and 181 cells).
    EXPECT_EQ(trace_a[330], 146);
    EXPECT_EQ(trace_a[331], 182);
    const std::vector<int> start(trace_a.begin(), trace_a.begin() + 16);
    EXPECT_EQ(start, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1}));
}

TEST_F(RoutingTest, ADiagonalStepTakesTheAxisWhoseWayRoundIsOpen)
{
    // One waypoint a cell away on the diagonal, a wall on one of the two
    // ways round it. The segment line is found in 1/256 cell: the cell
    // ahead on the walled way lies off the line, so the step goes the other
    // way, whatever the draws.
    struct Case {
        const char* what;
        int facing;
        bool wall_east_of_south_cell; // else south of the east cell
        int expected;
    };
    const Case cases[] = {
        {"facing south, the way south walled", DIR_SOUTH, true, DIR_EAST},
        {"facing east, the way east walled", DIR_EAST, false, DIR_SOUTH},
    };
    for (const Case& k : cases) {
        SetUp();
        if (k.wall_east_of_south_cell)
            cell(21, 21).west_edge = WALL;
        else
            cell(21, 21).north_edge = WALL;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            random_state().main_seed = seed * 7919;
            RouteRecord route{};
            route.from_x = 20;
            route.from_y = 20;
            route.to_x = 21;
            route.to_y = 21;
            route.waypoints[0][0] = 21;
            route.waypoints[0][1] = 21;
            route.count = 1;
            EXPECT_EQ(follow_route(route, 20, 20, k.facing), k.expected) << k.what << ", seed " << seed;
        }
        TearDown();
    }
    SetUp();
}

// A facing that is no direction (the record holds a byte) lies on neither
// axis: the walker steps as one facing west would where the waypoint lies
// west, else as one facing east would, draw for draw; facing the other way
// it steps otherwise in some cases.
TEST_F(RoutingTest, AFacingThatIsNoDirectionLiesOnNeitherAxis)
{
    north_wall(17, 10, 30);
    west_wall(25, 10, 30);
    west_wall(15, 10, 30);
    int differ = 0, cases = 0;
    for (int wy = 12; wy <= 28; wy += 2)
        for (int wx = 16; wx <= 24; ++wx)
            for (const int facing : {4, 7, 255})
                for (uint32_t seed = 1; seed <= 6; ++seed) {
                    SCOPED_TRACE(testing::Message() << "waypoint " << wx << "," << wy << " facing " << facing);
                    struct Step {
                        int direction;
                        uint8_t alternative;
                        uint32_t seed_after;
                        bool operator==(const Step&) const = default;
                    };
                    const auto step = [&](int f) {
                        RouteRecord route{};
                        route.from_x = 20;
                        route.from_y = 20;
                        route.to_x = route.waypoints[0][0] = static_cast<uint8_t>(wx);
                        route.to_y = route.waypoints[0][1] = static_cast<uint8_t>(wy);
                        route.count = 1;
                        random_state().main_seed = seed * 7919;
                        const int d = follow_route(route, 20, 20, f);
                        return Step{d, routing_state().alternative, random_state().main_seed};
                    };
                    const int same = wx < 20 ? DIR_WEST : DIR_EAST;
                    const Step s = step(facing);
                    EXPECT_TRUE(s == step(same));
                    differ += !(s == step(opposite_direction(same)));
                    ++cases;
                }
    EXPECT_GT(differ, cases / 10);
}

TEST_F(RoutingTest, WithNobodyAboutEveryDirectionChosenIsOpen)
{
    // A field of short walls; people everywhere ask for a step towards the
    // same goal. A blocked choice is remade and, failing that, replaced by
    // a random open direction, with the route marked stale.
    for (int k = 0; k < 40; ++k) {
        north_wall(10 + (k * 37) % 100, (k * 53) % 110, (k * 53) % 110 + 8);
        west_wall((k * 29) % 120 + 4, (k * 71) % 110, (k * 71) % 110 + 6);
    }
    random_state().main_seed = 4242;
    int results = 0;
    for (int y = 2; y < 126; y += 3)
        for (int x = 1; x < 127; x += 3) {
            RouteRecord route{};
            start_route(route, x, y, 64, 100);
            if (route.count == 0)
                continue;
            const int d = choose_direction(route, x, y, (x + y) & 3);
            ASSERT_NE(d, ROUTE_WAIT);
            if (d >= 0 && d < 4) {
                EXPECT_EQ(wall_blocked(x, y, d), 0) << x << "," << y;
                ++results;
            }
        }
    EXPECT_GT(results, 1000);
}

struct MeetingTest : RoutingTest {
    // The walker in a corridor one cell wide along row 10, heading east.
    uint16_t walker = 0;
    void SetUp() override
    {
        RoutingTest::SetUp();
        north_wall(10, 0, 60);
        north_wall(11, 0, 60);
        walker = person(10, 10, DIR_EAST, 30, 10);
    }
    // The walker's choices over many seeds, its route made afresh each time.
    std::vector<int> choices(int n)
    {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            random_state().main_seed = 1000 + i * 7919;
            thing_record(walker)->route.count = 0;
            const int d = route_step(walker);
            out.push_back(d);
            const bool stale = thing_record(walker)->route.to_x == ROUTE_STALE;
            EXPECT_EQ(stale, d != DIR_EAST) << "only keeping the way keeps the route";
        }
        return out;
    }
    static int count(const std::vector<int>& v, int d) { return static_cast<int>(std::count(v.begin(), v.end(), d)); }
};

TEST_F(MeetingTest, NobodyInTheWay)
{
    const std::vector<int> c = choices(50);
    EXPECT_EQ(count(c, DIR_EAST), 50);
}

TEST_F(MeetingTest, SomeoneComingTheOtherWayInACorridor)
{
    const uint16_t other = person(11, 10, DIR_WEST, 0, 10);
    const std::vector<int> c = choices(200);
    // Sideways is walled: the walker goes on, turns back or waits a step.
    EXPECT_EQ(count(c, DIR_NORTH) + count(c, DIR_SOUTH), 0);
    EXPECT_GT(count(c, DIR_EAST), 0);
    EXPECT_GT(count(c, DIR_WEST), 0);
    EXPECT_EQ(count(c, DIR_EAST) + count(c, DIR_WEST) + count(c, ROUTE_WAIT), 200);

    // Someone behind it facing the other way too keeps it from turning
    // back: it waits instead.
    person(9, 10, DIR_WEST, 0, 10, THING_STAFF);
    EXPECT_EQ(thing_record(other)->facing, DIR_WEST);
    const std::vector<int> d = choices(200);
    EXPECT_EQ(count(d, DIR_WEST), 0);
    EXPECT_GT(count(d, ROUTE_WAIT), 0);
}

TEST_F(MeetingTest, OnlyPatientsAndStaffFacingTheWalkerCount)
{
    const uint16_t other = person(11, 10, DIR_EAST, 0, 10); // walking the same way
    EXPECT_EQ(count(choices(50), DIR_EAST), 50);
    thing_record(other)->facing = DIR_WEST;
    thing_record(other)->kind = THING_VIP;
    EXPECT_EQ(count(choices(50), DIR_EAST), 50);
    thing_record(other)->kind = THING_OBJECT;
    EXPECT_EQ(count(choices(50), DIR_EAST), 50);
}

TEST_F(MeetingTest, OvertakingSomeoneOnTheSameCell)
{
    // Only a person with a higher index, facing the same way, is overtaken.
    thing_record(person(10, 10, DIR_EAST, 0, 10))->kind = THING_STAFF; // index 2 > walker's 1
    const std::vector<int> c = choices(200);
    EXPECT_LT(count(c, DIR_EAST), 200);
    EXPECT_GT(count(c, DIR_WEST) + count(c, ROUTE_WAIT), 0);

    // A fresh corridor: the first person (index 1) faces east; the walker
    // now has the higher index and overtakes nobody.
    TearDown();
    SetUp();
    walker = person(10, 10, DIR_EAST, 30, 10);
    EXPECT_EQ(walker, 2);
    EXPECT_EQ(count(choices(50), DIR_EAST), 50);
}

TEST_F(MeetingTest, InTheOpenTheWalkerMayStepAside)
{
    north_wall(10, 0, 60, 0);
    north_wall(11, 0, 60, 0);
    person(11, 10, DIR_WEST, 0, 10);
    const std::vector<int> c = choices(200);
    EXPECT_GT(count(c, DIR_NORTH) + count(c, DIR_SOUTH), 0);
}

TEST_F(RoutingTest, ReachabilityOfThingsAndNeighbours)
{
    wall_box(30, 30, 35, 35);
    const uint16_t p = person(10, 10, DIR_EAST, 0, 0);
    EXPECT_EQ(can_walk_to(p, cell_index(50, 50)), 1);
    EXPECT_EQ(can_walk_to(p, cell_index(32, 32)), 0);
    EXPECT_EQ(can_walk_to(p, MAP_CELLS), 0);
    EXPECT_EQ(can_walk_to(0, cell_index(50, 50)), 0);
    // An object routes from its patient use cell.
    const uint16_t o = put_thing(THING_OBJECT, 10, 10);
    thing_record(o)->object.use_cells[1] = static_cast<uint16_t>(cell_index(33, 33));
    EXPECT_EQ(can_walk_to(o, cell_index(31, 31)), 1);
    EXPECT_EQ(can_walk_to(o, cell_index(10, 11)), 0);
    thing_record(o)->object.use_cells[1] = 60000; // off the map
    EXPECT_EQ(can_walk_to(o, cell_index(10, 11)), 0);

    // Of the four cells beside a cell, the nearest reachable; on equal
    // distance the first of north, east, south, west.
    const int target = cell_index(11, 9);
    EXPECT_EQ(nearest_reachable_neighbour(p, target), cell_index(11, 10)); // south and west both 1 away
    cell(11, 10).flags = CELL_OBJECT_FOOTPRINT;
    EXPECT_EQ(nearest_reachable_neighbour(p, target), cell_index(10, 9));
    cell(10, 9).flags = CELL_OBJECT_FOOTPRINT;
    EXPECT_EQ(nearest_reachable_neighbour(p, target), cell_index(11, 8)); // north before east at 3
    EXPECT_EQ(nearest_reachable_neighbour(p, cell_index(32, 32)), 0);
}

// During a routing pass what routing learned about the map is kept from one
// route to the next; a change by any of the map's writers makes it forget.
struct RoutingPassTest : RoutingTest {
    // A wall across row 40 with one gap, at column 64, and the trips that
    // must pass it.
    void SetUp() override
    {
        RoutingTest::SetUp();
        north_wall(40, 0, 127);
        cell(64, 40).north_edge = 0;
        note_map_change(); // written directly above
    }

    struct Trip {
        int from_x, from_y, to_x, to_y;
    };
    static constexpr Trip TRIPS[] = {{10, 20, 100, 60}, {120, 30, 5, 70}, {64, 10, 64, 80}, {30, 39, 90, 41}};

    // Each trip's route (its points, empty when there is none), twice over:
    // the second time every answer may come from the first.
    static std::vector<std::vector<std::pair<int, int>>> routes()
    {
        std::vector<std::vector<std::pair<int, int>>> out;
        for (int round = 0; round < 2; ++round)
            for (const Trip& t : TRIPS) {
                PathList p{};
                out.push_back(route_path(p, t.from_x, t.from_y, t.to_x, t.to_y) ? points(p)
                                                                                : std::vector<std::pair<int, int>>{});
            }
        return out;
    }
};

TEST_F(RoutingPassTest, RoutesInAPassAreTheFreshRoutesWhateverWriterChangesTheMap)
{
    struct Change {
        const char* what;
        void (*apply)();
    };
    static const Change CHANGES[] = {
        {"an edge marked in the gap", [] { mark_edge(cell_index(64, 40), EDGE_NORTH); }},
        {"a wall moved by its writer",
         [] {
             unmark_edge(cell_index(64, 40), EDGE_NORTH);
             note_map_change();
             set_cell_edge(*map_cell_at(64, 40), false, WALL);
             note_map_change();
             set_cell_edge(*map_cell_at(20, 40), false, 0);
         }},
        {"the map taken afresh",
         [] {
             free_memory_areas();
             ASSERT_TRUE(allocate_memory_areas());
         }},
    };
    for (const Change& c : CHANGES) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<std::pair<int, int>>> before, after;
        {
            const RoutingPass pass;
            before = routes();
            c.apply();
            after = routes();
        }
        EXPECT_EQ(after, routes()) << "the routes made outside a pass, where nothing is kept between routes";
        EXPECT_NE(before, after) << "the change moves some route";
    }
}

TEST_F(RoutingPassTest, AnObjectsMarksAndTheirRemovalAreSeenWithinAPass)
{
    std::vector<std::vector<std::pair<int, int>>> open, closed, reopened;
    {
        const RoutingPass pass;
        open = routes();
        {
            // A bench in the gap, open only to the north: its marks on the
            // other three sides close the way.
            const TrialMarks bench(static_cast<uint16_t>(cell_index(64, 40)), OBJECT_BENCH, 0);
            ASSERT_EQ(wall_blocked(64, 40, DIR_SOUTH), 1);
            closed = routes();
        }
        reopened = routes();
    }
    EXPECT_EQ(reopened, open);
    EXPECT_NE(closed, open);
    EXPECT_EQ(reopened, routes());
    const TrialMarks bench(static_cast<uint16_t>(cell_index(64, 40)), OBJECT_BENCH, 0);
    EXPECT_EQ(closed, routes());
}

TEST_F(RoutingPassTest, NestedPassesKeepTheOutermostsAnswers)
{
    const RoutingPass outer;
    const auto first = routes();
    {
        const RoutingPass inner;
        EXPECT_EQ(routes(), first);
    }
    EXPECT_EQ(routes(), first);
}

// During a pass the wall followers and the straight walks read the table of
// open directions, outside it the map: the searches and routes of both are
// the same, whether a follower finds the way (either one), the two meet head
// on round a closed loop, the path grows too long, or both followers give up
// on a wall with too many corners.
TEST_F(RoutingTest, SearchesInAPassAreTheSearchesOnTheMap)
{
    struct Shape {
        const char* what;
        void (*build)();
        bool all_found; // every search finds its way
    };
    static const Shape SHAPES[] = {
        {"a wall across with one gap",
         [] {
             north_wall(40, 0, 127);
             cell(64, 40).north_edge = 0;
         },
         true},
        {"a closed loop", [] { wall_box(50, 50, 70, 70); }, false},
        {"a comb with teeth on both sides",
         [] {
             north_wall(64, 1, 126);
             for (int x = 2; x < 126; x += 2) {
                 cell(x, 63).west_edge = WALL;
                 cell(x, 64).west_edge = WALL;
             }
         },
         false},
        {"a serpentine too long to route", [] { serpentine(126); }, false},
    };
    // Trips between spread-out cells, and straight across the middle of the
    // map (round the comb, its followers turn at more corners than a trail
    // holds and give up).
    struct Trip {
        int from_x, from_y, to_x, to_y;
    };
    std::vector<Trip> trips = {{64, 10, 64, 120}, {64, 120, 64, 10}};
    static const int SPOTS[] = {0, 20, 39, 41, 55, 63, 64, 65, 90, 127};
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            trips.push_back({SPOTS[i], SPOTS[(i + 3) % 10], SPOTS[(j + 7) % 10], SPOTS[j]});
    for (const Shape& shape : SHAPES) {
        SCOPED_TRACE(shape.what);
        for (int y = 0; y < MAP_SIZE; ++y)
            for (int x = 0; x < MAP_SIZE; ++x)
                cell(x, y).north_edge = cell(x, y).west_edge = 0;
        shape.build();
        note_map_change();
        int found = 0, failed = 0;
        for (const auto& [from_x, from_y, to_x, to_y] : trips) {
            SCOPED_TRACE(testing::Message() << from_x << "," << from_y << " to " << to_x << "," << to_y);
            PathList on_map{}, in_pass{};
            on_map.start[0] = in_pass.start[0] = static_cast<uint8_t>(from_x);
            on_map.start[1] = in_pass.start[1] = static_cast<uint8_t>(from_y);
            on_map.goal[0] = in_pass.goal[0] = static_cast<uint8_t>(to_x);
            on_map.goal[1] = in_pass.goal[1] = static_cast<uint8_t>(to_y);
            PathList route_on_map{}, route_in_pass{};
            const int steps = search_path(on_map);
            const int routed = route_path(route_on_map, from_x, from_y, to_x, to_y);
            {
                const RoutingPass pass;
                EXPECT_EQ(search_path(in_pass), steps);
                EXPECT_EQ(route_path(route_in_pass, from_x, from_y, to_x, to_y), routed);
            }
            EXPECT_EQ(points(in_pass), points(on_map));
            EXPECT_EQ(points(route_in_pass), points(route_on_map));
            (steps >= 0 ? found : failed)++;
        }
        EXPECT_GT(found, 0);
        if (shape.all_found)
            EXPECT_EQ(failed, 0);
        else
            EXPECT_GT(failed, 0);
    }
}

// The route search as its rule states it, every wall asked of wall_blocked:
// straight on towards the goal until a step is blocked, then two followers
// round the wall, the wall on the left of one and on the right of the
// other, taking turns until one is back on a course to the goal (inside the
// box of the blocked point and the goal, off the blocked point, the goal
// neither behind it nor on the wall's side), the two meet head on, or both
// give up; the corners of the one that found the way are added and the
// list smoothed. The steps it took, or -1.
int reference_search(PathList& path)
{
    constexpr int BUDGET = 60000, LIMIT = 250, TRAIL = 252;
    const auto append = [&path](int x, int y) {
        if (path.count >= PATH_ENTRIES - 1)
            return;
        path.points[path.count][0] = static_cast<uint8_t>(x);
        path.points[path.count][1] = static_cast<uint8_t>(y);
        ++path.count;
    };
    struct Follower {
        int x, y, direction, hand;
        bool gave_up = false;
        std::vector<std::pair<int, int>> trail = {};
    };
    path.count = 0;
    const int gx = path.goal[0], gy = path.goal[1];
    int x = path.start[0], y = path.start[1];
    int steps = 0;
    for (;;) {
        const int dx = gx - x, dy = gy - y;
        const int horizontal = dx > 0 ? DIR_EAST : dx < 0 ? DIR_WEST : dy > 0 ? DIR_SOUTH : DIR_NORTH;
        const int vertical = dy > 0 ? DIR_SOUTH : dy < 0 ? DIR_NORTH : horizontal;
        const int adx = std::abs(dx), ady = std::abs(dy);
        int error = adx / 2 + ady / 2;
        const int limit = std::min(adx + ady, BUDGET - steps);
        int blocked = -1;
        for (int taken = 0; taken < limit; ++taken, ++steps) {
            const int d = error < adx ? horizontal : vertical;
            error += error < adx ? ady : -adx;
            if (wall_blocked(x, y, d)) {
                blocked = d;
                break;
            }
            x += DIRECTION_DX[d];
            y += DIRECTION_DY[d];
        }
        if (blocked < 0) {
            if (path.count < LIMIT && x == gx && y == gy) {
                append(gx, gy);
                return steps;
            }
            append(x, y);
            return -1;
        }
        append(x, y);
        Follower a{x, y, (blocked + 1) & 3, -1}, b{x, y, (blocked - 1) & 3, 1};
        const auto move = [](Follower& f) {
            if (wall_blocked(f.x, f.y, f.direction)) {
                f.direction = (f.direction - f.hand) & 3;
            } else {
                f.x += DIRECTION_DX[f.direction];
                f.y += DIRECTION_DY[f.direction];
                const int side = (f.direction + f.hand) & 3;
                if (wall_blocked(f.x, f.y, side))
                    return;
                f.direction = side;
            }
            f.trail.emplace_back(f.x, f.y);
            f.gave_up = f.trail.size() >= TRAIL;
        };
        const auto on_course = [&](const Follower& f) {
            const int side = (f.direction + f.hand) & 3;
            const int to_x = gx - f.x, to_y = gy - f.y;
            return f.x >= std::min(x, gx) && f.x <= std::max(x, gx) && f.y >= std::min(y, gy) &&
                   f.y <= std::max(y, gy) && (f.x != x || f.y != y) &&
                   DIRECTION_DX[side] * to_x + DIRECTION_DY[side] * to_y <= 0 &&
                   DIRECTION_DX[f.direction] * to_x + DIRECTION_DY[f.direction] * to_y >= 0;
        };
        const auto head_on = [&] {
            return !a.gave_up && !b.gave_up && a.x + DIRECTION_DX[a.direction] == b.x &&
                   a.y + DIRECTION_DY[a.direction] == b.y && a.direction == opposite_direction(b.direction);
        };
        const Follower* found = nullptr;
        int round = 1;
        for (; round <= BUDGET; ++round) {
            for (Follower* f : {&a, &b}) {
                if (!f->gave_up) {
                    move(*f);
                    if (!f->gave_up && on_course(*f))
                        found = f;
                }
                if (found || head_on())
                    break;
            }
            if (found || head_on() || (a.gave_up && b.gave_up))
                break;
        }
        if (steps + round - 1 >= BUDGET || !found || path.count + static_cast<int>(found->trail.size()) > LIMIT) {
            append(x, y);
            return -1;
        }
        steps += round - 1;
        for (const auto& [cx, cy] : found->trail)
            append(cx, cy);
        append(found->x, found->y);
        reference_smooth(path, 0);
        x = path.points[path.count - 1][0];
        y = path.points[path.count - 1][1];
    }
}

// Searches on the walled corner and round shapes where a follower finds the
// way after many corners, the two meet head on (in a closed loop), both give
// up (more pockets than a trail holds corners) or the list grows too long
// (a serpentine): the search, on the map and in a pass, takes the
// reference's steps to the reference's points.
TEST_F(RoutingTest, SearchesFollowTheWallRule)
{
    struct Trip {
        int from_x, from_y, to_x, to_y;
    };
    struct Shape {
        const char* what;
        void (*build)();
        std::vector<Trip> trips;
        int found, failed; // at least this many trips of each
    };
    std::vector<Trip> corner_trips;
    for (int i = 0; i < 400; ++i)
        corner_trips.push_back({(i * 7) % 48, (i * 13) % 48, (i * 29 + 5) % 48, (i * 11 + 17) % 48});
    const Shape shapes[] = {
        {"scattered walls, windows and objects", scatter_walls, corner_trips, 150, 20},
        {"a closed loop", [] { wall_box(50, 50, 70, 70); },
         {{60, 60, 10, 10}, {10, 60, 60, 61}, {60, 40, 60, 75}, {45, 60, 75, 60}}, 2, 2},
        {"a comb with teeth on both sides",
         [] {
             north_wall(64, 1, 126);
             for (int x = 2; x < 126; x += 2) {
                 cell(x, 63).west_edge = WALL;
                 cell(x, 64).west_edge = WALL;
             }
         },
         {{64, 10, 64, 120}, {3, 63, 120, 63}, {20, 63, 60, 63}}, 3, 0},
        {"a wall with one-cell pockets at every column on both sides",
         [] {
             north_wall(64, 1, 126);
             for (int x = 2; x < 126; ++x)
                 cell(x, 63).west_edge = cell(x, 64).west_edge = WALL;
         },
         {{64, 10, 64, 120}, {10, 10, 10, 120}, {64, 30, 70, 63}}, 1, 1},
        {"a serpentine", [] { serpentine(126); },
         {{64, 0, 64, 127}, {0, 64, 127, 127}, {10, 0, 120, 127}, {64, 0, 64, 3}, {5, 30, 100, 28}}, 1, 1},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        for (int y = 0; y < MAP_SIZE; ++y)
            for (int x = 0; x < MAP_SIZE; ++x) {
                cell(x, y).north_edge = cell(x, y).west_edge = 0;
                cell(x, y).flags = 0;
            }
        shape.build();
        note_map_change();
        int found = 0, failed = 0;
        for (const auto& [from_x, from_y, to_x, to_y] : shape.trips) {
            SCOPED_TRACE(testing::Message() << from_x << "," << from_y << " to " << to_x << "," << to_y);
            PathList expected{};
            expected.start[0] = static_cast<uint8_t>(from_x);
            expected.start[1] = static_cast<uint8_t>(from_y);
            expected.goal[0] = static_cast<uint8_t>(to_x);
            expected.goal[1] = static_cast<uint8_t>(to_y);
            PathList on_map = expected, in_pass = expected;
            const int steps = reference_search(expected);
            EXPECT_EQ(search_path(on_map), steps);
            {
                const RoutingPass pass;
                EXPECT_EQ(search_path(in_pass), steps);
            }
            EXPECT_EQ(points(on_map), points(expected));
            EXPECT_EQ(points(in_pass), points(expected));
            (steps >= 0 ? found : failed)++;
        }
        EXPECT_GE(found, shape.found);
        EXPECT_GE(failed, shape.failed);
    }
}

// A route a person keeps holds the first four points of the full route
// between its two cells (all of them when there are fewer), or no route when
// the full search fails; so do routes made in a pass, whether asked first or
// again after other routes, where answers are kept from one route to the
// next. The maps make long lists and many rounds of refinement: rooms with
// doors on a grid of corridors, a serpentine, a comb, a closed loop.
TEST_F(RoutingTest, ARouteKeepsTheFirstFourPointsOfTheFullRoute)
{
    struct Trip {
        int from_x, from_y, to_x, to_y;
    };
    struct Shape {
        const char* what;
        void (*build)();
        bool some_fail;          // some trips have no route
        int longer_than_kept;    // at least this many routes have more than four points
        std::vector<Trip> along; // trips along the shape besides the spread-out ones
    };
    const Shape shapes[] = {
        {"rooms with doors on a grid of corridors",
         [] {
             for (int bx = 0; bx < 6; ++bx)
                 for (int by = 0; by < 6; ++by) {
                     const int x1 = 4 + bx * 20, y1 = 4 + by * 20;
                     north_wall(y1, x1, x1 + 11);
                     north_wall(y1 + 12, x1, x1 + 11);
                     west_wall(x1, y1, y1 + 11);
                     west_wall(x1 + 12, y1, y1 + 11);
                     cell(x1 + 5 + (bx + by) % 3, y1 + 12).north_edge = 0;
                 }
         },
         false,
         20,
         {}},
        {"a serpentine of walls four rows apart",
         [] {
             for (int k = 0; k < 31; ++k) {
                 if (k % 2 == 0)
                     north_wall(4 + 4 * k, 0, 120);
                 else
                     north_wall(4 + 4 * k, 7, 127);
             }
         },
         false,
         20,
         {}},
        {"a comb with teeth on both sides",
         [] {
             north_wall(64, 1, 126);
             for (int x = 2; x < 126; x += 2) {
                 cell(x, 63).west_edge = WALL;
                 cell(x, 64).west_edge = WALL;
             }
         },
         true,
         0,
         // Past the teeth on either side.
         {{3, 63, 120, 63}, {121, 63, 1, 62}, {5, 64, 110, 64}, {100, 65, 7, 64}, {20, 63, 60, 63}, {70, 64, 40, 66}}},
        {"a closed loop", [] { wall_box(50, 50, 70, 70); }, true, 0, {}},
    };
    std::vector<Trip> spread;
    uint32_t n = 12345;
    const auto next = [&n](int range) {
        n = n * 1103515245u + 12345u;
        return static_cast<int>((n >> 8) % static_cast<uint32_t>(range));
    };
    // Between 24 spots, so that routes share starts, goals and the walls
    // on their way.
    std::vector<std::pair<int, int>> spots;
    for (int i = 0; i < 24; ++i)
        spots.emplace_back(next(MAP_SIZE), next(MAP_SIZE));
    for (int i = 0; i < 120; ++i) {
        const auto& [from_x, from_y] = spots[static_cast<size_t>(next(24))];
        const auto& [to_x, to_y] = spots[static_cast<size_t>(next(24))];
        spread.push_back({from_x, from_y, to_x, to_y});
    }

    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        std::vector<Trip> trips = spread;
        trips.insert(trips.end(), shape.along.begin(), shape.along.end());
        for (int y = 0; y < MAP_SIZE; ++y)
            for (int x = 0; x < MAP_SIZE; ++x)
                cell(x, y).north_edge = cell(x, y).west_edge = 0;
        shape.build();
        note_map_change();
        // The full routes, each made on its own.
        std::vector<std::vector<std::pair<int, int>>> expected;
        int failed = 0, longer_than_kept = 0;
        for (const Trip& t : trips) {
            PathList full{};
            const bool found = route_path(full, t.from_x, t.from_y, t.to_x, t.to_y) != 0;
            std::vector<std::pair<int, int>> first = points(full);
            if (!found)
                first.clear();
            else if (first.size() > 4)
                first.resize(4);
            failed += !found;
            longer_than_kept += found && full.count > 4;
            expected.push_back(first);
        }
        EXPECT_GE(longer_than_kept, shape.longer_than_kept);
        if (shape.some_fail)
            EXPECT_GT(failed, 0);
        else
            EXPECT_EQ(failed, 0);

        const auto check = [&](size_t i, const char* when) {
            const Trip& t = trips[i];
            SCOPED_TRACE(testing::Message()
                         << when << ": " << t.from_x << "," << t.from_y << " to " << t.to_x << "," << t.to_y);
            RouteRecord route{};
            start_route(route, t.from_x, t.from_y, t.to_x, t.to_y);
            EXPECT_EQ(waypoints(route), expected[i]);
            if (route.count != 0) {
                EXPECT_EQ(int(route.from_x), t.from_x);
                EXPECT_EQ(int(route.from_y), t.from_y);
                EXPECT_EQ(int(route.to_x), t.to_x);
                EXPECT_EQ(int(route.to_y), t.to_y);
            }
        };
        for (size_t i = 0; i < trips.size(); ++i)
            check(i, "on its own");
        const RoutingPass pass;
        for (size_t i = 0; i < trips.size(); ++i)
            check(i, "in a pass");
        for (size_t i = trips.size(); i-- > 0;)
            check(i, "again in the pass");
    }
}

#ifndef NDEBUG
// The check behind the kept answers: an answer kept from an earlier route
// that the map no longer gives stops the program rather than route by it.
TEST_F(RoutingPassTest, AWriterThatDoesNotCountItsChangeIsCaught)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    {
        const RoutingPass pass;
        routes();
    }
    cell(64, 40).north_edge = WALL; // the gap closed, not counted
    EXPECT_DEATH(
        {
            const RoutingPass pass;
            routes();
        },
        "did not call note_map_change");
}
#endif

} // namespace
