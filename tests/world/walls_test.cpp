#include <gtest/gtest.h>

#include "game/world/wall_styles.h"
#include "game/world/walls.h"
#include "tests/world/blueprint_fixture.h"

namespace {

using WallsTest = BlueprintTest;

void put_marker(int x, int y, int n) { set_cell_marker(cell_index(x, y), n, 0); }

TEST_F(WallsTest, TheWallPassTurnsEachMarkerIntoItsEdges)
{
    const struct {
        int marker;
        uint8_t north_before, west_before;
        uint8_t north, west;
        uint8_t flags; // of the cell itself
    } cases[] = {
        {MARKER_NORTH_WALL, 0, 0, WALL_FRESH_NORTH, 0, 0},
        {MARKER_WEST_WALL, 0, 0, 0, WALL_FRESH_WEST, 0},
        {MARKER_CORNER_WALL, 0, 0, WALL_FRESH_NORTH, WALL_FRESH_WEST, 0},
        {MARKER_NORTH_WALL, EDGE_MARK_NORTH, 0, WALL_FRESH_NORTH, 0, 0}, // an outline mark is walled over
        {MARKER_NORTH_WALL, 140, 0, 140, 0, 0},                          // a fence stays
        {MARKER_NORTH_WALL, 128, 0, 128, 0, 0},                          // a door piece stays
        {MARKER_WEST_WALL, 0, 129, 0, 129, 0},
        {MARKER_WEST_WALL, 0, 128, 0, WALL_FRESH_WEST, 0}, // a north-edge piece in a west edge
        {8, 0, 0, WINDOW_PIECE_NORTH, 0, 0},               // windows
        {9, 0, 0, 0, WINDOW_PIECE_WEST, 0},
        {9, 0, 112, 0, 112, 0},                    // not over a wall end
        {14, 0, 0, 153, 0, CELL_OBJECT_FOOTPRINT}, // edge pieces
        {15, 0, 0, 0, 152, CELL_OBJECT_FOOTPRINT},
        {30, 0, 0, EDGE_PIECE_NORTH, EDGE_PIECE_WEST, CELL_OBJECT_FOOTPRINT},
        {31, 0, 0, 158, 0, CELL_OBJECT_FOOTPRINT},
        {67, 0, 0, 199, 0, 0},
        {68, 0, 0, 0, 101, 0},
        {25, 0, 0, 0, 0, 0}, // a desk step on a marker that is no desk marker: nothing
        {40, 0, 0, 0, 0, 0}, // a picture among the wall markers: cleared
        {80, 0, 0, 0, 0, 0}, // a picture above them stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        MapCell& m = cell(40, 40);
        m.north_edge = c.north_before;
        m.west_edge = c.west_before;
        m.flags = 0;
        put_marker(40, 40, c.marker);
        build_walls_from_markers(0);
        EXPECT_EQ(m.north_edge, c.north);
        EXPECT_EQ(m.west_edge, c.west);
        EXPECT_EQ(m.flags & CELL_OBJECT_FOOTPRINT, c.flags);
        EXPECT_EQ(marker(40, 40), c.marker > LAST_WALL_MARKER ? c.marker : 0);
        put_marker(40, 40, 0);
    }
}

// Door markers become door things set into the wall, each at its own cell;
// where no door can stand, a wall goes up instead.
TEST_F(WallsTest, DoorMarkersSetDoorsIntoTheWall)
{
    const struct {
        int x;
        int marker;
        bool blocked;
        uint8_t north, west;
        int kind; // of the door thing; 0 none
        int facing;
    } cases[] = {
        {30, 4, false, EDGE_MARK_NORTH, 0, 3, 0},
        {34, 7, false, 0, EDGE_MARK_WEST, 3, 3},
        {38, 5, false, 0, EDGE_MARK_WEST, 3, 1},
        {42, 69, false, DOUBLE_DOOR_SIDE_NORTH, 0, 52, 0}, // the side piece, then its door
        {46, 4, true, WALL_FRESH_NORTH, 0, 0, 0},
        {50, 7, true, 0, WALL_FRESH_WEST, 0, 0},
    };
    for (const auto& c : cases) {
        if (c.blocked)
            cell(c.x, 40).flags = CELL_OBJECT_OTHER;
        put_marker(c.x, 40, c.marker);
    }
    build_walls_from_markers(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.marker << " at " << c.x);
        EXPECT_EQ(cell(c.x, 40).north_edge, c.north);
        EXPECT_EQ(cell(c.x, 40).west_edge, c.west);
        EXPECT_EQ(marker(c.x, 40), 0);
        const Thing* door = thing_record(find_thing_of_kind_on_cell(cell_index(c.x, 40), THING_ANIMATED_OBJECT));
        EXPECT_EQ(door ? door->sub_kind : 0, c.kind);
        if (door) {
            EXPECT_EQ(door->facing, c.facing);
        }
    }
}

