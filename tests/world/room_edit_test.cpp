/*
 * Exercises room building and editing for player 0 through one built GP's office or theatre per
 * test. The tests follow money through the balance, the blueprint's room and markers, the
 * placement state and the held list of lifted objects. Finishing, demolishing, lifting, emptying,
 * waiting at a blocked door and cancelling are each driven by their world calls and then checked
 * against that shared state. The fixture's helpers read the held list, whose zero entries are free
 * slots.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/core/players.h"
#include "game/world/furnishing.h"
#include "game/world/held_objects.h"
#include "game/world/object_states.h"
#include "game/world/room_edit.h"
#include "tests/world/built_room_fixture.h"

namespace {

constexpr int CABINET = 7;  // one cell, its user to the south
constexpr int CHAIR = 6;    // one cell, sat on
constexpr int THEATRE = 10; // room kind; its table (30) comes with its partner (31)
// A placed table brings its partner along, linked through object.partner; only the table's kind is
// ever counted in to_place.
constexpr int TABLE = 30;
constexpr int TABLE_PARTNER = 31;

struct RoomEdit : BuiltRoomTest {
    // The GP's office on columns 30..33, rows 30..33, door in the top wall.
    uint16_t office() { return built(0, GP_OFFICE, 30, 30, 33, 33, 31); }
    // Counts held objects as the slots not free, so three chairs lifted into an empty list give 3.
    static int held_count(int p = 0) { return HELD_OBJECTS - free_held_entries(p); }
    static std::vector<uint16_t> held(int p = 0)
    {
        // Keeps slot order and skips zero entries, so the tests can check which object was lifted
        // first.
        std::vector<uint16_t> out;
        for (int i = 0; i < HELD_OBJECTS; ++i)
            if (held_entry(p, i))
                out.push_back(held_entry(p, i));
        return out;
    }
};

// The first finish charges the kind's Cost and sets cost_paid; that flag is what keeps a later
// finish of the same room from charging again.
TEST_F(RoomEdit, FinishingARoomTwiceChargesItsPriceOnce)
{
    const uint16_t r = office();
    const int32_t before = balance();
    finish_room_build(0);
    EXPECT_EQ(balance(), before - room_type(GP_OFFICE)->Cost);
    EXPECT_EQ(room(r).state, ROOM_READY);
    EXPECT_EQ(room(r).cost_paid, 1);
    EXPECT_EQ(+blueprint(0).room, 0);
    EXPECT_EQ(marker(30, 30), 0) << "the outline markers go";

    // Taken into editing and finished again: not charged again.
    room_edit_state().edit_flag = 1;
    // edit_flag is set first so that the ready room goes back into the blueprint with its corner
    // markers, ready to be finished a second time.
    start_room_furnishing(r);
    EXPECT_EQ(+blueprint(0).room, r);
    EXPECT_EQ(marker(30, 30), MARKER_CORNER_WALL);
    finish_room_build(0);
    EXPECT_EQ(balance(), before - room_type(GP_OFFICE)->Cost);
    // Finishing an edit clears edit_flag again.
    EXPECT_EQ(room_edit_state().edit_flag, 0);

    finish_room_build(0); // nothing in the blueprint: nothing happens
    EXPECT_EQ(balance(), before - room_type(GP_OFFICE)->Cost);
}

// Whether the kind's introduction shows (once for the player) is the
// interface's to decide; the world asks at every finished room.
TEST_F(RoomEdit, AFinishedRoomAsksForItsKindsInformationAndIsTheAdvisorsLastFinished)
{
    office();
    finish_room_build(0);
    EXPECT_EQ(interface_record().info_boxes, 1);
    EXPECT_EQ(interface_record().info_box_kind, 0);
    EXPECT_EQ(interface_record().info_box_value, GP_OFFICE);
    EXPECT_EQ(room_edit_state().last_finished_kind, GP_OFFICE);
    EXPECT_EQ(interface_record().tool_mode, ACTION_NONE);
}

// Demolishing refunds only when cost_paid is set; the paid case expects 10000 back and the unpaid
// case nothing, and either way the room record and the blueprint are freed.
TEST_F(RoomEdit, DemolishingRefundsHalfThePriceOnlyWhenItWasPaid)
{
    const struct {
        const char* what;
        int paid;
        int32_t refund;
    } cases[] = {{"unpaid", 0, 0}, {"paid", 1, 10000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Room 5 is made fresh in each case, still building, and cost_paid is then set from the
        // case.
        Room& r = make_room(5, THEATRE, 0, 40, 40, 6, 6, ROOM_BUILDING);
        r.cost_paid = static_cast<uint8_t>(c.paid);
        start_blueprint(0, THEATRE);
        set_blueprint_room(0, 5);
        // The show field is set to marking out so the test can see demolish_room hide it again.
        blueprint(0).show = SHOW_MARKING_OUT;
        const int32_t before = balance();
        demolish_room(0);
        EXPECT_EQ(balance(), before + c.refund);
        EXPECT_EQ(room(5).kind, 0);
        EXPECT_EQ(+blueprint(0).room, 0);
        EXPECT_EQ(blueprint(0).show, SHOW_HIDDEN);
    }
}

TEST_F(RoomEdit, ThreeLiftedAndOnePlacedAgainLeaveTwoRefundedAtTheirListPrice)
{
    office();
    // A known StartCost makes the refund easy to trace: before - Cost + 2 * 25 for the two chairs
    // still held at the finish.
    object_types()[CHAIR].StartCost = 25;
    const uint16_t chairs[] = {place_object(here(31, 31), CHAIR, 0, 0), place_object(here(32, 31), CHAIR, 0, 0),
                               place_object(here(31, 32), CHAIR, 0, 0)};
    for (uint16_t c : chairs) {
        ASSERT_NE(c, 0);
        pick_up_object(c, 1);
        EXPECT_EQ(thing(c).state, STATE_OBJECT_OFF_MAP);
    }
    EXPECT_EQ(held_count(), 3);
    EXPECT_EQ(placement_state().place_kind, CHAIR);
    EXPECT_EQ(placement_state().place_room, +blueprint(0).room);
    const int32_t before = balance();
    // A held chair of the same kind is placed back first, so place_object returns chairs[0] and
    // charges nothing.
    EXPECT_EQ(place_object(here(32, 32), CHAIR, 0, 0), chairs[0]);
    EXPECT_EQ(balance(), before) << "placed again free of charge";
    EXPECT_EQ(held_count(), 2);

    finish_room_build(0);
    EXPECT_EQ(balance(), before - room_type(GP_OFFICE)->Cost + 2 * 25);
    EXPECT_EQ(held_count(), 0);
    // A held object refunded at the finish is freed rather than put back on the map.
    EXPECT_EQ(thing(chairs[1]).kind, THING_FREE);
}

TEST_F(RoomEdit, LiftingMoreThanTheHeldListHoldsIsRefused)
{
    office();
    const uint16_t chair = place_object(here(31, 31), CHAIR, 0, 0);
    // Every slot is filled with nonzero numbers so that no entry is free.
    for (int i = 0; i < HELD_OBJECTS; ++i)
        set_held_entry(0, i, static_cast<uint16_t>(1000 + i));
    // The record is copied whole so that memcmp proves the refused lift wrote nothing to it.
    const Rodadezi before = hospital(0);
    pick_up_object(chair, 1);
    EXPECT_NE(thing(chair).state, STATE_OBJECT_OFF_MAP) << "the chair stays where it is";
    EXPECT_EQ(std::memcmp(&before, &hospital(0), sizeof before), 0);

    // One entry left: a pair does not fit in it either.
    set_held_entry(0, 0, 0);
    // With slot 0 freed, the single chair fits there.
    pick_up_object(chair, 1);
    EXPECT_EQ(thing(chair).state, STATE_OBJECT_OFF_MAP);
    EXPECT_EQ(held_entry(0, 0), chair);
}

TEST_F(RoomEdit, APairIsLiftedTogetherAndPlacedAgainThroughItsMainObject)
{
    // A 6 x 6 theatre, which leaves room for the table and its partner.
    const uint16_t r = built(0, THEATRE, 30, 30, 35, 35, 32);
    const uint16_t table = place_object(here(33, 33), TABLE, 0, 0);
    ASSERT_NE(table, 0);
    const uint16_t partner = thing(table).object.partner;
    ASSERT_EQ(thing(partner).sub_kind, TABLE_PARTNER);
    for (uint16_t lifted : {table, partner}) {
        SCOPED_TRACE(lifted == table ? "the table" : "its partner");
        // Each round resets the placement counts, so to_place shows only this round's lift.
        placement_state_reset();
        pick_up_object(lifted, 1);
        // Lifting either half holds both, with the lifted one first.
        EXPECT_EQ(held(), (std::vector<uint16_t>{lifted, lifted == table ? partner : table}));
        EXPECT_EQ(placement_state().place_kind, TABLE);
        EXPECT_EQ(placement_state().to_place[TABLE], 1);
        EXPECT_EQ(placement_state().to_place[TABLE_PARTNER], 0);
        // Placing the table's kind takes the pair back from the held list instead of making a new
        // table.
        EXPECT_EQ(place_object(here(33, 33), TABLE, 0, 0), table) << "the pair comes back from the list";
        EXPECT_EQ(+thing(table).object.partner, partner);
        EXPECT_EQ(held_count(), 0);
    }
    EXPECT_NE(+room(r).first_object, 0) << "back in the room's chain";
}

TEST_F(RoomEdit, EmptyingARoomHoldsEveryObjectAndCountsAPairOnce)
{
    const uint16_t r = built(0, THEATRE, 30, 30, 35, 35, 32);
    // The door cell's floor is read before clearing, because clear_room_for_rebuild zeroes
    // door_cell; every cell of the room is then expected to carry that floor.
    const uint16_t door_floor = map_cell(room(r).door_cell)->floor;
    const uint16_t table = place_object(here(33, 33), TABLE, 0, 0);
    const uint16_t chair = place_object(here(31, 34), CHAIR, 0, 0);
    ASSERT_NE(table, 0);
    ASSERT_NE(chair, 0);
    placement_state_reset();
    clear_room_for_rebuild(0);
    EXPECT_EQ(placement_state().to_place[TABLE], 1);
    EXPECT_EQ(placement_state().to_place[TABLE_PARTNER], 0);
    EXPECT_EQ(placement_state().to_place[CHAIR], 1);
    // Three objects are held (table, partner and chair), but to_place counts the pair once.
    EXPECT_EQ(held_count(), 3);
    EXPECT_EQ(+room(r).first_object, 0);
    EXPECT_EQ(room(r).state, ROOM_BUILDING);
    EXPECT_EQ(room(r).width, 0);
    EXPECT_EQ(+room(r).door_cell, 0);
    for (int y = 30; y <= 35; ++y)
        for (int x = 30; x <= 35; ++x)
            EXPECT_EQ(cell(x, y).floor, door_floor) << x << ", " << y;
    EXPECT_EQ(cell(32, 30).north_edge, 0) << "the walls are gone";
    EXPECT_EQ(interface_record().tool_mode, ACTION_MARK_OUT);
}

TEST_F(RoomEdit, UseMarksOfObjectsJustOutsideComeBackWhenTheWallsGo)
{
    const uint16_t r = office();
    finish_room_build(0);
    // A bench against the room's west wall, facing away from it: its
    // west use mark stood on the wall's edge.
    const uint16_t bench = place_object(here(29, 32), OBJECT_BENCH, 0, 0);
    ASSERT_NE(bench, 0);
    // Setting edit_flag lets start_room_furnishing take the finished room back into the blueprint
    // before it is emptied.
    room_edit_state().edit_flag = 1;
    start_room_furnishing(r);
    clear_room_for_rebuild(0);
    EXPECT_EQ(cell(30, 32).west_edge, EDGE_MARK_WEST) << "the bench's east mark is back on the old wall's edge";
}

TEST_F(RoomEdit, ARoomWhoseDoorIsBlockedWaitsAndIsFurnishedOnceItClears)
{
    const uint16_t r = office();
    finish_room_build(0);
    // A patient listed as the room's first occupant is what keeps the door from being clear.
    const uint16_t patient = put_thing(THING_PATIENT, 31, 31);
    room(r).first_occupant = patient;
    EXPECT_EQ(room_door_clear(r), 0);
    start_room_furnishing(r);
    // While it waits the room stays ready, marked awaiting_clear, and the interface switches to
    // the door-wait tool.
    EXPECT_EQ(room(r).awaiting_clear, 1);
    EXPECT_EQ(room(r).state, ROOM_READY);
    EXPECT_EQ(room_waiting_for_clear_door(0), r);
    EXPECT_EQ(interface_record().tool_mode, ACTION_WAIT_FOR_DOOR);
    EXPECT_EQ(room_waiting_for_clear_door(1), 0);

    end_room_door_wait(1); // another player's: nothing
    EXPECT_EQ(room(r).awaiting_clear, 1);
    room(r).first_occupant = 0;
    EXPECT_EQ(room_door_clear(r), 1);
    // Only the owner's call, made once the door is clear, moves the room on to furnishing.
    end_room_door_wait(0);
    EXPECT_EQ(room(r).state, ROOM_FURNISHING);
    EXPECT_EQ(room(r).awaiting_clear, 0);
    end_room_door_wait(0); // waits no more: nothing
    EXPECT_EQ(room(r).state, ROOM_FURNISHING);
}

TEST_F(RoomEdit, SomebodyPassingTheDoorKeepsItFromBeingClear)
{
    const uint16_t r = office();
    // The door is the animated thing on door_cell_2; a user on it counts as somebody passing.
    const uint16_t door = find_anim_thing_on_cell(room(r).door_cell_2, r);
    ASSERT_NE(door, 0);
    thing(door).object.user = put_thing(THING_STAFF, 31, 29);
    EXPECT_EQ(room_door_clear(r), 0);
    thing(door).object.user = 0;
    EXPECT_EQ(room_door_clear(r), 1);
}

TEST_F(RoomEdit, CancellingAnEditLeavesTheRoomAsItWas)
{
    const uint16_t r = office();
    finish_room_build(0);
    room(r).first_occupant = put_thing(THING_PATIENT, 31, 31);
    // The occupant makes the furnishing wait at the door, so the cancel has to undo that wait as
    // well as the blueprint.
    start_room_furnishing(r);
    cancel_room_edit(0);
    EXPECT_EQ(room(r).awaiting_clear, 0);
    EXPECT_EQ(room(r).state, ROOM_READY);
    EXPECT_EQ(+blueprint(0).room, 0);
    EXPECT_EQ(marker(30, 30), 0);
    EXPECT_EQ(room_build_in_progress(), 0);
}

TEST_F(RoomEdit, ABuildIsInProgressWhileOutlineMarkersStand)
{
    EXPECT_EQ(room_build_in_progress(), 0);
    // Confirmed outline markers alone are enough for a build to count as in progress.
    confirmed(0, GP_OFFICE, 30, 30, 33, 33);
    EXPECT_EQ(room_build_in_progress(), 1);
}

TEST_F(RoomEdit, AnObjectOutsideRoomsIsMovedAloneAndItsReceptionistSentBackToWork)
{
    constexpr int STAFF_RECEPTIONIST = 3;
    // Placed outside every room, so lifting it uses corridor placement with room 0.
    const uint16_t desk = place_object(here(40, 40), OBJECT_RECEPTION_DESK, 0, 0);
    ASSERT_NE(desk, 0);
    const uint16_t receptionist = put_thing(THING_STAFF, 40, 41);
    thing(receptionist).sub_kind = STAFF_RECEPTIONIST;
    thing(receptionist).state = 10;
    thing(desk).object.busy = 1;
    thing(desk).object.user = receptionist;
    pick_up_object(desk, 0);
    // A receptionist using the lifted desk has its state moved from 10 to 12.
    EXPECT_EQ(thing(receptionist).state, 12);
    EXPECT_EQ(thing(desk).state, STATE_OBJECT_OFF_MAP);
    EXPECT_EQ(held(), std::vector<uint16_t>{desk});
    EXPECT_EQ(placement_state().place_mode, PLACE_CORRIDOR);
    EXPECT_EQ(placement_state().place_room, 0);
    EXPECT_EQ(placement_state().place_kind, OBJECT_RECEPTION_DESK);

    // Anybody else only breaks off and forgets its last entry.
    const uint16_t bench = place_object(here(44, 40), OBJECT_BENCH, 0, 0);
    const uint16_t patient = put_thing(THING_PATIENT, 44, 40);
    thing(patient).last_entry = 470;
    thing(bench).object.busy = 1;
    thing(bench).object.user = patient;
    pick_up_object(bench, 0);
    // A patient on the bench has last_entry cleared, and the bench is held after the desk.
    EXPECT_EQ(+thing(patient).last_entry, 0);
    EXPECT_EQ(held(), (std::vector<uint16_t>{desk, bench}));
}

} // namespace
