/*
 * Checks the wall-sprite rules against a small world: `styled_wall_code` maps a wall code to its
 * styled code from the edge kind, the own-or-far flag and a room style; the four `join_corner_*`
 * rules rewrite the wall ends around a corner cell; `update_room_wall_sprites` restyles and joins
 * every room; and `recompute_wall_neighbour_bits` rebuilds the renderer's neighbour flags. Every
 * test writes edge codes into cells of the `WorldTest` map first, then calls the rule and reads
 * the edges back.
 */
#include <gtest/gtest.h>

#include "game/world/wall_styles.h"
#include "tests/world/world_fixture.h"

namespace {

using WallStylesTest = WorldTest;

TEST_F(WallStylesTest, EachStyleHasItsCodesOnOwnAndFarWalls)
{
    // Each row gives an input code, whether it sits on a west edge (1) or a north edge (0), the
    // own flag, the style, and the code expected back.
    const struct {
        uint8_t code;
        int west, own, style;
        uint8_t styled;
    } cases[] = {
        {94, 0, 1, 2, 84},
        {94, 0, 0, 2, 92},
        {80, 0, 1, 0, 80},
        {86, 0, 0, 3, 94},
        {95, 1, 1, 1, 83},
        {81, 1, 0, 3, 95},
        {96, 0, 1, 1, 98},
        {110, 0, 0, 0, 104},
        {97, 1, 0, 2, 109},
        {126, 0, 0, 3, 132},
        {138, 0, 1, 0, 126},
        {127, 1, 1, 2, 131},
        {139, 1, 0, 1, 129},
        {195, 0, 1, 1, 197},
        {209, 0, 0, 0, 203},
        {196, 1, 1, 3, 202},
        {210, 1, 0, 2, 208},
        // Codes of the other kind of edge, and codes no style changes.
        {95, 0, 1, 2, 95},
        {94, 1, 1, 2, 94},
        {196, 0, 1, 1, 196},
        {195, 1, 1, 1, 195},
        {112, 0, 1, 2, 112},
        {142, 0, 1, 2, 142},
        {0, 0, 1, 2, 0},
        {211, 1, 1, 2, 211},
    };
    // The code is printed through int because a uint8_t would be streamed as a character.
    for (const auto& c : cases)
        EXPECT_EQ(styled_wall_code(c.code, c.west, c.own, c.style), c.styled)
            << int(c.code) << " west " << c.west << " own " << c.own << " style " << c.style;
}

// The corner rules at (40, 40), each with the edges around it before and
// after.
TEST_F(WallStylesTest, WallEndsAtACornerAreJoined)
{
    // An edge offset from the corner at (40, 40), with the code written before the rule and the
    // code expected after it.
    struct Edge {
        int dx, dy;
        uint8_t before, after;
    };
    // `west` picks the edge field that both the setup and the check use. A rule may rewrite cells
    // on both sides of the corner, as the edge lists show.
    const struct {
        const char* what;
        void (*rule)(int, int);
        bool west;
        std::vector<Edge> edges;
    } cases[] = {
        {"W joins the west edge and the one above", join_corner_west, true, {{0, 0, 125, 121}, {0, -1, 123, 121}}},
        {"W needs 125 first", join_corner_west, true, {{0, 0, 124, 124}, {0, -1, 123, 123}}},
        {"N joins the north edge and the one left", join_corner_north, false, {{0, 0, 124, 120}, {-1, 0, 122, 120}}},
        {"N needs 124 first", join_corner_north, false, {{0, 0, 120, 120}, {-1, 0, 122, 122}}},
        {"S: 114 before, 116 here and 118 after",
         join_corner_south,
         false,
         {{-1, 0, 114, 112}, {0, 0, 116, 112}, {1, 0, 118, 112}}},
        {"S: 114 before and 118 here", join_corner_south, false, {{-1, 0, 114, 112}, {0, 0, 118, 112}}},
        {"S: 116 before, 114 two before, 118 here",
         join_corner_south,
         false,
         {{-2, 0, 114, 112}, {-1, 0, 116, 112}, {0, 0, 118, 112}}},
        {"S: 116 before without 114 two before",
         join_corner_south,
         false,
         {{-1, 0, 116, 112}, {0, 0, 116, 116}, {1, 0, 118, 118}}},
        {"S: nothing before, nothing joined", join_corner_south, false, {{-1, 0, 80, 80}, {0, 0, 118, 118}}},
        {"E: 115 above, 117 here and 119 below",
         join_corner_east,
         true,
         {{0, -1, 115, 113}, {0, 0, 117, 113}, {0, 1, 119, 113}}},
        {"E: 117 above, 115 two above, 119 here",
         join_corner_east,
         true,
         {{0, -2, 115, 113}, {0, -1, 117, 113}, {0, 0, 119, 113}}},
        {"E: nothing above", join_corner_east, true, {{0, -1, 0, 0}, {0, 0, 119, 119}}},
    };
    // The cases share one world with no reset between them. Each case therefore writes every edge
    // it checks before its rule runs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The conditional yields an lvalue of either field, so one assignment serves both edge
        // kinds.
        for (const Edge& e : c.edges)
            (c.west ? cell(40 + e.dx, 40 + e.dy).west_edge : cell(40 + e.dx, 40 + e.dy).north_edge) = e.before;
        c.rule(40, 40);
        for (const Edge& e : c.edges) {
            const MapCell& m = cell(40 + e.dx, 40 + e.dy);
            EXPECT_EQ(c.west ? m.west_edge : m.north_edge, e.after) << e.dx << "," << e.dy;
        }
    }
}

