/*
 * Checks the map's cell rules: litter is put and removed only on cells owned by exactly the given
 * player, with the hospital's litter count and last littered cell kept in step; cell offsets split
 * into column and row deltas; block codes map to flag bytes by ranges; and recompute_tile_flags
 * rebuilds every cell's derived wall bits from west and north edges and sideways doors.
 * Table-driven tests share one world across their cases, so each case sets the fields it reads.
 */
#include <gtest/gtest.h>

#include "game/world/world_topics.h"
#include "tests/world/world_fixture.h"

namespace {

using MapTest = WorldTest;

TEST_F(MapTest, PutLitterOnlyOnCellsOfExactlyThePlayer)
{
    // Each case sets owner bits and old litter, puts litter of `kind` for player 1, and states the
    // litter left, the count change and whether the cell is recorded; player 1's own bit is 0x02,
    // so 0x12, 0x03 and 0x04 are refused.
    struct Case {
        const char* what;
        uint8_t owner_bits;
        int old_litter;
        int kind;
        int litter_after;
        int count_change;
        bool recorded;
    };
    const Case cases[] = {
        {"clean cell", 0x02, 0, 3, 3, 1, true},
        {"owned with the outside bit", 0x12, 0, 3, 0, 0, false},
        {"owned by two players", 0x03, 0, 3, 0, 0, false},
        {"owned by another player", 0x04, 0, 3, 0, 0, false},
        {"kind 4 replaces litter 2", 0x02, 2, 4, 4, 0, true},
        {"kind 5 replaces litter 6", 0x02, 6, 5, 5, 0, true},
        {"kind 4 leaves permanent litter 8", 0x02, 8, 4, 8, 0, false},
        {"kind 5 leaves permanent litter 7", 0x02, 7, 5, 7, 0, false},
        {"kind 3 leaves litter 2", 0x02, 2, 3, 2, 0, false},
    };
    const int player = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rodadezi* hospital = rodadezi_record(player);
        // The hospital and the cell carry over between cases, so count, last cell, owners and tile
        // bits are reset here; otherwise one case's litter would become the next one's old litter.
        hospital->litter_level = 5;
        hospital->last_litter_cell = 0;
        MapCell& m = cell(20, 30);
        m.owner_bits = c.owner_bits;
        m.tile_bits = static_cast<uint8_t>(0x40 | c.old_litter); // a derived bit that must stay

        put_litter(cell_index(20, 30), player, c.kind);

        EXPECT_EQ(m.tile_bits & TILE_LITTER_MASK, c.litter_after);
        EXPECT_EQ(m.tile_bits & 0xF0, 0x40);
        // The count rises only when a clean cell gets litter: replacing litter 2 with kind 4
        // rewrites and records the cell but leaves the count at 5.
        EXPECT_EQ(int(hospital->litter_level), 5 + c.count_change);
        EXPECT_EQ(int(hospital->last_litter_cell), c.recorded ? cell_index(20, 30) : 0);
    }
}

TEST_F(MapTest, RemoveLitterKeepsPermanentKindsAndOtherPlayersCells)
{
    struct Case {
        uint8_t owner_bits;
        int old_litter;
        int litter_after;
        int count_change;
    };
    // Player 0's bit is 0x01: litter 3 goes and the count drops from 5 to 4, litter 7 and 8 stay,
    // an empty cell changes nothing, and owner bits 0x03 or 0x02 leave the cell alone.
    const Case cases[] = {
        {0x01, 3, 0, -1}, {0x01, 7, 7, 0}, {0x01, 8, 8, 0}, {0x01, 0, 0, 0}, {0x03, 3, 3, 0}, {0x02, 3, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "owner " << int(c.owner_bits) << " litter " << c.old_litter);
        Rodadezi* hospital = rodadezi_record(0);
        hospital->litter_level = 5;
        cell(1, 2).owner_bits = c.owner_bits;
        cell(1, 2).tile_bits = static_cast<uint8_t>(c.old_litter);
        remove_litter(cell_index(1, 2), 0);
        EXPECT_EQ(cell(1, 2).tile_bits, c.litter_after);
        EXPECT_EQ(int(hospital->litter_level), 5 + c.count_change);
    }
}