TEST_F(WallsTest, WallsSetTheNeighbourBitOfTheCellNorthWest)
{
    put_marker(40, 40, MARKER_NORTH_WALL);
    put_marker(45, 40, MARKER_CORNER_WALL);
    put_marker(50, 40, 8);
    build_walls_from_markers(0);
    EXPECT_NE(cell(39, 39).flags & CELL_WALL_NEIGHBOUR, 0);
    EXPECT_EQ(cell(44, 39).flags & CELL_WALL_NEIGHBOUR, 0); // not for a corner
    EXPECT_NE(cell(49, 39).flags & CELL_WALL_NEIGHBOUR, 0);
    // A north wall meeting a west wall to its north-east marks the cell north.
    cell(41, 39).west_edge = WALL;
    put_marker(40, 40, MARKER_NORTH_WALL);
    build_walls_from_markers(0);
    EXPECT_NE(cell(40, 39).flags & CELL_WALL_NEIGHBOUR, 0);
}

TEST_F(WallsTest, OnlyTheBuildingPlayersMarkersAreTurned)
{
    player_state().player_count = 2;
    own(1, 70, 70, 79, 79);
    put_marker(40, 40, MARKER_NORTH_WALL); // player 0's
    put_marker(70, 70, MARKER_NORTH_WALL); // player 1's
    put_marker(5, 5, MARKER_NORTH_WALL);   // outside: dropped
    cell(5, 6).owner_bits = 0;             // nobody's, not outside: kept
    put_marker(5, 6, MARKER_NORTH_WALL);
    cell(41, 41).floor = FLOOR_BLUEPRINT;
    cell(71, 71).floor = FLOOR_BLUEPRINT;
    build_walls_from_markers(1);
    EXPECT_EQ(marker(40, 40), MARKER_NORTH_WALL);
    EXPECT_EQ(cell(40, 40).north_edge, 0);
    EXPECT_EQ(marker(70, 70), 0);
    EXPECT_EQ(cell(70, 70).north_edge, WALL_FRESH_NORTH);
    EXPECT_EQ(marker(5, 5), 0);
    EXPECT_EQ(cell(5, 5).north_edge, 0);
    EXPECT_EQ(marker(5, 6), MARKER_NORTH_WALL);
    EXPECT_EQ(cell(41, 41).floor, FLOOR_BLUEPRINT);
    EXPECT_EQ(cell(71, 71).floor, FLOOR_BUILT);

    // In a single-player game the building bit is player 0's.
    player_state().player_count = 1;
    build_walls_from_markers(3);
    EXPECT_EQ(cell(40, 40).north_edge, WALL_FRESH_NORTH);
    EXPECT_EQ(cell(41, 41).floor, FLOOR_BUILT);
}

TEST_F(WallsTest, TheWallPassGivesRoomsToTheirBuilderAndPutsWaitingRoomsInUse)
{
    own(0, 40, 40, 45, 45);
    Room& r = make_room(3, GP_OFFICE, 2, 40, 40, 4, 4, ROOM_BUILDING);
    Room& waiting = make_room(4, GP_OFFICE, 1, 90, 90, 1, 1, 0x83);
    put_marker(41, 40, MARKER_NORTH_WALL);
    build_walls_from_markers(0);
    EXPECT_EQ(r.owner, 0);
    EXPECT_EQ(r.state, ROOM_BUILDING);
    EXPECT_EQ(waiting.state, ROOM_READY);
}

TEST_F(WallsTest, ADeskMarkerPlacesTheDeskAndClearsItsSecondCell)
{
    // The second cells belong to nobody, so only the desk clears them.
    cell(40, 41).owner_bits = 0;
    cell(42, 40).owner_bits = 0;
    put_marker(40, 40, 33); // facing 1: the second cell lies south
    put_marker(40, 41, 33);
    put_marker(41, 40, 32); // facing 0: east
    put_marker(42, 40, 32);
    put_marker(43, 41, 32); // a desk marker elsewhere on nobody's cell stays
    cell(43, 41).owner_bits = 0;
    build_walls_from_markers(0);
    EXPECT_EQ(marker(40, 41), 0);
    EXPECT_EQ(marker(42, 40), 0);
    EXPECT_EQ(marker(43, 41), 32);
}

