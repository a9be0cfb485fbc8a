// Routing's table of open directions follows every writer of the map: after
// each kind of change the table is what a rebuild from the map itself gives.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "game/core/map_changes.h"
#include "game/world/level_map.h"
#include "game/world/object_marks.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/open_directions.h"
#include "game/world/parcels.h"
#include "game/world/walls.h"
#include "tests/world/blueprint_fixture.h"
#include "tools/datakit/level_file_writer.h"

namespace {

// Kept at file scope because each change below is a plain function pointer, so its lambda cannot
// capture anything. The change that takes the bench off the map reads the handle that the change
// placing it stored here. Those two changes must therefore stay in that order.
uint16_t placed_bench = 0;

struct OpenDirectionsTest : BlueprintTest {
    // The fixture owns this empty level map and destroys it with itself. Its pointer is published
    // in level_map_state only between SetUp and TearDown, which is where the parcel purchase below
    // finds it.
    std::unique_ptr<LevelMap> level = datakit::make_empty_level_map();

    void SetUp() override
    {
        BlueprintTest::SetUp();
        // A walled room inside the hospital, with a gap in its south wall.
        wall_box(30, 30, 36, 36);
        // The row-37 cell's north edge is the room's south wall, so clearing it opens a way south
        // out of (33, 36).
        cell(33, 37).north_edge = 0;
        note_map_change(); // written directly above
        // Attached only after the room is drawn. The drawing writes the world map, not this level
        // map.
        level_map_state().map = level.get();
    }
    void TearDown() override
    {
        // Cleared before the base teardown, because the level this pointer names dies with the
        // fixture.
        level_map_state().map = nullptr;
        BlueprintTest::TearDown();
    }

    // The table as routing reads it now.
    static std::vector<uint8_t> table()
    {
        // Reading the table is what brings it up to date with noted changes. The overflow test
        // shows the whole flag cleared by one call. A null table yields an empty vector.
        const uint8_t* t = open_directions();
        return t ? std::vector<uint8_t>(t, t + MAP_CELLS) : std::vector<uint8_t>{};
    }
    // The table worked out afresh from the map, cell by cell.
    static std::vector<uint8_t> rebuilt()
    {
        // Each entry comes from open_directions_of, which reads the cells directly rather than the
        // kept table, so it is the reference the table is judged against.
        std::vector<uint8_t> out(MAP_CELLS);
        for (int c = 0; c < MAP_CELLS; ++c)
            out[static_cast<size_t>(c)] = open_directions_of(c);
        return out;
    }
    // The cells whose entries differ, for the failure message.
    static int differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        int n = 0;
        // Only the common length is compared, so the sizes are never checked here.
        for (size_t c = 0; c < a.size() && c < b.size(); ++c)
            n += a[c] != b[c];
        return n;
    }
};

// Bit d of an entry is set exactly when wall_blocked(x, y, d) is 0. The corner cases fix the
// order: bit 0 north, 1 east, 2 south, 3 west. For example, 0x0B is 1011, where only bit 2 (south)
// is clear, because (32, 36) still has the south wall below it.
TEST_F(OpenDirectionsTest, AnEntryIsWallBlockedForEachDirection)
{
    const struct {
        int x, y;
        uint8_t open;
    } cases[] = {
        {10, 10, 0x0F},   // open ground
        {0, 0, 0x06},     // the map's corner: east and south
        {127, 127, 0x09}, // the far corner: north and west
        {30, 30, 0x06},   // the room's north-west corner
        {33, 36, 0x0F},   // the gap in the south wall, from inside
        {32, 36, 0x0B},   // beside it: not south
        {32, 37, 0x0E},   // under the wall: not north
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(open_directions_of(cell_index(c.x, c.y)), c.open);
        for (int d = 0; d < 4; ++d)
            EXPECT_EQ((c.open >> d & 1) != 0, wall_blocked(c.x, c.y, d) == 0) << "direction " << d;
    }
    // Indices off either end of the map give no open ways, not a read out of range.
    EXPECT_EQ(open_directions_of(-1), 0);
    EXPECT_EQ(open_directions_of(MAP_CELLS), 0);
    cell(10, 10).flags = CELL_OBJECT_FOOTPRINT;
    EXPECT_EQ(open_directions_of(cell_index(10, 10)), 0) << "a cell that may not be stood on";
    // A footprint cell also closes its neighbour's way into it. Here (10, 11) loses only its north
    // bit: 0x0F becomes 0x0E.
    EXPECT_EQ(open_directions_of(cell_index(10, 11)), 0x0E) << "nor stepped onto";
    // Adding CELL_OBJECT_USE makes the same cell walkable again, with all four ways open.
    cell(10, 10).flags = CELL_OBJECT_FOOTPRINT | CELL_OBJECT_USE;
    EXPECT_EQ(open_directions_of(cell_index(10, 10)), 0x0F) << "an object's use cell";
}