TEST_F(MapTest, LitterWithOutsideCellOrPlayerChangesNothing)
{
    // Out-of-range cells (-1, MAP_CELLS and beyond) and players (-1, MAX_PLAYERS) must change
    // nothing, which the unchanged world hash shows.
    const uint32_t before = world_state_hash();
    put_litter(-1, 0, 3);
    put_litter(MAP_CELLS, 0, 3);
    put_litter(5, MAX_PLAYERS, 3);
    put_litter(5, -1, 3);
    remove_litter(MAP_CELLS + 7, 0);
    EXPECT_EQ(world_state_hash(), before);
}

TEST_F(MapTest, SplitCellOffset)
{
    struct Case {
        int offset, dx, dy;
    };
    // Each offset splits so that dx + 128 * dy equals it with dx in -64..64: 65 becomes -63 + 128,
    // -65 becomes 63 - 128, while 64 and -64 stay in row 0; 0xFF7F is taken as the 16-bit -129 and
    // gives -1, -1.
    const Case cases[] = {
        {-129, -1, -1}, {127, -1, 1}, {65, -63, 1},  {129, 1, 1},  {-1, -1, 0},    {0, 0, 0},
        {64, 64, 0},    {-64, -64, 0}, {-65, 63, -1}, {-128, 0, -1}, {0xFF7F, -1, -1}, // -129 as 16 bits
    };
    for (const Case& c : cases) {
        int8_t dx, dy;
        split_cell_offset(c.offset, dx, dy);
        EXPECT_EQ(dx, c.dx) << c.offset;
        EXPECT_EQ(dy, c.dy) << c.offset;
    }
    // Every offset within the map's reach splits exactly, the column delta
    // within -64..64.
    for (int offset = -8000; offset <= 8000; ++offset) {
        int8_t dx, dy;
        split_cell_offset(offset, dx, dy);
        ASSERT_EQ(dx + 128 * dy, offset);
        ASSERT_GE(dx, -64);
        ASSERT_LE(dx, 64);
    }
}

