// The order of the tiles of one screen row and the cell's sort flag it
// reads: the flagged tiles (wide objects, people using objects) are drawn
// first, each chain from its start, then the others from right to left; the
// sort flag follows what stands on the cell, also as the world places and
// removes objects.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/rodadezi.h"
#include "game/view/tile_contents.h"
#include "game/view/tile_order.h"
#include "game/world/interface_hooks.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "tests/view/view_fixture.h"

namespace {

struct Placed {
    int kind = 0;
    int orientation = 0;
};

// The first kind and orientation whose footprint holds a cell at (dx, dy)
// from the object's own cell, or (with `from_user`) from where its user
// stands; kind 0 when none does.
Placed kind_covering(int dx, int dy, bool from_user = false)
{
    for (int kind = 1; kind < OBJECT_KIND_COUNT; ++kind)
        for (int o = 0; o < OBJECT_ORIENTATIONS; ++o) {
            const Footprint& f = object_footprint(kind, o);
            const int ux = from_user ? f.use_dx : 0;
            const int uy = from_user ? f.use_dy : 0;
            for (int i = 0; i < f.cell_count; ++i) {
                int8_t x = 0, y = 0;
                split_cell_offset(f.cells[i], x, y);
                if (x - ux == dx && y - uy == dy)
                    return Placed{kind, o};
            }
        }
    return Placed{};
}

Placed single_cell_kind()
{
    for (int kind = 1; kind < OBJECT_KIND_COUNT; ++kind)
        if (object_footprint(kind, 0).cell_count == 1)
            return Placed{kind, 0};
    return Placed{};
}

struct TileOrderTest : ViewTest {
    // A row of the map: position j is tile (10 + j, 40 - j), all of one x + y.
    static int cell_at(int j) { return cell_index(10 + j, 40 - j); }

    static uint16_t put(int kind, int j, int state = 2)
    {
        const uint16_t index = allocate_thing(0);
        Thing* t = thing_record(index);
        t->kind = static_cast<uint8_t>(kind);
        t->state = static_cast<uint8_t>(state);
        t->x = static_cast<uint16_t>((10 + j) * 256 + 128);
        t->y = static_cast<uint16_t>((40 - j) * 256 + 128);
        link_thing_to_tile(index, t->x, t->y);
        return index;
    }
    static uint16_t put_object(const Placed& p, int j)
    {
        const uint16_t index = put(THING_OBJECT, j);
        thing_record(index)->sub_kind = static_cast<uint8_t>(p.kind);
        thing_record(index)->facing = static_cast<uint8_t>(p.orientation);
        return index;
    }
    static void flag(int j) { map_cell(cell_at(j))->flags |= CELL_SORT; }

    static std::vector<int> order_of(const std::vector<int>& positions)
    {
        RowOrder order;
        reset_row_order(order);
        for (int j : positions)
            add_row_position(order, j, cell_at(j));
        uint8_t out[ROW_POSITIONS];
        const int n = row_drawing_order(order, out);
        return std::vector<int>(out, out + n);
    }
};

TEST_F(TileOrderTest, FlaggedTilesComeFirstThenTheOthersFromRightToLeft)
{
    for (int j = 0; j < 6; ++j)
        put(THING_PATIENT, j);
    flag(1);
    flag(4);
    EXPECT_EQ(order_of({0, 1, 2, 3, 4, 5}), (std::vector<int>{1, 4, 5, 3, 2, 0}));
}

TEST_F(TileOrderTest, AnObjectReachingBehindAClaimedSlotIsDrawnJustBeforeItsClaimant)
{
    // Position 2 claims its own slot; the object at position 3 covers the
    // cell one column to its west, whose front cell is position 2's.
    const Placed wide = kind_covering(-1, 0);
    ASSERT_NE(wide.kind, 0);
    put(THING_PATIENT, 0);
    put(THING_PATIENT, 2);
    put_object(wide, 3);
    put(THING_PATIENT, 5);
    flag(2);
    flag(3);
    EXPECT_EQ(order_of({0, 2, 3, 5}), (std::vector<int>{3, 2, 5, 0}));
}

TEST_F(TileOrderTest, APersonUsingAnObjectIsOrderedByTheObjectsCells)
{
    // Position 2 claims its slot; the person at 3 uses an object whose
    // cell (-1, 0) from where the person stands lies in front of it.
    const Placed wide = kind_covering(-1, 0, true);
    ASSERT_NE(wide.kind, 0);
    put(THING_PATIENT, 2);
    const uint16_t object = put(THING_OBJECT, 8);
    thing_record(object)->sub_kind = static_cast<uint8_t>(wide.kind);
    thing_record(object)->facing = static_cast<uint8_t>(wide.orientation);
    const uint16_t person = put(THING_STAFF, 3);
    thing_record(person)->target = object;
    thing_record(object)->object.user = person;
    flag(2);
    flag(3);
    EXPECT_EQ(order_of({2, 3}), (std::vector<int>{3, 2}));
    // A person in state 46 is not ordered: it only joins the flagged list.
    thing_record(person)->state = 46;
    EXPECT_EQ(order_of({2, 3}), (std::vector<int>{2, 3}));
}

TEST_F(TileOrderTest, SortFlagFollowsWhatStandsOnTheCell)
{
    const Placed wide = kind_covering(1, 0);
    const Placed single = single_cell_kind();
    ASSERT_NE(wide.kind, 0);
    ASSERT_NE(single.kind, 0);
    const int cell = cell_at(0);
    auto flagged = [cell] { return (map_cell(cell)->flags & CELL_SORT) != 0; };

    const uint16_t small = put_object(single, 0);
    update_tile_sort_flag(cell);
    EXPECT_FALSE(flagged());

    const uint16_t person = put(THING_PATIENT, 0);
    thing_record(person)->target = small;
    update_tile_sort_flag(cell);
    EXPECT_FALSE(flagged()) << "the target's user is someone else";
    thing_record(small)->object.user = person;
    update_tile_sort_flag(cell);
    EXPECT_TRUE(flagged());
    thing_record(small)->object.user = 0;
    update_tile_sort_flag(cell);
    EXPECT_FALSE(flagged());

    put_object(wide, 0);
    // The world's name for it is the same recomputation.
    update_cell_occupied_flag(static_cast<uint16_t>(cell));
    EXPECT_TRUE(flagged());
}

TEST_F(TileOrderTest, PlacingAndRemovingAWideObjectSetsAndClearsTheFlag)
{
    const Placed wide = kind_covering(1, 0);
    ASSERT_NE(wide.kind, 0);
    for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 40; ++x)
            map_cell_at(x, y)->owner_bits = 1;
    Rodadezi& hospital = *rodadezi_record(0);
    hospital.object_kinds[wide.kind].available = 1;
    hospital.balance = 1000000;
    const int cell = cell_index(30, 30);
    const uint16_t object = place_object(static_cast<uint16_t>(cell), wide.kind, wide.orientation, 0);
    ASSERT_NE(object, 0);
    EXPECT_TRUE(map_cell(cell)->flags & CELL_SORT);
    unplace_object(object);
    EXPECT_FALSE(map_cell(cell)->flags & CELL_SORT);
}

} // namespace
