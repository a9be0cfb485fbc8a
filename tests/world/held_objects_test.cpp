/*
 * Checks the per-player held list. Objects leave the map through unplace_object and wait in the
 * list after hold_object. place_object hands a held object of the same kind back free of charge.
 * discard_held_objects empties the list, refunding each lifted object at its type's StartCost.
 * Discarding also clears the local to_place counters, except the burner kind when more than one
 * player is set; another player's discard leaves the counters alone. Entries that name no lifted
 * object are dropped without a refund.
 */
#include <gtest/gtest.h>

#include "game/core/players.h"
#include "game/world/furnishing.h"
#include "game/world/held_objects.h"
#include "game/world/object_states.h"
#include "game/world/room_edit.h"
#include "tests/world/object_fixture.h"

namespace {

constexpr int CABINET = 7; // one cell, its user to the south

struct HeldObjects : ObjectTest {
    // An object placed on the player's ground.
    uint16_t placed(int x, int y, int kind = CABINET, int player = 0)
    {
        // The player's bit, 1 << player, goes on the cell so the placement lands on that player's
        // ground; EXPECT_NE catches a refused placement, which returns 0.
        cell(x, y).owner_bits = static_cast<uint8_t>(1 << player);
        const uint16_t t = place_object(here(x, y), kind, 0, player);
        EXPECT_NE(t, 0);
        return t;
    }
    // An object lifted off the map into the held list.
    static uint16_t lift(uint16_t t, int player = 0)
    {
        // The object leaves the map before it enters the list; hold_object returns false when the
        // list is full or the player does not exist.
        unplace_object(t);
        EXPECT_TRUE(hold_object(player, t));
        return t;
    }
    uint16_t lifted(int x, int y, int kind = CABINET, int player = 0) { return lift(placed(x, y, kind, player), player); }
    // Used entries are HELD_OBJECTS minus the free ones.
    static int held_count(int player = 0) { return HELD_OBJECTS - free_held_entries(player); }
};

TEST_F(HeldObjects, ObjectsPlacedAgainComeFromTheHeldListAndTheRestAreRefundedAtTheirListPrice)
{
    object_types()[CABINET].StartCost = 120;
    rodadezi_record(0)->object_kinds[CABINET].price = 150; // the hospital's own price is not the refund
    const uint16_t first = placed(10, 10);
    const uint16_t second = placed(12, 10);
    const uint16_t third = placed(14, 10);
    lift(first);
    lift(second);
    lift(third);
    const int32_t before = balance();
    EXPECT_EQ(place_object(here(20, 20), CABINET, 0, 0), first) << "the first held one, free of charge";
    EXPECT_EQ(balance(), before);
    EXPECT_EQ(held_count(), 2);

    discard_held_objects(0);
    // The two objects still held are refunded at StartCost 120 each, 240 in all; the 150 price
    // plays no part.
    EXPECT_EQ(balance(), before + 2 * 120);
    EXPECT_EQ(held_count(), 0);
    EXPECT_EQ(thing(first).kind, THING_OBJECT) << "the one placed again stays";
    // The emptied entry names no thing, so no record is found for it.
    EXPECT_EQ(thing_record(held_entry(0, 1)), nullptr);
}

TEST_F(HeldObjects, DiscardingClearsTheLocalCountersAndKeepsTheBurningKindInANetworkGame)
{
    const struct {
        int players;
        bool kept;
    } cases[] = {{1, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.players << " players");
        player_state().player_count = static_cast<uint8_t>(c.players);
        const uint16_t burner = lifted(30, 30, OBJECT_BURNER);
        lifted(31, 31);
        add_object_to_place(OBJECT_BURNER, 1);
        add_object_to_place(CABINET, 2);
        discard_held_objects(0);
        EXPECT_EQ(placement_state().to_place[CABINET], 0);
        EXPECT_EQ(placement_state().to_place[OBJECT_BURNER], c.kept ? 1 : 0);
        EXPECT_EQ(held_entry(0, 0), c.kept ? burner : 0);
        EXPECT_EQ(thing(burner).kind, c.kept ? THING_OBJECT : THING_FREE);
        // The world is not rebuilt between cases, so the list is cleared by hand for the next
        // case.
        for (int i = 0; i < HELD_OBJECTS; ++i)
            set_held_entry(0, i, 0);
    }
}

TEST_F(HeldObjects, AnotherPlayersDiscardLeavesTheLocalCounters)
{
    lifted(10, 10, CABINET, 1);
    add_object_to_place(CABINET, 2);
    discard_held_objects(1);
    EXPECT_EQ(placement_state().to_place[CABINET], 2);
    EXPECT_EQ(held_count(1), 0);
}

TEST_F(HeldObjects, AHeldEntryThatNamesNoLiftedObjectIsForgottenWithoutARefund)
{
    const uint16_t standing = place_object(here(10, 10), CABINET, 0, 0);
    set_held_entry(0, 0, standing);
    // Entry 0 names an object still standing on the map and entry 1 a number past MAX_THINGS; both
    // are forgotten and neither earns a refund.
    set_held_entry(0, 1, MAX_THINGS + 5);
    const int32_t before = balance();
    discard_held_objects(0);
    EXPECT_EQ(balance(), before);
    EXPECT_EQ(held_count(), 0);
    EXPECT_EQ(thing(standing).state, object_type(CABINET)->initial_state) << "an object on the map is left alone";
}

TEST_F(HeldObjects, TheHeldListTakesTwentyObjectsAndRefusesMore)
{
    // Numbers are accepted whether or not they were lifted: 100 to 119 fill every one of the
    // HELD_OBJECTS slots.
    for (int i = 0; i < HELD_OBJECTS; ++i)
        EXPECT_TRUE(hold_object(0, static_cast<uint16_t>(100 + i)));
    EXPECT_FALSE(hold_object(0, 200));
    EXPECT_EQ(free_held_entries(0), 0);
    EXPECT_EQ(rodadezi_record(0)->building_state[0], 0) << "nothing written past the list";
    EXPECT_EQ(held_entry(0, HELD_OBJECTS), 0);
    EXPECT_FALSE(hold_object(4, 1)) << "no such player";
}

} // namespace