TEST_F(MapTest, BlockFlagsOfTheCodeRanges)
{
    struct Case {
        int code;
        uint8_t flags;
    };
    // Each range of codes is checked at its first and last value and at a neighbour outside it, so
    // a boundary off by one fails a case.
    const Case cases[] = {
        {0, 0},      {22, 0},     {23, 0x20},  {39, 0x20},  {40, 0},     {80, 0x01},  {95, 0x01},  {96, 0x05},
        {111, 0x05}, {112, 0x11}, {126, 0x03}, {133, 0x03}, {134, 0},    {140, 0x11}, {142, 0x41}, {143, 0x40},
        {144, 0x41}, {145, 0x40}, {147, 0x11}, {148, 0},    {150, 0x01}, {156, 0x08}, {158, 0},    {160, 0x08},
        {194, 0x08}, {195, 0x05}, {210, 0x05}, {211, 0},    {212, 0x85}, {219, 0x85}, {220, 0},    {231, 0},
        {232, 0},    {255, 0},    {-1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(block_flags(c.code), c.flags) << c.code;
    // The row just past the table's BLOCK_TYPES entries must hold a negative end mark.
    EXPECT_LT(tile_table_state().block_types[BLOCK_TYPES].end_mark, 0);
}

struct TileFlagsTest : WorldTest {
    static uint8_t bits(int column, int row) { return cell(column, row).tile_bits & TILE_DERIVED_BITS; }
};

TEST_F(TileFlagsTest, AWallThatGoesOnKeepsBit6)
{
    // Besides the three wall cells, the top's north neighbour (10, 8) and north-west neighbour (9,
    // 8) are marked as going on, while the cell east of the wall, (11, 10), gets nothing.
    west_wall(10, 9, 11);
    recompute_tile_flags();
    EXPECT_EQ(bits(10, 10), TILE_WALL_GOES_ON | TILE_WEST_WALL);
    // The bottom of the wall ends, the top has no wall above it.
    EXPECT_EQ(bits(10, 11), TILE_WALL_ENDS | TILE_WEST_WALL);
    EXPECT_EQ(bits(10, 9), TILE_WALL_GOES_ON | TILE_WEST_WALL);
    EXPECT_EQ(bits(10, 8), TILE_WALL_GOES_ON);
    EXPECT_EQ(bits(9, 8), TILE_WALL_GOES_ON);
    EXPECT_EQ(bits(11, 10), 0);
}

TEST_F(TileFlagsTest, AWallWithAnOpenSouthEndsThere)
{
    west_wall(10, 10, 10);
    cell(10, 10).tile_bits = 0x03; // litter stays
    recompute_tile_flags();
    EXPECT_EQ(cell(10, 10).tile_bits, 0x03 | TILE_WALL_ENDS | TILE_WEST_WALL);
}

TEST_F(TileFlagsTest, ACoveredTopLeavesTheNorthCellsAlone)
{
    west_wall(10, 10, 10);
    // A wall on the top cell's north edge closes it, so neither (10, 9) nor (9, 9) is marked.
    cell(10, 10).north_edge = WALL;
    recompute_tile_flags();
    EXPECT_EQ(bits(10, 9), 0);
    EXPECT_EQ(bits(9, 9), 0);

    // A blueprint floor code or a mark on the edge counts as open.
    cell(10, 10).north_edge = MARK_NORTH;
    recompute_tile_flags();
    EXPECT_EQ(bits(10, 9), TILE_WALL_GOES_ON);
    EXPECT_EQ(bits(9, 9), TILE_WALL_GOES_ON);
}

TEST_F(TileFlagsTest, WhatCountsAsAWall)
{
    struct Case {
        uint8_t west_edge;
        bool wall;
    };
    const Case cases[] = {{WALL, true}, {WINDOW, true}, {112, true}, {126, true}, {212, false},
                          {143, false}, {142, false}, {160, false}, {23, false}};
    // One cell serves every case; this holds because recompute_tile_flags clears old derived bits,
    // as OldBitsAreClearedAndTheMapEdgesAreKept checks.
    for (const Case& c : cases) {
        cell(30, 30).west_edge = c.west_edge;
        recompute_tile_flags();
        EXPECT_EQ((cell(30, 30).tile_bits & TILE_WEST_WALL) != 0, c.wall) << int(c.west_edge);
    }
}

TEST_F(TileFlagsTest, ASidewaysDoorCountsAsAWallAndContinuesOne)
{
    // Facing east, the animated object on (40, 41) stands in a west edge and counts as a wall
    // below the one at (40, 40); facing south it stands in a north edge and the wall at (40, 40)
    // ends instead.
    const uint16_t door = put_thing(THING_ANIMATED_OBJECT, 40, 41);
    thing_record(door)->facing = DIR_EAST;
    west_wall(40, 40, 40);
    recompute_tile_flags();
    EXPECT_EQ(bits(40, 41) & TILE_WEST_WALL, TILE_WEST_WALL);
    // The wall above continues into the door.
    EXPECT_EQ(bits(40, 40), TILE_WALL_GOES_ON | TILE_WEST_WALL);

    thing_record(door)->facing = DIR_SOUTH; // a door in a north edge
    recompute_tile_flags();
    EXPECT_EQ(bits(40, 41), 0);
    EXPECT_EQ(bits(40, 40), TILE_WALL_ENDS | TILE_WEST_WALL);
}

TEST_F(TileFlagsTest, OldBitsAreClearedAndTheMapEdgesAreKept)
{
    // Every cell starts with bits 0x70 set, so any cell left unrewritten would be counted at the
    // end.
    for (int i = 0; i < MAP_CELLS; ++i)
        map_cell(i)->tile_bits = 0x70;
    west_wall(0, 0, 0);     // no north check in row 0
    west_wall(5, 127, 127); // no south check in row 127
    west_wall(0, 60, 60);   // no north-west cell in column 0
    recompute_tile_flags();
    EXPECT_EQ(bits(0, 0), TILE_WALL_ENDS | TILE_WEST_WALL);
    EXPECT_EQ(bits(5, 127), TILE_WALL_GOES_ON | TILE_WEST_WALL);
    EXPECT_EQ(bits(5, 126), TILE_WALL_GOES_ON);
    EXPECT_EQ(bits(4, 126), TILE_WALL_GOES_ON);
    EXPECT_EQ(bits(0, 59), TILE_WALL_GOES_ON);
    // (127, 58) comes just before (0, 59) in cell order, so the north-west step from column 0 must
    // not wrap onto it.
    EXPECT_EQ(bits(127, 58), 0);
    int set = 0;
    for (int i = 0; i < MAP_CELLS; ++i)
        set += (map_cell(i)->tile_bits & 0x70) != 0;
    // The six are (0, 0); (5, 127), (5, 126) and (4, 126); and (0, 60) with (0, 59); every other
    // cell's 0x70 bits were cleared.
    EXPECT_EQ(set, 6);
}

} // namespace
