/*
 * Tests the per-kind placement counters and the shared placement state that drives furnishing.
 * Counters are filled from a room type's required list, from orders and from held objects; the
 * placement calls then consume them kind by kind while tracking orientation, footprint extents and
 * mode. Related checks cover whether a room holds its required objects, which optional kinds are
 * offered, and what the counters cost.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/core/players.h"
#include "game/world/blueprints.h"
#include "game/world/furnishing.h"
#include "tests/world/object_fixture.h"

namespace {

// placing() and to_place read the one shared placement state that every call in these tests
// writes.
struct Furnishing : ObjectTest {
    static PlacementState& placing() { return placement_state(); }
    static int to_place(int kind) { return placement_state().to_place[kind]; }

    // A room kind whose lists the test writes.
    static RoomType& kind_with(int room_kind, std::initializer_list<uint8_t> required,
                               std::initializer_list<uint8_t> optional = {})
    {
        // The room type is edited in place; the rest of each array is zeroed so earlier entries do
        // not linger, and duplicates are kept, so {1, 1} lists kind 1 twice.
        RoomType& t = room_types()[room_kind];
        t.required_count = static_cast<uint8_t>(required.size());
        std::memset(t.required, 0, sizeof t.required);
        std::copy(required.begin(), required.end(), t.required);
        t.optional_count = static_cast<uint8_t>(optional.size());
        std::memset(t.optional, 0, sizeof t.optional);
        std::copy(optional.begin(), optional.end(), t.optional);
        return t;
    }
};

// Counters saturate: 60 then 50 gives 99, not 110, and even 65535 stops at 99.
TEST_F(Furnishing, OrdersAddUpToAtMostNinetyNineOfAKind)
{
    const struct {
        int first, second, expected;
    } cases[] = {
        {60, 50, 99}, {98, 0, 98}, {98, 1, 99}, {0, 99, 99}, {0, 65535, 99}, {3, 4, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        placement_state_reset();
        add_object_to_place(OBJECT_BENCH, c.first);
        add_object_to_place(OBJECT_BENCH, c.second);
        EXPECT_EQ(to_place(OBJECT_BENCH), c.expected);
    }
}

TEST_F(Furnishing, AnOrderOfAKindPastTheTableChangesNothing)
{
    // A full copy is kept so memcmp can prove that a kind past the table, a negative kind and kind
    // 0 alter no byte.
    const PlacementState before = placing();
    add_object_to_place(OBJECT_KIND_COUNT, 5);
    add_object_to_place(-1, 5);
    add_object_to_place(0, 5);
    EXPECT_EQ(std::memcmp(&before, &placing(), sizeof before), 0);
}

TEST_F(Furnishing, AKindRequiredTwiceIsPlacedTwiceBeforeItsCounterIsEmpty)
{
    // Kind 1 listed twice gives it a counter of 2 and kind 6 a counter of 1; the lowest kind with
    // a counter comes first.
    kind_with(7, {1, 1, 6});
    set_required_objects(7);
    EXPECT_EQ(to_place(1), 2);
    EXPECT_EQ(to_place(6), 1);
    EXPECT_EQ(first_object_to_place(), 1);

    begin_object_placement(1, PLACE_IN_ROOM, 0, 0);
    // Each placement takes one from the current kind's counter and stays on that kind until the
    // counter reaches 0.
    place_next_object();
    EXPECT_EQ(to_place(1), 1);
    EXPECT_EQ(placing().place_kind, 1) << "the same kind again while some remain";
    place_next_object();
    EXPECT_EQ(to_place(1), 0);
    EXPECT_EQ(placing().place_kind, 6) << "then the first other kind";
    EXPECT_EQ(placing().kinds_to_place, 1);
    place_next_object();
    EXPECT_EQ(first_object_to_place(), 0);
    EXPECT_EQ(interface_record().tool_mode, ACTION_NONE) << "nothing left: the pointer is reset";
}

TEST_F(Furnishing, SettingTheRequiredObjectsClearsEveryOtherCounter)
{
    // An earlier order of 5 for kind 44 is wiped when the required list is applied.
    add_object_to_place(44, 5);
    kind_with(9, {8, 1});
    set_required_objects(9);
    EXPECT_EQ(to_place(44), 0);
    EXPECT_EQ(to_place(8), 1);
    EXPECT_EQ(to_place(1), 1);
}

TEST_F(Furnishing, OfferedObjectsAreTheOptionalKindsTheHospitalHasAndTheLevelAllows)
{
    // Of the optional kinds, 44 goes because the hospital does not have it and 57 because the
    // level does not allow it; 19 stays though it is also required, and the order of the list is
    // kept.
    kind_with(25, {19}, {43, 44, 45, 19, 10, 57, 21});
    rodadezi_record(0)->object_kinds[44].available = 0;
    object_types()[57].AvailableForLevel = 0;
    list_room_objects(25);
    const uint8_t expected[OFFER_LIST_SIZE] = {43, 45, 19, 10, 21};
    EXPECT_EQ(std::memcmp(room_menu_state().offer_list, expected, OFFER_LIST_SIZE), 0);

    // The local player's hospital decides, whoever else has the kind.
    player_state().local_player = 1;
    list_room_objects(25);
    EXPECT_EQ(room_menu_state().offer_list[0], 0);
}

TEST_F(Furnishing, TheCostIsEveryCounterAtTheLocalPlayersPrice)
{
    add_object_to_place(OBJECT_BENCH, 3);
    add_object_to_place(OBJECT_PLANT, 2);
    rodadezi_record(0)->object_kinds[OBJECT_BENCH].price = 70;
    rodadezi_record(0)->object_kinds[OBJECT_PLANT].price = 5;
    // 3 benches at 70 plus 2 plants at 5 make 220.
    EXPECT_EQ(room_objects_cost(), 3 * 70 + 2 * 5);
}

TEST_F(Furnishing, MissingRequiredObjectsLeaveTheCountersAndComeBack)
{
    Room& r = make_room(1, 9, 0, 10, 10, 6, 6, ROOM_FURNISHING);
    (void)r;
    // Kind 8 once and kind 1 twice are required, but only one kind-1 desk stands.
    kind_with(9, {8, 1, 1});
    ASSERT_NE(place_object(here(11, 13), 1, 0, 0), 0); // one desk of the two
    set_required_objects(9);
    add_object_to_place(44, 2);
    EXPECT_EQ(room_has_required_objects(1), 0) << "no object of kind 8";

    // Counting drops the counters for 8 and 1 from 1 and 2 to 0 and 1 and records one missing of
    // each; the order for kind 44 is untouched.
    count_room_objects(1);
    EXPECT_EQ(to_place(8), 0);
    EXPECT_EQ(placing().missing_required[8], 1);
    EXPECT_EQ(to_place(1), 1) << "the second desk is missing, the first stands";
    EXPECT_EQ(placing().missing_required[1], 1);
    EXPECT_EQ(to_place(44), 2) << "what was ordered stays";

    // The missing counts are added back: 0 + 1 and 1 + 1 give 1 and 2.
    add_held_objects();
    EXPECT_EQ(to_place(8), 1);
    EXPECT_EQ(to_place(1), 2);
    EXPECT_EQ(to_place(44), 2);
}

TEST_F(Furnishing, ARoomHasItsRequiredObjectsWithOneOfAKindListedTwice)
{
    make_room(1, 9, 0, 10, 10, 6, 6, ROOM_FURNISHING);
    kind_with(9, {1, 1});
    EXPECT_EQ(room_has_required_objects(1), 0);
    ASSERT_NE(place_object(here(11, 13), 1, 0, 0), 0);
    // One desk suffices though kind 1 is listed twice; a room index of MAX_ROOMS reads as not
    // having them.
    EXPECT_EQ(room_has_required_objects(1), 1);
    EXPECT_EQ(room_has_required_objects(MAX_ROOMS), 0);
}

TEST_F(Furnishing, TheNextOrientationSkipsThoseWithoutAFootprint)
{
    // Kind 9 has footprints for orientations 0 and 1 only.
    const struct {
        // With footprints only for 0 and 1, -1 steps to the other one; a request for an
        // orientation without a footprint ends at 0. The return value is 1 only when the
        // orientation differs, while orientation_changed is set on every call.
        int from, asked, expected, changed;
    } cases[] = {
        {1, -1, 0, 1}, {0, -1, 1, 1}, {0, 2, 0, 0}, {1, 3, 0, 1}, {1, 1, 1, 0}, {0, 200, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " asked " << c.asked);
        placing().place_kind = 9;
        placing().place_orientation = static_cast<uint8_t>(c.from);
        placing().orientation_changed = 0;
        EXPECT_EQ(set_placement_orientation(c.asked), c.changed);
        EXPECT_EQ(placing().place_orientation, c.expected);
        EXPECT_EQ(placing().orientation_changed, 1);
    }
}

TEST_F(Furnishing, TheExtentsSpanTheFootprintAndTheObjectsOwnCell)
{
    // The object's own cell is always inside the bounds, so a kind covering no cell gets 0 on
    // every side, not the 100 and -100 an empty footprint gives.
    const struct {
        int kind, orientation;
        int min_x, min_y, max_x, max_y;
    } cases[] = {
        {9, 0, -1, -1, 1, 1}, // the 3 x 3 tub round its cell
        {1, 0, 0, 0, 1, 0},   // a desk two cells wide
        {7, 0, 0, 0, 0, 0},   // one cell
        {38, 0, 0, 0, 0, 0},  // a kind that covers no cell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        placing().place_kind = static_cast<uint8_t>(c.kind);
        set_placement_orientation(c.orientation);
        EXPECT_EQ(placing().extent_min_x, c.min_x);
        EXPECT_EQ(placing().extent_min_y, c.min_y);
        EXPECT_EQ(placing().extent_max_x, c.max_x);
        EXPECT_EQ(placing().extent_max_y, c.max_y);
    }
}

TEST_F(Furnishing, PlacementBeginsInTheModeTheKindAllows)
{
    // Kind 4 asked to go on a wall still goes in the room; kind 15 asked to go in the room goes on
    // the wall; corridor mode is kept for both.
    const struct {
        int kind, mode, expected;
    } cases[] = {
        {4, PLACE_IN_ROOM, PLACE_IN_ROOM},
        {4, PLACE_ON_WALL, PLACE_IN_ROOM},
        {15, PLACE_IN_ROOM, PLACE_ON_WALL}, // a kind with a wall-placement mode
        {15, PLACE_ON_WALL, PLACE_ON_WALL},
        {15, PLACE_CORRIDOR, PLACE_CORRIDOR},
        {4, PLACE_CORRIDOR, PLACE_CORRIDOR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mode " << c.mode);
        placement_state_reset();
        add_object_to_place(c.kind, 1);
        begin_object_placement(c.kind, c.mode, 3, here(5, 6));
        EXPECT_EQ(placing().place_kind, c.kind);
        EXPECT_EQ(placing().place_mode, c.expected);
        EXPECT_EQ(placing().place_wall_mode, object_type(c.kind)->placement_mode);
        EXPECT_EQ(placing().place_room, 3);
        EXPECT_EQ(placing().place_cell, here(5, 6));
        EXPECT_EQ(placing().kinds_to_place, 1);
        EXPECT_EQ(interface_record().tool_mode, ACTION_PLACE_OBJECT);
    }
}

TEST_F(Furnishing, BuildingEndsWithTheBurningObjectStillToPlaceOnlyInANetworkGame)
{
    // The burner counts as pending only once the player count is 2.
    add_object_to_place(OBJECT_BURNER, 1);
    EXPECT_FALSE(object_placement_pending());
    player_state().player_count = 2;
    EXPECT_TRUE(object_placement_pending());
    restart_object_placement();
    EXPECT_EQ(placing().place_kind, OBJECT_BURNER);
    clear_placement();
    EXPECT_EQ(placing().place_kind, 0);
}

TEST_F(Furnishing, CorridorPurchaseOffersTheCorridorKindsAndLeavesTheBlueprintAlone)
{
    // Opening corridor furnishing clears the placement room but leaves the blueprint's room 7, and
    // offers the corridor's optional kinds.
    set_blueprint_room(0, 7);
    placing().place_room = 7;
    open_corridor_furnishing();
    EXPECT_EQ(placing().place_room, 0);
    EXPECT_EQ(blueprint_room(0), 7);
    EXPECT_EQ(interface_record().window_choice, ROOM_CORRIDOR);
    EXPECT_EQ(room_menu_state().offer_list[0], room_type(ROOM_CORRIDOR)->optional[0]);
}

} // namespace
