/*
 * Tests placing, creating, removing and marking objects on the map through the shared ObjectTest
 * fixture. Placement tests call can_place_object and check walls, owner bits, other objects' marks
 * and the map's edge. Creation tests call place_object and check what it pays, the random draws it
 * makes, the thing record it fills, the partners it adds, the lists it joins and the counts it
 * keeps. Refused placements are checked to leave the map, the seed, the thing table and the
 * balance as they were, using snapshots from map_around. Removal, door placement and edge marking
 * close the file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "game/core/players.h"
#include "game/world/cell_markers.h"
#include "game/world/furnishing.h"
#include "game/world/object_marks.h"
#include "game/world/object_states.h"
#include "tests/world/object_fixture.h"

namespace {

// The cell flags and edges of a square around a cell, to see that a
// refused placement left the map as it was.
std::vector<uint8_t> map_around(int column, int row)
{
    std::vector<uint8_t> out;
    for (int y = row - 3; y <= row + 3; ++y)
        for (int x = column - 3; x <= column + 3; ++x)
            if (const MapCell* c = map_cell_at(x, y)) {
                out.push_back(c->flags);
                out.push_back(c->north_edge);
                out.push_back(c->west_edge);
            }
    return out;
}

using Placement = ObjectTest;

TEST_F(Placement, AnEdgeRefusesOnlyWhereTheFootprintNeedsItOpen)
{
    const struct {
        const char* what;
        int kind, orientation;
        int wall_x, wall_y;
        bool north; // else the west edge
        bool allowed;
    } cases[] = {
        {"a wall behind a wall-facing object", 7, 0, 10, 10, true, true},
        {"a wall between the object and its user", 7, 0, 10, 11, true, false},
        {"the same shape turned: the user to the north", 7, 2, 10, 10, true, false},
        {"its user to the east, a wall between", 7, 3, 11, 10, false, false},
        {"its user to the east, a wall on the far side", 7, 3, 10, 10, false, true},
        {"a wall through a two-cell desk", 1, 0, 11, 10, false, false},
        {"the large tub's given slack: a north wall at its south-east cell", 9, 0, 11, 11, true, true},
        {"the large tub with a wall through its middle", 9, 0, 10, 10, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets one wall and removes it afterwards, so the cases do not add up.
        if (c.north)
            cell(c.wall_x, c.wall_y).north_edge = WALL;
        else
            cell(c.wall_x, c.wall_y).west_edge = WALL;
        EXPECT_EQ(can_place_object(here(10, 10), c.kind, c.orientation, 0), c.allowed ? 1 : 0);
        cell(c.wall_x, c.wall_y).north_edge = 0;
        cell(c.wall_x, c.wall_y).west_edge = 0;
    }
}

TEST_F(Placement, ACellOwnedByTwoPlayersRefusesEveryKindButTheBurningOne)
{
    for (int y = 5; y <= 15; ++y)
        for (int x = 5; x <= 15; ++x)
            cell(x, y).owner_bits = 0x03;
    for (int kind = 1; kind < OBJECT_KIND_COUNT; ++kind)
        for (int o = 0; o < OBJECT_ORIENTATIONS; ++o) {
            if (!object_orientation_ok(kind, o))
                continue;
            EXPECT_EQ(can_place_object(here(10, 10), kind, o, 0), kind == OBJECT_BURNER ? 1 : 0)
                << "kind " << kind << " orientation " << o;
        }
}

TEST_F(Placement, OutsideGroundOtherObjectsAndTheMapEdgeRefuse)
{
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"its own cell outside the buildings", [] { cell(10, 10).owner_bits = 1 | OWNER_OUTSIDE; }},
        {"another player's ground", [] { cell(10, 10).owner_bits = 2; }},
        {"an object's footprint on it", [] { cell(10, 10).flags = CELL_OBJECT_FOOTPRINT; }},
        {"another object's use cell on its use cell", [] { cell(10, 11).flags = CELL_OBJECT_OTHER; }},
    };
    // After each case both cells are reset to owner 1 with no flags, so each refusal has a single
    // cause.
    for (const auto& [what, arrange] : cases) {
        SCOPED_TRACE(what);
        arrange();
        EXPECT_EQ(can_place_object(here(10, 10), 7, 0, 0), 0);
        cell(10, 10) = MapCell{};
        cell(10, 11) = MapCell{};
        cell(10, 10).owner_bits = 1;
        cell(10, 11).owner_bits = 1;
    }
    // The burning kind stays off outside ground too.
    cell(10, 10).owner_bits = 1 | OWNER_OUTSIDE;
    EXPECT_EQ(can_place_object(here(10, 10), OBJECT_BURNER, 0, 0), 0);

    // A 3 x 3 tub whose east column would lie past the map's edge (and wrap
    // round to the next row) does not fit there.
    for (int y = 0; y < 5; ++y)
        for (int x = 120; x < MAP_SIZE; ++x)
            cell(x, y).owner_bits = 1;
    // The tub covers columns 125 to 127 from 126; from 127 its east column would be 128, which
    // would wrap round to the next row.
    EXPECT_EQ(can_place_object(here(126, 2), 9, 0, 0), 1);
    EXPECT_EQ(can_place_object(here(127, 2), 9, 0, 0), 0);
}

TEST_F(Placement, KindsAndOrientationsFromALevelFileAreCheckedBeforeUse)
{
    // The bypass is set so the refusals below come from the kind and orientation checks alone.
    object_state().placement_bypass = 1;
    const struct {
        int kind, orientation;
    } bad[] = {{62, 0}, {255, 0}, {0, 0}, {7, 4}, {7, 255}, {9, 2}, {16, 3}};
    const auto before = map_around(10, 10);
    const uint32_t seed = random_state().main_seed;
    for (const auto& b : bad) {
        EXPECT_EQ(place_object(here(10, 10), b.kind, b.orientation, 0), 0) << b.kind << " " << b.orientation;
        EXPECT_EQ(can_place_object(here(10, 10), b.kind, b.orientation, 0), 0);
    }
    // One past the last cell, and then an owner number of 4.
    EXPECT_EQ(place_object(static_cast<uint16_t>(MAP_CELLS), 7, 0, 0), 0);
    EXPECT_EQ(place_object(here(10, 10), 7, 0, 4), 0);
    EXPECT_EQ(map_around(10, 10), before);
    EXPECT_EQ(random_state().main_seed, seed);
    // The first free record is still 1, so no refused call allocated a thing.
    EXPECT_EQ(allocate_thing(0), 1) << "no record was taken";
    EXPECT_EQ(balance(), START_BALANCE);
}

using Creation = ObjectTest;

TEST_F(Creation, ANewObjectIsPaidForDrawsTwoNumbersForItsLookAndMarksItsCells)
{
    std::vector<uint32_t> draws;
    // Predicts the seed after exactly two draws; the layers then show which bits of each draw were
    // used.
    const uint32_t seed = seed_after(2, &draws);
    const uint16_t index = place_object(here(10, 10), 7, 0, 0);
    ASSERT_NE(index, 0);
    EXPECT_EQ(random_state().main_seed, seed);
    const Thing& t = thing(index);
    EXPECT_EQ(t.kind, THING_OBJECT);
    EXPECT_EQ(t.sub_kind, 7);
    EXPECT_EQ(t.owner, 0);
    EXPECT_EQ(t.state, 2);
    EXPECT_EQ(t.facing, 0);
    EXPECT_EQ(t.frame_ticks, 2);
    EXPECT_EQ(+t.object.use_type, 1);
    EXPECT_EQ(+t.object.strength, 12);
    EXPECT_EQ(+t.object.uses, 0);
    EXPECT_EQ(+t.object.layers[10], 0);
    // Layers 11 and 12 take the low two bits of the first and second draws.
    EXPECT_EQ(+t.object.layers[11], static_cast<int>(draws[0] & 3));
    EXPECT_EQ(+t.object.layers[12], static_cast<int>(draws[1] & 3));
    // Positions are in 256ths of a cell, and +128 is the centre, so the object stands in the
    // middle of (10,10).
    EXPECT_EQ(+t.x, 10 * 256 + 128);
    EXPECT_EQ(+t.y, 10 * 256 + 128);
    EXPECT_EQ(+t.object.use_x, 10 * 256 + 128);
    EXPECT_EQ(+t.object.use_y, 11 * 256 + 128);
    for (int i = 0; i < USE_CELLS; ++i)
        EXPECT_EQ(+t.object.use_cells[i], here(10, 11));
    EXPECT_EQ(cell(10, 10).flags, CELL_OBJECT_FOOTPRINT);
    EXPECT_EQ(cell(10, 11).flags, CELL_OBJECT_OTHER);
    EXPECT_EQ(cell_list(10, 10), std::vector<int>{index});
    EXPECT_EQ(list_of_kind(7), std::vector<uint16_t>{index});
    // Kind 7 costs 50 from the start balance.
    EXPECT_EQ(balance(), START_BALANCE - 50);
    const Rodadezi& h = *rodadezi_record(0);
    EXPECT_EQ(+h.objects_bought, 1);
    EXPECT_EQ(+h.objects_class4_bought, 1);
}

TEST_F(Creation, PlacingAKindWithAPartnerPlacesThePartnerAndLinksTheTwo)
{
    const uint16_t table = place_object(here(10, 10), 30, 0, 0);
    ASSERT_NE(table, 0);
    const uint16_t window = thing(table).object.partner;
    ASSERT_NE(window, 0);
    EXPECT_EQ(+thing(window).sub_kind, 31);
    EXPECT_EQ(+thing(window).facing, 0);
    // -127 is one row north and one column east: (10,10) becomes (11,9).
    EXPECT_EQ(thing_cell(thing(window)), here(11, 9)); // -127 from the table
    EXPECT_EQ(+thing(window).object.partner, table);
    // Both the table and its partner are paid for.
    EXPECT_EQ(balance(), START_BALANCE - 10000 - 2000);

    // Turned, the partner goes to +127 in its own second orientation.
    const uint16_t second = place_object(here(20, 20), 30, 1, 0);
    ASSERT_NE(second, 0);
    const uint16_t other = thing(second).object.partner;
    ASSERT_NE(other, 0);
    EXPECT_EQ(thing_cell(thing(other)), here(19, 21));
    EXPECT_EQ(+thing(other).facing, 1);
}

TEST_F(Creation, APartnerOnlyKindPlacesItsBedBesideIt)
{
    const uint16_t model = place_object(here(10, 10), 38, 2, 0);
    ASSERT_NE(model, 0);
    const uint16_t bed = thing(model).object.partner;
    ASSERT_NE(bed, 0);
    EXPECT_EQ(+thing(bed).sub_kind, 8);
    EXPECT_EQ(+thing(bed).facing, 2);
    EXPECT_EQ(thing_cell(thing(bed)), here(9, 10));
    // The partner-only kind marks no footprint of its own; its partner stands at (9,10), one
    // column west.
    EXPECT_EQ(cell(10, 10).flags & CELL_OBJECT_FOOTPRINT, 0) << "the model itself covers nothing";
}

TEST_F(Creation, AHeldObjectIsPutBackFreeOfCharge)
{
    const uint16_t index = place_object(here(10, 10), 7, 0, 0);
    ASSERT_NE(index, 0);
    unplace_object(index);
    EXPECT_EQ(+thing(index).state, STATE_OBJECT_OFF_MAP);
    EXPECT_EQ(cell(10, 10).flags, 0);
    Rodadezi& h = *rodadezi_record(0);
    const uint16_t held[2] = {0, index};
    // Writes the held pair into held_sync byte by byte at its offset within the record instead of
    // through a typed field.
    std::memcpy(reinterpret_cast<uint8_t*>(&h) + offsetof(Rodadezi, held_sync), held, sizeof held);
    const int32_t paid = balance();
    const uint32_t seed = random_state().main_seed;

    // Placing the held object reuses its index: no payment, no draws, the held slot emptied and
    // the new orientation taken.
    EXPECT_EQ(place_object(here(20, 20), 7, 3, 0), index);
    EXPECT_EQ(balance(), paid);
    EXPECT_EQ(random_state().main_seed, seed);
    uint16_t after[2];
    std::memcpy(after, reinterpret_cast<uint8_t*>(&h) + offsetof(Rodadezi, held_sync), sizeof after);
    EXPECT_EQ(after[1], 0);
    EXPECT_EQ(+thing(index).facing, 3);
    EXPECT_EQ(+thing(index).state, 2);
    EXPECT_EQ(cell(20, 20).flags, CELL_OBJECT_FOOTPRINT);
    EXPECT_EQ(list_of_kind(7), std::vector<uint16_t>{index});
}

TEST_F(Creation, WithNoFreeRecordNothingIsPaid)
{
    // Record 0 is left untouched; every other record is taken, so no thing can be allocated.
    for (int i = 1; i < MAX_THINGS; ++i)
        thing_table()[i].kind = THING_EFFECT;
    EXPECT_EQ(place_object(here(10, 10), 7, 0, 0), 0);
    EXPECT_EQ(balance(), START_BALANCE);
}

TEST_F(Creation, ACorridorObjectThatCutsTheOnlyWayToADoorIsRefusedWithTheAdvisorMessage)
{
    // A closed corridor down column 5 from the entrance's door at row 5
    // to a consulting room's door at row 10.
    west_wall(5, 5, 10);
    west_wall(6, 5, 10);
    cell(5, 5).north_edge = WALL;
    cell(5, 11).north_edge = WALL;
    Room& entrance = make_room(1, ROOM_ENTRANCE, 0, 30, 30, 2, 2);
    entrance.door_cell = here(5, 5);
    Room& consulting = make_room(2, 7, 0, 30, 20, 4, 4);
    consulting.door_cell = here(5, 10);
    rodadezi_record(0)->entrance_rooms[0] = 1;

    const auto before = map_around(5, 7);
    EXPECT_EQ(place_object(here(5, 7), OBJECT_BENCH, 0, 0), 0);
    // The refusal is reported to the local player as advisor message 7, with the map and balance
    // untouched.
    EXPECT_EQ(interface_record().advisor_message, 7);
    EXPECT_EQ(map_around(5, 7), before);
    EXPECT_EQ(balance(), START_BALANCE);

    // Another player's refusal is not the local player's message.
    interface_record().advisor_message = 0;
    // All ground goes to player 1 (bit value 2) and the rooms are theirs, so player 1 is the one
    // refused.
    for (int y = 0; y < OWN_AREA; ++y)
        for (int x = 0; x < OWN_AREA; ++x)
            cell(x, y).owner_bits = 2;
    consulting.owner = 1;
    rodadezi_record(1)->entrance_rooms[0] = 1;
    entrance.owner = 1;
    EXPECT_EQ(place_object(here(5, 7), OBJECT_BENCH, 0, 1), 0);
    EXPECT_EQ(interface_record().advisor_message, 0);
}

TEST_F(Creation, TheSameObjectInsideARoomIsNotTestedForAccess)
{
    west_wall(5, 5, 10);
    west_wall(6, 5, 10);
    cell(5, 5).north_edge = WALL;
    cell(5, 11).north_edge = WALL;
    make_room(1, ROOM_ENTRANCE, 0, 30, 30, 2, 2).door_cell = here(5, 5);
    make_room(2, 7, 0, 30, 20, 4, 4).door_cell = here(5, 10);
    // A one-cell room over (5,7) puts the bench inside a room, which skips the path check.
    make_room(3, 7, 0, 5, 7, 1, 1);
    rodadezi_record(0)->entrance_rooms[0] = 1;
    EXPECT_NE(place_object(here(5, 7), OBJECT_BENCH, 0, 0), 0);
    EXPECT_EQ(interface_record().advisor_message, 0);
}

TEST_F(Creation, ATestPlacementPutsBackTheMarksItOverlapsExactlyAsTheyWere)
{
    // Another object's use bit on the bench's cell and a doubly marked edge
    // where the bench marks its south side: marking and unmarking would
    // clear the one and lose a mark of the other.
    cell(10, 10).flags = CELL_OBJECT_OTHER;
    cell(10, 11).north_edge = EDGE_MARK_NORTH_TWICE;
    {
        const TrialMarks marks(here(10, 10), OBJECT_BENCH, 0);
        EXPECT_EQ(cell(10, 10).flags, CELL_OBJECT_USE | CELL_OBJECT_OTHER);
        EXPECT_EQ(cell(10, 10).west_edge, EDGE_MARK_WEST);
    }
    EXPECT_EQ(cell(10, 10).flags, CELL_OBJECT_OTHER);
    EXPECT_EQ(cell(10, 11).north_edge, EDGE_MARK_NORTH_TWICE);
    EXPECT_EQ(cell(10, 10).west_edge, 0);
}

TEST_F(Creation, ClassesCountIntoTheirOwnStatistics)
{
    const Rodadezi& h = *rodadezi_record(0);
    // One object from each statistics class, each on its own free cells.
    place_object(here(10, 10), 9, 0, 0);  // class 2
    place_object(here(20, 10), 19, 0, 0); // class 3
    place_object(here(25, 10), 43, 0, 0); // class 5
    place_object(here(27, 10), 44, 0, 0); // class 6
    place_object(here(29, 10), 45, 0, 0); // class 4
    EXPECT_EQ(+h.objects_bought, 5);
    EXPECT_EQ(+h.objects_class12_bought, 1);
    EXPECT_EQ(+h.objects_class3_bought, 1);
    EXPECT_EQ(+h.plants_bought, 1);
    EXPECT_EQ(+h.radiators_bought, 1);
    EXPECT_EQ(+h.objects_class4_bought, 1);
    // objects_value is checked against 3000 + 250, not against the sum of all five prices.
    EXPECT_EQ(+h.objects_value, 3000 + 250);
}

TEST_F(Creation, PlantsBenchesRadiatorsAndDesksKeepTheirCounts)
{
    make_room(1, 7, 0, 20, 20, 5, 5);
    // A radiator inside room 1 raises that room's heater count and records the room.
    const uint16_t radiator = place_object(here(21, 21), 44, 0, 0);
    ASSERT_NE(radiator, 0);
    EXPECT_EQ(+room_record(1)->heater_count, 1);
    EXPECT_EQ(+thing(radiator).object.room, 1);

    const uint16_t plant = place_object(here(10, 10), OBJECT_PLANT, 0, 0);
    ASSERT_NE(plant, 0);
    EXPECT_EQ(+thing(plant).object.after_frame, 400);
    EXPECT_EQ(object_state().local_plants, 1);
    EXPECT_EQ(object_state().plant_total, 0) << "held within 55 x the plants there were";
    ASSERT_NE(place_object(here(12, 10), OBJECT_PLANT, 0, 0), 0);
    // Now that one plant was already there, the second placement can raise the total to 55.
    EXPECT_EQ(object_state().plant_total, 55);
    ASSERT_NE(place_object(here(14, 10), OBJECT_BENCH, 0, 0), 0);
    EXPECT_EQ(object_state().local_benches, 1);

    // A desk makes the owner's first reception room the head of its list.
    make_room(2, ROOM_RECEPTION, 0, 127, 127, 1, 1);
    ASSERT_NE(place_object(here(5, 5), OBJECT_RECEPTION_DESK, 0, 0), 0);
    EXPECT_EQ(list_head(0, LIST_FIRST_ROOM + ROOM_RECEPTION), 2);
}

TEST_F(Creation, TheBurningKindBelongsToTheOwnerOfTheGroundItStandsOn)
{
    for (int y = 0; y < 5; ++y)
        for (int x = 50; x < 55; ++x)
            cell(x, y).owner_bits = 1u << 2;
    const uint16_t bin = place_object(here(52, 2), OBJECT_BURNER, 0, 0);
    ASSERT_NE(bin, 0);
    EXPECT_EQ(+thing(bin).owner, 2);
    EXPECT_EQ(+thing(bin).state, 28);
    EXPECT_EQ(list_of_kind(OBJECT_BURNER, 2), std::vector<uint16_t>{bin});
    EXPECT_TRUE(list_of_kind(OBJECT_BURNER, 0).empty());
    EXPECT_EQ(balance(), START_BALANCE - 3000) << "the one who placed it pays";
}

TEST_F(Creation, AnAutomaticDoorTurnedMarksTheCellSouthWestOfIt)
{
    ASSERT_NE(place_object(here(10, 10), OBJECT_AUTO_DOOR, 1, 0), 0);
    // Turned to orientation 1, the wide door marks bit 0x20 on (9,11).
    EXPECT_EQ(cell(9, 11).flags & 0x20, 0x20);
    EXPECT_EQ(+thing(static_cast<uint16_t>(cell(10, 10).first_thing)).state, 20);
}

TEST_F(Creation, NobodyMayStandInTheWayOfTheFootprint)
{
    const struct {
        const char* what;
        int kind, state, x, y, facing;
        uint16_t last_entry;
        bool allowed;
    } cases[] = {
        {"a staff member on the footprint", THING_STAFF, 0, 10, 10, 0, 0, false},
        {"one north of it, facing it", THING_STAFF, 0, 10, 9, DIR_SOUTH, 0, false},
        {"one north of it, facing away", THING_STAFF, 0, 10, 9, DIR_EAST, 0, true},
        {"one west of it, facing it", THING_VIP, 0, 9, 10, DIR_EAST, 0, false},
        {"a waiting patient facing it", THING_PATIENT, 24, 10, 11, DIR_NORTH, 0, true},
        {"a waiting patient queued by entry 70", THING_PATIENT, 24, 10, 11, DIR_NORTH, 70, false},
        {"a patient waiting for treatment on it", THING_PATIENT, 68, 10, 10, 0, 0, true},
        {"a rat on it", THING_RAT, 0, 10, 10, 0, 0, true},
        {"a person two cells away", THING_STAFF, 0, 10, 12, DIR_NORTH, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint16_t p = put_thing(c.kind, c.x, c.y);
        thing(p).state = static_cast<uint8_t>(c.state);
        thing(p).facing = static_cast<uint8_t>(c.facing);
        thing(p).last_entry = c.last_entry;
        EXPECT_EQ(use_cells_reachable(here(10, 10), 7, 0), c.allowed ? 1 : 0);
        // Each case removes its person, so every case has only one person on the map.
        delete_thing(p);
    }
    // Someone beside it but in a room of its own does not count.
    make_room(1, 7, 0, 9, 10, 1, 1);
    const uint16_t p = put_thing(THING_STAFF, 9, 10);
    thing(p).facing = DIR_EAST;
    EXPECT_EQ(use_cells_reachable(here(10, 10), 7, 0), 1);
}

using Removal = ObjectTest;

TEST_F(Removal, AnObjectComesOffTheMapAndOutOfEveryListAndCount)
{
    make_room(1, 7, 0, 8, 8, 6, 6);
    const uint16_t a = place_object(here(10, 10), 7, 0, 0);
    const uint16_t b = place_object(here(12, 10), 7, 0, 0);
    const uint16_t radiator = place_object(here(9, 9), 44, 0, 0);
    ASSERT_TRUE(a && b && radiator);
    // The radiator was placed last but leads the room's object list.
    EXPECT_EQ(+room_record(1)->first_object, radiator);
    EXPECT_EQ(remove_object(a, 0), 1);
    EXPECT_EQ(+thing(a).kind, THING_FREE);
    EXPECT_EQ(list_of_kind(7), std::vector<uint16_t>{b});
    EXPECT_EQ(cell(10, 10).flags, 0);
    EXPECT_EQ(cell(10, 11).flags, 0);
    EXPECT_TRUE(cell_list(10, 10).empty());
    EXPECT_EQ(remove_object(radiator, 0), 1);
    EXPECT_EQ(+room_record(1)->heater_count, 0);
    // Removing the list head moves b to the front and clears its back link.
    EXPECT_EQ(+room_record(1)->first_object, b);
    EXPECT_EQ(+thing(b).object.prev_object, 0);
    const Rodadezi& h = *rodadezi_record(0);
    EXPECT_EQ(+h.objects_bought, 1);
    EXPECT_EQ(+h.objects_class4_bought, 1);
    EXPECT_EQ(+h.radiators_bought, 0);
}

TEST_F(Removal, OnlyAPlayerWhoAloneOwnsTheCellRemovesItButTheTemporaryAndBurningKindsGoAnywhere)
{
    const uint16_t machine = place_object(here(10, 10), 7, 0, 0);
    const uint16_t temporary = place_object(here(20, 20), OBJECT_TEMPORARY, 0, 0);
    ASSERT_TRUE(machine && temporary);
    // Both cells become shared by players 0 and 1, so neither can remove the machine.
    cell(10, 10).owner_bits = 0x03;
    cell(20, 20).owner_bits = 0x03;
    EXPECT_EQ(remove_object(machine, 0), 0);
    EXPECT_EQ(remove_object(machine, 1), 0);
    EXPECT_EQ(+thing(machine).kind, THING_OBJECT);
    // Player 1 removes a temporary object that player 0 placed.
    EXPECT_EQ(remove_object(temporary, 1), 1);
    EXPECT_EQ(+thing(temporary).kind, THING_FREE);
    // Neither a person nor an object already lifted is removed.
    const uint16_t p = put_thing(THING_PATIENT, 5, 5);
    EXPECT_EQ(remove_object(p, 0), 0);
}

TEST_F(Removal, ClearingACellTakesTheObjectsStandingOnIt)
{
    const uint16_t a = place_object(here(10, 10), OBJECT_PLANT, 0, 0);
    const uint16_t person = put_thing(THING_STAFF, 10, 10);
    const uint16_t b = place_object(here(12, 10), OBJECT_PLANT, 0, 0);
    // Only objects on (10,10) go: the person there stays, the plant on (12,10) stays and the plant
    // count drops to 1.
    clear_cell_objects(here(10, 10), 0);
    EXPECT_EQ(+thing(a).kind, THING_FREE);
    EXPECT_EQ(+thing(person).kind, THING_STAFF);
    EXPECT_EQ(+thing(b).kind, THING_OBJECT);
    EXPECT_EQ(object_state().local_plants, 1);
}

using Doors = ObjectTest;

TEST_F(Doors, ADoorTakesThePlacementOrientationAndItsRoomFromTheCellInFront)
{
    // Room 4 covers columns 5 to 9, so the cell west of the door, (9,10), lies inside it.
    make_room(4, 7, 2, 5, 8, 5, 5); // columns 5..9
    placement_state().place_orientation = 1;
    ASSERT_EQ(place_door_object(here(10, 10), OBJECT_DOOR), 1);
    const uint16_t door = find_thing_of_kind_on_cell(here(10, 10), THING_ANIMATED_OBJECT);
    ASSERT_NE(door, 0);
    EXPECT_EQ(+thing(door).facing, 1);
    EXPECT_EQ(+thing(door).sub_kind, OBJECT_DOOR);
    EXPECT_EQ(+thing(door).state, 2);
    // The room and the owner both come from the cell in front of the door.
    EXPECT_EQ(+thing(door).object.room, 4);
    EXPECT_EQ(+thing(door).owner, 2);
    EXPECT_EQ(+thing(door).object.use_cells[USE_STAFF], here(10, 10));
    EXPECT_EQ(+thing(door).object.use_cells[IN_USE_PATIENT], here(9, 10));
    EXPECT_EQ(+thing(door).object.use_cells[IN_USE_STAFF], here(9, 10)) << "the other side, where passing leads";
    EXPECT_EQ(cell(10, 10).flags, CELL_OBJECT_USE);
    EXPECT_EQ(cell(9, 10).flags, CELL_OBJECT_USE);
    // Both cells are now marked, so the same door can no longer be placed there.
    EXPECT_EQ(object_cells_free(here(10, 10), OBJECT_DOOR, 1), 0);
    EXPECT_EQ(place_door_object(here(10, 10), OBJECT_DOOR), 0) << "the cells are taken";
    // 7 is not a valid orientation, so placement fails even on free cells.
    placement_state().place_orientation = 7;
    EXPECT_EQ(place_door_object(here(20, 20), OBJECT_DOOR), 0);
}

using Marks = ObjectTest;

TEST_F(Marks, UsePositionsMarkTheEdgesBesideTheObjectAndUnmarkingPutsThemBack)
{
    // The edge starts marked once, to show marks stack to twice and unmarking takes away only one.
    cell(11, 10).west_edge = EDGE_MARK_WEST; // marked once already
    const Footprint& f = object_footprint(OBJECT_BENCH, 0);
    mark_object_cells(here(10, 10), f, 0, OBJECT_BENCH, false);
    EXPECT_EQ(cell(10, 10).flags, CELL_OBJECT_USE | CELL_OBJECT_OTHER);
    EXPECT_EQ(cell(11, 10).west_edge, EDGE_MARK_WEST_TWICE);
    EXPECT_EQ(cell(10, 11).north_edge, EDGE_MARK_NORTH);
    EXPECT_EQ(cell(10, 10).west_edge, EDGE_MARK_WEST);
    EXPECT_EQ(cell(10, 10).north_edge, 0) << "the bench is open to the north";
    // The marked south edge blocks movement south; the open north side does not.
    EXPECT_EQ(wall_blocked(10, 10, DIR_SOUTH), 1);
    EXPECT_EQ(wall_blocked(10, 10, DIR_NORTH), 0);
    unmark_object_cells(here(10, 10), f, 0, OBJECT_BENCH);
    EXPECT_EQ(cell(10, 10).flags, 0);
    EXPECT_EQ(cell(11, 10).west_edge, EDGE_MARK_WEST);
    EXPECT_EQ(cell(10, 11).north_edge, 0);
}

} // namespace
