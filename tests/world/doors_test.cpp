#include <gtest/gtest.h>

#include "game/core/state_hash.h"
#include "tests/world/blueprint_fixture.h"

namespace {

struct DoorsTest : BlueprintTest {
    static void find(int p, int x, int y) { find_blueprint_door_position(static_cast<uint16_t>(cell_index(x, y)), p); }
    static int door_x(int p) { return cell_column(blueprint(p).door_pos); }
    static int door_y(int p) { return cell_row(blueprint(p).door_pos); }
};

// A GP's office of 6 x 5 at (30, 30): single door, then windows.
TEST_F(DoorsTest, TheNearestWallCellToThePointerIsChosen)
{
    confirmed(0, GP_OFFICE, 30, 30, 35, 34);
    const struct {
        int px, py;
        int x, y;
        int row;
    } cases[] = {
        {33, 27, 33, 30, SIDE_TOP + 4},   {32, 39, 32, 35, SIDE_BOTTOM + 4}, {26, 32, 30, 32, SIDE_LEFT + 4},
        {40, 33, 36, 33, SIDE_RIGHT + 4}, {34, 20, 34, 30, SIDE_TOP + 4}, // the far end of the range
        {29, 29, 30, 31, SIDE_LEFT + 4}, // as near the left wall as the top: the side walls come first
        {30, 30, 30, 31, SIDE_LEFT + 4}, // the corner itself is never a door cell
    };
    for (const auto& c : cases) {
        find(0, c.px, c.py);
        EXPECT_EQ(door_x(0), c.x) << c.px << "," << c.py;
        EXPECT_EQ(door_y(0), c.y) << c.px << "," << c.py;
        EXPECT_EQ(blueprint(0).door_row, c.row) << c.px << "," << c.py;
        EXPECT_EQ(door_state().preview_refused[0], 0);
    }
}

TEST_F(DoorsTest, ADoubleDoorNeedsAWallBesideItsFirstCell)
{
    // A ward's outline, 4 wide and 3 high, laid by hand (wards are bigger):
    // the top wall's only column, 1, has the corner marker to its left, and
    // the side walls are too short, so the bottom wall takes the door.
    const uint16_t room = start(0, WARD);
    write_blueprint_marks(30, 30, 33, 32, 1);
    Room& r = *room_record(room);
    r.top_left_cell = static_cast<uint16_t>(cell_index(30, 30));
    r.width = 4;
    r.height = 3;
    blueprint(0).door_stage = 0;
    find(0, 31, 25);
    EXPECT_EQ(blueprint(0).door_row, SIDE_BOTTOM);
    EXPECT_EQ(door_x(0), 31);
    EXPECT_EQ(door_y(0), 33);

    // Five wide, the top wall has room at column 2.
    clear_cell_markers(30, 30, 40, 40);
    write_blueprint_marks(30, 30, 34, 32, 1);
    r.width = 5;
    find(0, 31, 25);
    EXPECT_EQ(blueprint(0).door_row, SIDE_TOP);
    EXPECT_EQ(door_x(0), 32);
    EXPECT_EQ(door_y(0), 30);
}

TEST_F(DoorsTest, ARefusedPreviewMakesThePlacementDoNothing)
{
    const struct {
        const char* what;
        void (*set_up)();
    } cases[] = {
        {"the cell in front is outside", [] { cell(33, 29).owner_bits |= OWNER_OUTSIDE; }},
        {"the cell in front is in a room", [] { make_room(5, GP_OFFICE, 0, 31, 25, 4, 5); }},
        {"an object stands on the door cell", [] { cell(33, 30).flags |= CELL_OBJECT_OTHER; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        confirmed(0, GP_OFFICE, 30, 30, 35, 34);
        c.set_up();
        find(0, 33, 27);
        EXPECT_EQ(door_state().preview_refused[0], 1);
        // The choice is kept, refused or not.
        EXPECT_EQ(door_x(0), 33);
        EXPECT_EQ(door_y(0), 30);
        EXPECT_EQ(door_preview().count, 1);
        EXPECT_EQ(door_preview().refused[0], 1);
        const uint32_t before = world_state_hash();
        EXPECT_EQ(place_blueprint_door(0, 0), DOOR_REFUSED);
        EXPECT_EQ(world_state_hash(), before);
    }
}

TEST_F(DoorsTest, PlacingTheDoorRecordsItAndMovesOnToWindows)
{
    const uint16_t room = confirmed(0, GP_OFFICE, 30, 30, 35, 34);
    find(0, 32, 39);
    EXPECT_EQ(place_blueprint_door(0, 0), DOOR_PLACED);
    EXPECT_EQ(marker(32, 35), 6);      // the bottom wall's door marker
    EXPECT_EQ(cell(32, 34).floor, 29); // its floor lies on the inside cell
    EXPECT_EQ(+room_record(room)->door_cell, cell_index(32, 35));
    EXPECT_EQ(+room_record(room)->door_cell_2, cell_index(32, 34));
    EXPECT_EQ(blueprint(0).door_stage, DOOR_STAGE_WINDOWS);
    EXPECT_EQ(room_record(room)->window_count, 0);

    // Windows may not go where the door is.
    find(0, 32, 39);
    EXPECT_EQ(blueprint(0).door_row, SIDE_BOTTOM + 8);
    EXPECT_EQ(door_state().preview_refused[0], 1);
}

TEST_F(DoorsTest, AWindowPlacedAndRemovedLeavesTheCountAsItWas)
{
    const uint16_t room = confirmed(0, GP_OFFICE, 30, 30, 35, 34);
    find(0, 32, 39);
    place_blueprint_door(0, 0);
    room_record(room)->window_count = 3;

    // Removing where there is no window changes nothing.
    find(0, 26, 32);
    const uint32_t before = world_state_hash();
    EXPECT_EQ(place_blueprint_door(0, 1), DOOR_NOTHING);
    EXPECT_EQ(world_state_hash(), before);

    EXPECT_EQ(place_blueprint_door(0, 0), WINDOW_PLACED);
    EXPECT_EQ(marker(30, 32), 9); // a west-wall window
    EXPECT_EQ(cell(30, 32).floor, 35);
    EXPECT_EQ(room_record(room)->window_count, 4);
    // A second window in the same place is not counted again.
    EXPECT_EQ(place_blueprint_door(0, 0), WINDOW_ALREADY_THERE);
    EXPECT_EQ(room_record(room)->window_count, 4);

    EXPECT_EQ(place_blueprint_door(0, 1), WINDOW_REMOVED);
    EXPECT_EQ(marker(30, 32), MARKER_WEST_WALL);
    EXPECT_EQ(cell(30, 32).floor, FLOOR_BLUEPRINT);
    EXPECT_EQ(room_record(room)->window_count, 3);
}

TEST_F(DoorsTest, ADoorMarkerOnACornerIsTheOneSixHigher)
{
    confirmed(0, GP_OFFICE, 30, 30, 35, 34);
    Blueprint& b = blueprint(0);
    b.door_pos = static_cast<uint16_t>(cell_index(30, 30)); // the corner marker 3
    b.door_row = SIDE_TOP + 4;
    place_blueprint_door(0, 0);
    EXPECT_EQ(marker(30, 30), 4 + 6);
}

TEST_F(DoorsTest, ADoorThatWouldCutOffARoomIsRefused)
{
    confirmed(0, GP_OFFICE, 30, 30, 35, 34);
    find(0, 32, 39);
    // A ready room whose door nobody can reach.
    wall_box(50, 50, 52, 52);
    make_room(6, GP_OFFICE, 0, 53, 53, 4, 4).door_cell = static_cast<uint16_t>(cell_index(51, 51));
    EXPECT_EQ(place_blueprint_door(0, 0), DOOR_CUTS_OFF);
    EXPECT_EQ(marker(32, 35), MARKER_NORTH_WALL);
    EXPECT_EQ(blueprint(0).door_stage, 1);
}

TEST_F(DoorsTest, RecordsFromASaveThatPointOffTheMapAreLeftAlone)
{
    const uint16_t room = confirmed(0, GP_OFFICE, 30, 30, 35, 34);
    const struct {
        int pos;
        int row;
    } cases[] = {{MAP_CELLS - 1, SIDE_RIGHT}, {0, SIDE_TOP + 4}, {100, 15}, {100, 200}};
    for (const auto& c : cases) {
        blueprint(0).door_pos = static_cast<uint16_t>(c.pos);
        blueprint(0).door_row = static_cast<uint8_t>(c.row);
        blueprint(0).door_stage = 0;
        const uint32_t before = world_state_hash();
        EXPECT_EQ(place_blueprint_door(0, 0), DOOR_NOTHING);
        EXPECT_EQ(world_state_hash(), before) << c.pos << " " << c.row;
    }
    blueprint(0).door_stage = 7;
    find(0, 33, 27);
    EXPECT_EQ(+blueprint(0).door_pos, 100);
    room_record(room)->top_left_cell = static_cast<uint16_t>(cell_index(120, 126));
    blueprint(0).door_stage = 1;
    find(0, 127, 127); // candidates off the map are passed over
    EXPECT_LT(+blueprint(0).door_pos, MAP_CELLS);
}

// The two halves of a ward's double door at (30, 30), 6 x 6, on each wall:
// the first half stands on the door cell, or else on the inner door cell.
TEST_F(DoorsTest, TheHalvesOfADoubleDoorAreLinked)
{
    const struct {
        int facing;
        int door_x, door_y, inner_x, inner_y; // the room's door cells
        int first_x, first_y, second_x, second_y;
        bool sideways;
    } cases[] = {
        {0, 32, 29, 32, 30, 32, 30, 31, 30, false}, // top wall
        {2, 32, 36, 32, 35, 32, 36, 31, 36, false}, // bottom wall
        {1, 36, 32, 35, 32, 36, 32, 36, 31, true},  // right wall
        {3, 29, 32, 30, 32, 30, 32, 30, 31, true},  // left wall
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.facing);
        TearDown();
        SetUp();
        Room& r = make_room(2, WARD, 0, 30, 30, 6, 6);
        r.door_cell = static_cast<uint16_t>(cell_index(c.door_x, c.door_y));
        r.door_cell_2 = static_cast<uint16_t>(cell_index(c.inner_x, c.inner_y));
        auto door = [&](int x, int y, int room) {
            const uint16_t d = put_thing(THING_ANIMATED_OBJECT, x, y);
            thing_record(d)->object.room = static_cast<uint16_t>(room);
            thing_record(d)->facing = static_cast<uint8_t>(c.facing);
            return d;
        };
        const uint16_t second = door(c.second_x, c.second_y, 2);
        const uint16_t other_room = door(c.second_x, c.second_y, 3); // first in the cell's list
        const uint16_t first = door(c.first_x, c.first_y, 2);
        pair_double_door(2);
        EXPECT_EQ(thing_record(second)->kind, THING_OBJECT);
        EXPECT_EQ(thing_record(first)->kind, THING_ANIMATED_OBJECT);
        EXPECT_EQ(+thing_record(first)->object.after_frame, second);
        EXPECT_EQ(+thing_record(second)->object.door_first_half, first);
        EXPECT_EQ(thing_record(other_room)->kind, THING_ANIMATED_OBJECT);
        EXPECT_EQ((cell(c.first_x - 1, c.first_y + 1).flags & 0x20) != 0, c.sideways);
        EXPECT_EQ((cell(c.second_x - 1, c.second_y + 1).flags & 0x20) != 0, c.sideways);
    }
}

} // namespace