TEST_F(WallsTest, TheNewRoomGetsItsKindsFloorAndStyle)
{
    make_room(2, GP_OFFICE, 0, 30, 30, 3, 3, ROOM_READY);
    make_room(3, GP_OFFICE, 1, 40, 30, 3, 3, ROOM_BUILDING); // another player's
    make_room(4, 17, 0, 50, 30, 4, 4, ROOM_BUILDING);        // style 5
    make_room(5, GP_OFFICE, 0, 60, 30, 3, 3, ROOM_BUILDING); // not the first
    north_wall(30, 50, 53, WALL_FRESH_NORTH);
    north_wall(34, 50, 53, WALL_FRESH_NORTH);
    lay_room_floor(17, 0);
    EXPECT_EQ(cell(51, 31).floor, room_type(17)->floor_tile);
    EXPECT_EQ(cell(53, 33).floor, room_type(17)->floor_tile);
    EXPECT_EQ(cell(61, 31).floor, 0);
    EXPECT_EQ(cell(41, 31).floor, 0);
    EXPECT_EQ(cell(31, 31).floor, 0);
    // Style 5 turns the fresh north wall into 84 and the south wall into 92.
    EXPECT_EQ(cell(51, 30).north_edge, 84);
    EXPECT_EQ(cell(51, 34).north_edge, 92);
}

// A GP's office at (30, 30), 4 x 4, being rebuilt; a ward shares its east
// wall and a corridor with a fence lies to the south.
struct RemoveWallsTest : BlueprintTest {
    void SetUp() override
    {
        BlueprintTest::SetUp();
        make_room(2, GP_OFFICE, 0, 30, 30, 4, 4);
        make_room(3, WARD, 0, 34, 28, 6, 6);
        wall_box(30, 30, 33, 33);
        wall_box(34, 28, 39, 33);
        cell(31, 34).north_edge = 140;  // a fence piece
        cell(32, 32).north_edge = WALL; // a wall inside
        interface_record().finished_rooms = 5;
    }
};

TEST_F(RemoveWallsTest, TheRoomsOwnWallsGoAndSharedOnesStay)
{
    remove_room_walls(2);
    for (int x = 30; x <= 33; ++x)
        EXPECT_EQ(cell(x, 30).north_edge, 0) << x;
    EXPECT_EQ(cell(30, 34).north_edge, 0);
    EXPECT_EQ(cell(31, 34).north_edge, 140);
    EXPECT_EQ(cell(32, 32).north_edge, 0);
    for (int y = 30; y <= 33; ++y) {
        EXPECT_EQ(cell(30, y).west_edge, 0) << y;
        EXPECT_EQ(cell(34, y).west_edge, WALL) << y; // the ward's west wall
    }
    EXPECT_EQ(cell(35, 28).north_edge, WALL); // the ward is untouched
    EXPECT_EQ(interface_record().finished_rooms, 4);
}

TEST_F(RemoveWallsTest, TheRoomsObjectsAndDoorsGo)
{
    auto put = [](int kind, int x, int y, int facing) {
        const uint16_t t = put_thing(kind, x, y);
        thing_record(t)->facing = static_cast<uint8_t>(facing);
        thing_record(t)->sub_kind = 3;
        return t;
    };
    const uint16_t inside = put(THING_OBJECT, 31, 31, 0);
    const uint16_t top_door = put(THING_ANIMATED_OBJECT, 32, 30, 0);   // in the north wall
    const uint16_t west_door = put(THING_ANIMATED_OBJECT, 30, 32, 3);  // in the west wall
    const uint16_t south_door = put(THING_ANIMATED_OBJECT, 31, 34, 2); // in the south wall
    const uint16_t east_door = put(THING_ANIMATED_OBJECT, 34, 31, 1);  // in the east wall
    const uint16_t beside = put(THING_ANIMATED_OBJECT, 34, 31, 0);     // facing along the ward's wall
    const uint16_t corridor = put(THING_OBJECT, 31, 35, 0);            // outside the room
    remove_room_walls(2);
    for (uint16_t gone : {inside, top_door, west_door, south_door, east_door})
        EXPECT_EQ(thing_record(gone)->kind, THING_FREE) << gone;
    for (uint16_t kept : {beside, corridor})
        EXPECT_NE(thing_record(kept)->kind, THING_FREE) << kept;
}

TEST_F(RemoveWallsTest, ARoomAboveKeepsTheNorthWall)
{
    make_room(4, GP_OFFICE, 0, 30, 26, 4, 4);
    remove_room_walls(2);
    for (int x = 30; x <= 33; ++x)
        EXPECT_EQ(cell(x, 30).north_edge, WALL) << x;
}

TEST_F(RemoveWallsTest, BadRoomsChangeNothing)
{
    const uint32_t before = interface_record().finished_rooms;
    remove_room_walls(0);
    remove_room_walls(MAX_ROOMS);
    EXPECT_EQ(cell(30, 30).north_edge, WALL);
    EXPECT_EQ(interface_record().finished_rooms, before);
}

} // namespace