TEST_F(OpenDirectionsTest, TheTableIsARebuildAfterEveryKindOfChange)
{
    struct Change {
        const char* what;
        bool by_cell; // the writer names the cells it writes
        void (*apply)();
    };
    // Each writer runs in turn. Before it, the table must already match a rebuild. After it, the
    // whole flag must be set exactly for writers that do not name their cells, and some entry must
    // have changed. Later entries depend on earlier ones: the unmark needs the mark, the removal
    // needs the placement, and the door needs the wall line.
    static const Change CHANGES[] = {
        {"an edge marked", true, [] { mark_edge(cell_index(33, 37), EDGE_NORTH); }},
        {"an edge unmarked", true, [] { unmark_edge(cell_index(33, 37), EDGE_NORTH); }},
        {"an object placed", true,
         [] {
             placed_bench = place_object(static_cast<uint16_t>(cell_index(45, 45)), OBJECT_BENCH, 0, 0);
             // A failed ASSERT here returns only from this lambda, so the loop still goes on to
             // check the table.
             ASSERT_NE(placed_bench, 0);
         }},
        {"an object taken off the map", true, [] { unplace_object(placed_bench); }},
        {"a wall built from markers", false,
         [] {
             // Five north-wall markers along row 50. Building from markers rewrites without naming
             // cells, so it is counted as the whole map.
             for (int x = 40; x <= 44; ++x)
                 set_cell_marker(cell_index(x, 50), MARKER_NORTH_WALL, 0);
             build_walls_from_markers(0);
         }},
        {"a door set into the wall line", false,
         [] {
             set_cell_marker(cell_index(46, 52), 4, 0);
             build_walls_from_markers(0);
         }},
        {"a parcel bought", false,
         [] {
             // Parcel 3 is laid over the 10×10 corner of the level map with a wall on row 5. The
             // purchase copies that wall into the world map, which is what closes ways.
             LevelMap& l = *level_map_state().map;
             for (int y = 0; y < 10; ++y)
                 for (int x = 0; x < 10; ++x) {
                     l.parcels[cell_index(x, y)] = 3;
                     l.cells[cell_index(x, y)].north_edge = y == 5 ? WALL : 0;
                 }
             // Funds player 0 so the purchase has money to cover its price.
             rodadezi_record(0)->balance = 1000000;
             buy_parcel(3, 0);
         }},
        {"the map taken afresh", false,
         [] {
             // Freeing and reallocating the areas gives a fresh map, which must be counted as a
             // whole change.
             free_memory_areas();
             ASSERT_TRUE(allocate_memory_areas());
         }},
    };
    for (const Change& c : CHANGES) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> before = table();
        ASSERT_EQ(differences(before, rebuilt()), 0);
        c.apply();
        EXPECT_EQ(map_changes().whole, !c.by_cell) << "how the change was counted";
        const std::vector<uint8_t> after = table();
        EXPECT_EQ(differences(after, rebuilt()), 0) << "entries that differ from a rebuild";
        EXPECT_GT(differences(before, after), 0) << "the change opens or closes some way";
    }
}

