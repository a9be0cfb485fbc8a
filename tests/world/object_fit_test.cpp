#include <gtest/gtest.h>

#include <vector>

#include "game/core/players.h"
#include "game/world/object_fit.h"
#include "tests/world/object_fixture.h"

namespace {

constexpr int CHAIR = 6;      // in room kind 7 its patient cell must stay reachable
constexpr int CABINET = 7;    // one blocked cell, its user to the south in orientation 0
constexpr int GP_OFFICE = 7;  // room kind whose patient list holds the chair

// The flags and edges of every cell, to see that a test left the map as it
// was.
std::vector<uint8_t> whole_map()
{
    std::vector<uint8_t> out;
    for (int i = 0; i < MAP_CELLS; ++i) {
        const MapCell& c = map_cells()[i];
        out.insert(out.end(), {c.flags, c.north_edge, c.west_edge});
    }
    return out;
}

// A room of kind 7 on columns and rows 10..15, walled, with its door in the
// south wall at column 12.
struct ObjectFit : ObjectTest {
    static constexpr uint16_t ROOM = 1;
    void SetUp() override
    {
        ObjectTest::SetUp();
        wall_box(10, 10, 15, 15);
        Room& r = make_room(ROOM, GP_OFFICE, 0, 10, 10, 6, 6, ROOM_FURNISHING);
        r.door_cell = here(12, 16);
        r.door_cell_2 = here(12, 15);
        cell(12, 16).north_edge = 0;
    }
};

TEST_F(ObjectFit, AnObjectThatShutsInAListedObjectsUseCellIsRefused)
{
    // The chair's use marks close three of its sides; it is reached from
    // the corner cell north of it, and that only from the east.
    ASSERT_NE(place_object(here(10, 11), CHAIR, 0, 0), 0);
    const struct {
        const char* what;
        int cell_x, cell_y;   // the object tested
        int cell2_x, cell2_y; // its partner; 0 none
        int expected;
    } cases[] = {
        {"the way stays open", 13, 13, 0, 0, 1},
        {"the way closed: refused, though the cabinet itself is reachable", 11, 10, 0, 0, 0},
        {"the partner closes it", 13, 13, 11, 10, 0},
    };
    const auto before = whole_map();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint16_t cell2 = c.cell2_x ? here(c.cell2_x, c.cell2_y) : 0;
        EXPECT_EQ(object_fits_in_room(ROOM, here(c.cell_x, c.cell_y), CABINET, 0, cell2, CABINET, 0), c.expected);
        EXPECT_EQ(whole_map(), before) << "the trial marks are taken away";
    }
}

