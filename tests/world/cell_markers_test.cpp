/*
 * Exercises cell markers, which the assertions show stored as a negated entry at the tail of a
 * cell's thing list: a cell holding only marker 5 has head -5. Each test sets markers or edge
 * bytes directly and checks the resulting list, edge byte or world state hash, covering setting,
 * replacing, clearing, the keep-if-present flag, the wall range, refused input, edge counting and
 * clearing at the map's edge.
 */
#include <gtest/gtest.h>

#include "game/core/state_hash.h"
#include "game/world/cell_markers.h"
#include "tests/world/world_fixture.h"

namespace {

using CellMarkersTest = WorldTest;

TEST_F(CellMarkersTest, AMarkerStaysAtTheEndOfTheCellsList)
{
    const int c = cell_index(10, 10);
    set_cell_marker(c, 5, 0);
    EXPECT_EQ(cell_list(10, 10), (std::vector<int>{-5}));
    const uint16_t a = put_thing(THING_STAFF, 10, 10);
    const uint16_t b = put_thing(THING_PATIENT, 10, 10);
    // Things join at the front, so b, put last, leads, and the marker stays the tail however many
    // things are added.
    EXPECT_EQ(cell_list(10, 10), (std::vector<int>{b, a, -5}));
    EXPECT_EQ(get_cell_marker(c), 5);

    // A new marker replaces the old one at the end of the list.
    set_cell_marker(c, 9, 0);
    EXPECT_EQ(cell_list(10, 10), (std::vector<int>{b, a, -9}));
    unlink_thing_from_tile(a);
    unlink_thing_from_tile(b);
    EXPECT_EQ(cell_list(10, 10), (std::vector<int>{-9}));
    // Marker 0 removes the entry; with no things left the head returns to 0.
    set_cell_marker(c, 0, 0);
    EXPECT_EQ(cell(10, 10).first_thing, 0);
    EXPECT_EQ(get_cell_marker(c), 0);
}

TEST_F(CellMarkersTest, OnlyIfEmptyKeepsTheMarkerThere)
{
    const int c = cell_index(3, 4);
    set_cell_marker(c, 7, 1);
    EXPECT_EQ(get_cell_marker(c), 7);
    // With the flag set, an existing marker wins: 8 replaces 7 neither here nor after a thing
    // joins the cell.
    set_cell_marker(c, 8, 1);
    EXPECT_EQ(get_cell_marker(c), 7);
    put_thing(THING_PATIENT, 3, 4);
    set_cell_marker(c, 8, 1);
    EXPECT_EQ(get_cell_marker(c), 7);
}

TEST_F(CellMarkersTest, WallMarkersAreOneToSeventyFive)
{
    // Only 1 to 75 read back as wall markers; 0, 76 and 105 all read as 0.
    const struct {
        int marker;
        int wall;
    } cases[] = {{0, 0}, {1, 1}, {36, 36}, {75, 75}, {76, 0}, {105, 0}};
    for (const auto& c : cases) {
        set_cell_marker(cell_index(1, 1), c.marker, 0);
        EXPECT_EQ(wall_marker(cell_index(1, 1)), c.wall) << c.marker;
    }
}

TEST_F(CellMarkersTest, BadCellsAndMarkersChangeNothing)
{
    // Each call below has a cell off the map, a marker that is negative or not below
    // CELL_MARKER_ROWS, or side 2, so the hash must stay the same.
    const uint32_t before = world_state_hash();
    set_cell_marker(-1, 3, 0);
    set_cell_marker(MAP_CELLS, 3, 0);
    set_cell_marker(cell_index(2, 2), CELL_MARKER_ROWS, 0);
    set_cell_marker(cell_index(2, 2), -4, 0);
    mark_edge(MAP_CELLS, EDGE_NORTH);
    mark_edge(cell_index(2, 2), 2);
    EXPECT_EQ(world_state_hash(), before);
    EXPECT_EQ(get_cell_marker(-5), 0);
    EXPECT_EQ(cell_marker_row(CELL_MARKER_ROWS), nullptr);
}

TEST_F(CellMarkersTest, AMarkerPastTheTableReadsAsNoRow)
{
    // A saved map may hold any negative head: it reads back, and no row
    // stands behind it.
    cell(7, 7).first_thing = -3000;
    EXPECT_EQ(get_cell_marker(cell_index(7, 7)), 3000);
    EXPECT_EQ(wall_marker(cell_index(7, 7)), 0);
    EXPECT_EQ(cell_marker_row(3000), nullptr);
}

TEST_F(CellMarkersTest, EdgeMarksCountToTwoAndBack)
{
    // Marking steps a north edge 0, 142, 144 and a west edge 0, 143, 145, stopping at the second
    // step; unmarking walks back down. A value off its side's sequence, such as 143 or 80 on the
    // north side, is left as it is.
    const struct {
        int side;
        uint8_t before;
        uint8_t marked;
        uint8_t unmarked;
    } cases[] = {
        {EDGE_NORTH, 0, 142, 0},     {EDGE_NORTH, 142, 144, 0},  {EDGE_NORTH, 144, 144, 142},
        {EDGE_NORTH, 143, 143, 143}, {EDGE_NORTH, 80, 80, 80},   {EDGE_WEST, 0, 143, 0},
        {EDGE_WEST, 143, 145, 0},    {EDGE_WEST, 145, 145, 143}, {EDGE_WEST, 142, 142, 142},
    };
    for (const auto& c : cases) {
        uint8_t& edge = c.side == EDGE_NORTH ? cell(9, 9).north_edge : cell(9, 9).west_edge;
        edge = c.before;
        mark_edge(cell_index(9, 9), c.side);
        EXPECT_EQ(edge, c.marked) << int(c.before);
        edge = c.before;
        unmark_edge(cell_index(9, 9), c.side);
        EXPECT_EQ(edge, c.unmarked) << int(c.before);
    }
}

TEST_F(CellMarkersTest, ClearingARectangleAtTheMapsEdgeStaysOnTheMap)
{
    for (int x = 125; x < MAP_SIZE; ++x)
        set_cell_marker(cell_index(x, 127), 1, 0);
    clear_cell_markers(125, 126, 128, 128);
    for (int x = 125; x < MAP_SIZE; ++x)
        EXPECT_EQ(get_cell_marker(cell_index(x, 127)), 0);
}

} // namespace