TEST_F(OpenDirectionsTest, TrialMarksAndTheirRestoreAreFollowed)
{
    const std::vector<uint8_t> open = table();
    {
        // The trial marks sit on the gap cell (33, 37), so they close the room's only way out.
        // Leaving this scope must undo them exactly.
        const TrialMarks bench(static_cast<uint16_t>(cell_index(33, 37)), OBJECT_BENCH, 0);
        const std::vector<uint8_t> marked = table();
        EXPECT_EQ(differences(marked, rebuilt()), 0);
        EXPECT_GT(differences(marked, open), 0);
    }
    EXPECT_EQ(table(), open);
    EXPECT_EQ(differences(table(), rebuilt()), 0);
}

TEST_F(OpenDirectionsTest, MoreCellsThanTheListHoldsRebuildTheWholeTable)
{
    // Catches the table up with the change noted in SetUp, so that the whole flag below can only
    // come from the overflow.
    table();
    // One cell more than the change list holds switches the count to the whole map.
    for (int x = 0; x < MapChanges::LISTED + 1; ++x)
        mark_edge(cell_index(x, 60), EDGE_NORTH);
    EXPECT_TRUE(map_changes().whole);
    EXPECT_EQ(differences(table(), rebuilt()), 0);
    EXPECT_FALSE(map_changes().whole) << "the table caught up";
    note_map_change(-1);
    EXPECT_TRUE(map_changes().whole) << "a cell off the map counts as the whole map";
}

TEST_F(OpenDirectionsTest, TablesBuiltWholeAndCellByCellMatchOnRandomMaps)
{
    // Walls, doors (open gaps) and objects everywhere, the borders included;
    // then single cells rewritten, which the table redoes in pieces.
    std::mt19937 random(20261214);
    // About one edge in three gets a nonzero code from 1 to 200; the rest are left open.
    const auto edge = [&random] { return random() % 3 == 0 ? static_cast<uint8_t>(1 + random() % 200) : uint8_t{0}; };
    const auto flags = [&random] {
        // Three of the eight kinds clear the flags, so most cells stay walkable.
        static const uint8_t KINDS[] = {0, 0, 0, CELL_OBJECT_FOOTPRINT, CELL_OBJECT_USE,
                                        CELL_OBJECT_FOOTPRINT | CELL_OBJECT_USE, 0x80 | CELL_OBJECT_FOOTPRINT, 0x84};
        return KINDS[random() % std::size(KINDS)];
    };
    for (int map = 0; map < 6; ++map) {
        SCOPED_TRACE(testing::Message() << "map " << map);
        for (int y = 0; y < MAP_SIZE; ++y)
            for (int x = 0; x < MAP_SIZE; ++x) {
                MapCell& c = cell(x, y);
                c.north_edge = edge();
                c.west_edge = edge();
                c.flags = flags();
            }
        // The rewrite went straight into the cells, so it is noted as a whole change.
        note_map_change();
        const std::vector<uint8_t> whole = table();
        EXPECT_EQ(differences(whole, rebuilt()), 0) << "entries of the whole table that differ from wall_blocked";
        // Requires many fully open and many fully closed entries, so the comparison is not
        // trivially passed by a uniform table.
        int all_open = 0, closed = 0;
        for (const uint8_t bits : whole) {
            all_open += bits == 0x0F;
            closed += bits == 0;
        }
        EXPECT_GT(all_open, 100);
        EXPECT_GT(closed, 100);

        // Exactly as many cells as the list holds, so the table is redone in pieces rather than
        // whole. The same cell may come up twice.
        for (int i = 0; i < MapChanges::LISTED; ++i) {
            const int x = static_cast<int>(random() % MAP_SIZE), y = static_cast<int>(random() % MAP_SIZE);
            MapCell& c = cell(x, y);
            c.north_edge = edge();
            c.west_edge = edge();
            c.flags = flags();
            note_map_change(cell_index(x, y));
        }
        ASSERT_FALSE(map_changes().whole);
        const std::vector<uint8_t> pieces = table();
        EXPECT_EQ(differences(pieces, rebuilt()), 0) << "entries redone cell by cell that differ";
        EXPECT_GT(differences(pieces, whole), 0) << "the rewritten cells open or close some way";
        // A full rebuild must give the same bytes as the piecewise update.
        note_map_change();
        EXPECT_EQ(table(), pieces) << "the whole table built again";
    }
}

} // namespace