TEST_F(ObjectFit, AnObjectOffTheMapOrOutsideTheTablesDoesNotFit)
{
    EXPECT_EQ(object_fits_in_room(ROOM, here(12, 12), 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(object_fits_in_room(ROOM, here(12, 12), OBJECT_KIND_COUNT, 0, 0, 0, 0), 0);
    EXPECT_EQ(object_fits_in_room(ROOM, here(12, 12), 9, 2, 0, 0, 0), 0) << "an orientation without a footprint";
    EXPECT_EQ(object_fits_in_room(ROOM, MAP_CELLS, CABINET, 0, 0, 0, 0), 0);
    EXPECT_EQ(object_fits_in_room(0, here(12, 12), CABINET, 0, 0, 0, 0), 0);
    EXPECT_EQ(object_fits_in_room(ROOM, here(12, 12), CABINET, 0, here(13, 12), CABINET, 7), 0);
}

TEST_F(ObjectFit, APlacementThatShutsSomebodyInTheRoomIsRefused)
{
    ASSERT_NE(place_object(here(14, 10), CABINET, 0, 0), 0);
    const uint16_t patient = put_thing(THING_PATIENT, 15, 10);
    room_record(ROOM)->first_occupant = patient;
    EXPECT_EQ(test_object_placement(here(13, 13), CABINET, 0, ROOM), 1);
    EXPECT_EQ(test_object_placement(here(15, 11), CABINET, 0, ROOM), 0);

    // Somebody who only passes by, outside the room's list, does not count.
    room_record(ROOM)->first_occupant = 0;
    EXPECT_EQ(test_object_placement(here(15, 11), CABINET, 0, ROOM), 1);
}

TEST_F(ObjectFit, ASeatedPersonIsMeasuredFromItsObjectsInUseCell)
{
    // The patient stands shut in at the corner but uses the chair in the
    // middle of the room, from whose cell the door can be reached.
    ASSERT_NE(place_object(here(14, 10), CABINET, 0, 0), 0);
    const uint16_t chair = place_object(here(12, 12), CHAIR, 0, 0);
    ASSERT_NE(chair, 0);
    const uint16_t patient = put_thing(THING_PATIENT, 15, 10);
    room_record(ROOM)->first_occupant = patient;
    thing(patient).target = chair;
    thing(chair).object.user = patient;
    EXPECT_EQ(test_object_placement(here(15, 11), CABINET, 0, ROOM), 1);
    thing(chair).object.user = 0;
    EXPECT_EQ(test_object_placement(here(15, 11), CABINET, 0, ROOM), 0);
}

// Corridor objects: player 0's entrance door at (20, 20), player 1's at
// (36, 36), each in the open corridor.
struct Neighbours : ObjectTest {
    void SetUp() override
    {
        ObjectTest::SetUp();
        for (int p = 0; p < 2; ++p) {
            const int at = p ? 36 : 20;
            Room& e = make_room(2 + p, ROOM_ENTRANCE, p, at, at - 2, 1, 1);
            e.door_cell = here(at, at);
            rodadezi_record(p)->entrance_rooms[0] = static_cast<uint16_t>(2 + p);
        }
    }
    // A bench's use marks close three of its sides: it is reached from
    // the north. A cabinet turned to face north (its user north of it).
    static constexpr int NORTH = 2;
};

TEST_F(Neighbours, AnObjectMayNotCloseTheWayToItsNeighboursUseCells)
{
    ASSERT_NE(place_object(here(25, 25), OBJECT_BENCH, 0, 0), 0);
    EXPECT_EQ(check_object_neighbours(here(25, 24), CABINET, NORTH, 0), 0) << "the bench's only way in";
    EXPECT_EQ(check_object_neighbours(here(26, 24), CABINET, NORTH, 0), 1);
}

TEST_F(Neighbours, AnObjectsOwnUseCellMustBeReachableUnlessItIsAPlantOrTheBurningKind)
{
    // The cabinet's user cell (30, 31) is walled on three sides; the
    // cabinet itself closes the fourth.
    cell(30, 31).west_edge = WALL;
    cell(31, 31).west_edge = WALL;
    cell(30, 32).north_edge = WALL;
    EXPECT_EQ(check_object_neighbours(here(30, 30), CABINET, 0, 0), 0);
    EXPECT_EQ(check_object_neighbours(here(30, 30), OBJECT_PLANT, 0, 0), 1);
    EXPECT_EQ(check_object_neighbours(here(30, 30), OBJECT_BURNER, 0, 0), 1);
    EXPECT_EQ(check_object_neighbours(here(30, 33), CABINET, 0, 0), 1);
}

TEST_F(Neighbours, ObjectsInsideRoomsAndPlantsAroundAreNotAsked)
{
    const uint16_t plant = place_object(here(25, 25), OBJECT_PLANT, 0, 0);
    ASSERT_NE(plant, 0);
    cell(25, 25).west_edge = cell(26, 25).west_edge = cell(25, 26).north_edge = WALL;
    EXPECT_EQ(check_object_neighbours(here(25, 24), CABINET, NORTH, 0), 1) << "a plant";
    remove_object(plant, 0);
    cell(25, 25).west_edge = cell(26, 25).west_edge = cell(25, 26).north_edge = 0;
    ASSERT_NE(place_object(here(25, 25), OBJECT_BENCH, 0, 0), 0);
    make_room(5, 9, 0, 24, 24, 2, 2);
    EXPECT_EQ(check_object_neighbours(here(25, 24), CABINET, NORTH, 0), 1) << "a bench in a room";
}

TEST_F(Neighbours, TheStartIsTheEntranceOfThePlayerAskedForWhoeverIsLocal)
{
    // Player 0's entrance is walled in; player 1's is open. The answer is
    // the same on every machine, local player 0 or 1.
    cell(20, 20).north_edge = WALL;
    cell(20, 21).north_edge = WALL;
    cell(20, 20).west_edge = WALL;
    cell(21, 20).west_edge = WALL;
    for (int local = 0; local < 2; ++local) {
        SCOPED_TRACE(testing::Message() << "local player " << local);
        player_state().local_player = local;
        EXPECT_EQ(check_object_neighbours(here(30, 30), CABINET, 0, 0), 0);
        EXPECT_EQ(check_object_neighbours(here(30, 30), CABINET, 0, 1), 1);
    }
}

} // namespace