// (128, 128) and (-1, 0) lie just off the 128-cell map. At (0, 0) the neighbours above and to the
// left are off the map as well, yet the west and north rules still join the edge at (0, 0).
TEST_F(WallStylesTest, CornerRulesAtTheMapsEdgeStayOnTheMap)
{
    cell(0, 0).west_edge = 125;
    cell(0, 0).north_edge = 124;
    cell(127, 127).north_edge = 118;
    cell(126, 127).north_edge = 114;
    // All four rules share the signature void(int, int), so the list holds plain function
    // pointers. Each rule runs at every point, so later rules see the edges earlier ones rewrote.
    for (auto rule : {join_corner_west, join_corner_north, join_corner_south, join_corner_east}) {
        rule(0, 0);
        rule(127, 127);
        rule(128, 128);
        rule(-1, 0);
    }
    EXPECT_EQ(cell(0, 0).west_edge, 121);
    EXPECT_EQ(cell(0, 0).north_edge, 120);
    EXPECT_EQ(cell(127, 127).north_edge, 112);
}

TEST_F(WallStylesTest, RestylingJoinsTheCornersOfEveryRoom)
{
    // A room of kind 6 (a wreck, no style) still has its corners joined.
    make_room(2, ROOM_WRECK, 0, 40, 40, 3, 3);
    cell(40, 40).west_edge = 125;
    cell(40, 39).west_edge = 123;
    cell(43, 43).north_edge = 118;
    cell(42, 43).north_edge = 114;
    // Lays code 94 along the room's north edge from x 40 to 42. The check at (41, 40) shows a room
    // without a style leaves it unchanged.
    north_wall(40, 40, 42, 94);
    update_room_wall_sprites();
    EXPECT_EQ(cell(40, 40).west_edge, 121);
    EXPECT_EQ(cell(40, 39).west_edge, 121);
    EXPECT_EQ(cell(43, 43).north_edge, 112);
    EXPECT_EQ(cell(42, 43).north_edge, 112);
    EXPECT_EQ(cell(41, 40).north_edge, 94);
}

TEST_F(WallStylesTest, WallsMarkTheirNeighboursForTheRenderer)
{
    cell(50, 50).north_edge = WALL;
    cell(60, 60).west_edge = WALL;
    cell(70, 70).north_edge = MARK_NORTH; // a mark is no wall
    // A wall in column 0 must mark nothing, shown by (0, 4) staying clear.
    cell(0, 5).north_edge = WALL;         // the map's edge columns are not looked at
    // A stale bit set before the pass must be cleared by it.
    cell(20, 20).flags = CELL_WALL_NEIGHBOUR;
    recompute_wall_neighbour_bits();
    auto marked = [](int x, int y) { return (cell(x, y).flags & CELL_WALL_NEIGHBOUR) != 0; };
    // A north wall marks the three cells above it.
    EXPECT_TRUE(marked(49, 49));
    EXPECT_TRUE(marked(50, 49));
    EXPECT_TRUE(marked(51, 49));
    // The wall's own cell is not marked.
    EXPECT_FALSE(marked(50, 50));
    // A west wall marks the cells north-west and west of it; the mark on
    // the cell south-west is cleared again when that cell comes.
    EXPECT_TRUE(marked(59, 59));
    EXPECT_TRUE(marked(59, 60));
    EXPECT_FALSE(marked(59, 61));
    EXPECT_FALSE(marked(69, 69));
    EXPECT_FALSE(marked(0, 4));
    EXPECT_FALSE(marked(20, 20));
}

} // namespace
