/*
 * Tests how a player's blueprint is marked out, checked, confirmed and built. Presses and releases
 * through drag_blueprint grab a corner, an edge or the whole rectangle. confirm_blueprint checks
 * size, cells and access, and on success lays markers, floor and the room record.
 * build_room_from_blueprint then waits in STAGE_PENDING until evict_from_blueprint has sent
 * everyone out and finish_pending_blueprints finds the cells empty. The BlueprintTest fixture
 * gives player 0 columns and rows 20..59 and an entrance door.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "game/core/state_hash.h"
#include "tests/world/blueprint_fixture.h"

namespace {

using BlueprintsTest = BlueprintTest;

// The bytes of every memory area but *MAP.
std::vector<std::vector<uint8_t>> areas_but_the_map()
{
    // Copies every memory area other than AREA_MAP that has data, so a later comparison shows
    // whether blueprint writes reached past the map.
    std::vector<std::vector<uint8_t>> out;
    for (const MemoryArea& a : memory_areas().areas)
        if (&a != &memory_areas().areas[AREA_MAP] && a.data)
            out.emplace_back(a.data, a.data + a.size);
    return out;
}

// Marking out: the rectangle 30..34 x 30..33 exists; a press at `grab`
// followed by a drag to `to` gives the rectangle listed.
TEST_F(BlueprintsTest, APressGrabsACornerAnEdgeOrTheWholeRectangle)
{
    // A corner drag moves that corner while the opposite one stays fixed, then orders the
    // coordinates: grabbing (30, 30) and dragging to (40, 40) leaves the fixed (34, 33) as the new
    // top-left. An edge drag moves one coordinate only. A move shifts the rectangle by the
    // pointer's step: from (32, 31) to (35, 33) adds (3, 2).
    const struct {
        const char* what;
        int grab_x, grab_y, to_x, to_y;
        int drag;
        int x1, y1, x2, y2;
    } cases[] = {
        {"outside starts anew", 40, 41, 40, 41, DRAG_CORNER, 40, 41, 40, 41},
        {"outside, then dragged", 40, 41, 37, 45, DRAG_CORNER, 37, 41, 40, 45},
        {"top-left corner", 30, 30, 28, 29, DRAG_CORNER, 28, 29, 34, 33},
        {"bottom-left corner", 30, 33, 29, 36, DRAG_CORNER, 29, 30, 34, 36},
        {"top-right corner", 34, 30, 36, 28, DRAG_CORNER, 30, 28, 36, 33},
        {"bottom-right corner", 34, 33, 37, 37, DRAG_CORNER, 30, 30, 37, 37},
        {"a corner dragged past the fixed one", 30, 30, 40, 40, DRAG_CORNER, 34, 33, 40, 40},
        {"left edge", 30, 31, 27, 45, DRAG_EDGE, 27, 30, 34, 33},
        {"right edge", 34, 31, 38, 2, DRAG_EDGE, 30, 30, 38, 33},
        {"top edge", 32, 30, 1, 25, DRAG_EDGE, 30, 25, 34, 33},
        {"bottom edge", 32, 33, 99, 36, DRAG_EDGE, 30, 30, 34, 36},
        {"the right edge dragged past the left", 34, 32, 26, 32, DRAG_EDGE, 26, 30, 30, 33},
        {"inside moves it", 32, 31, 35, 33, DRAG_MOVE, 33, 32, 37, 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(0, GP_OFFICE);
        mark_out(0, 30, 30, 34, 33);
        press(0, c.grab_x, c.grab_y);
        EXPECT_EQ(blueprint(0).drag, c.drag);
        EXPECT_EQ(blueprint(0).show, SHOW_MARKING_OUT);
        press(0, c.to_x, c.to_y);
        expect_rect(0, c.x1, c.y1, c.x2, c.y2);
        release(0, c.to_x, c.to_y);
        EXPECT_EQ(blueprint(0).drag, DRAG_NONE);
    }
}

TEST_F(BlueprintsTest, ThePointerShowsWhatAPressWouldGrab)
{
    // A release with no drag in progress returns the kind of pointer a press there would show.
    const struct {
        int x, y;
        int kind;
    } cases[] = {
        {29, 31, POINTER_OUTSIDE},         {30, 30, POINTER_CORNER},          {34, 33, POINTER_CORNER},
        {32, 30, POINTER_TOP_BOTTOM_EDGE}, {31, 33, POINTER_TOP_BOTTOM_EDGE}, {30, 31, POINTER_SIDE_EDGE},
        {34, 32, POINTER_SIDE_EDGE},       {32, 31, POINTER_INSIDE},
    };
    start(0, GP_OFFICE);
    mark_out(0, 30, 30, 34, 33);
    for (const auto& c : cases)
        EXPECT_EQ(release(0, c.x, c.y), c.kind) << c.x << "," << c.y;
    // The release that ends a drag shows nothing.
    press(0, 32, 31);
    EXPECT_EQ(release(0, 32, 31), 0);
}

// The move and every write round a blueprint against each edge of the map
// keep to the map: the rectangle keeps its size, and nothing outside *MAP
// changes.
TEST_F(BlueprintsTest, DraggingAgainstEveryMapEdgeStaysOnTheMap)
{
    // The 5 x 4 rectangle is clamped so that it stays whole on the 128 x 128 map. Its top-left can
    // reach at most (123, 124), which is 127 - 4 and 127 - 3. Dragging from (62, 62) to (64, 0)
    // shifts it by (+2, -62), which clamps to (62, 0).
    const struct {
        int x, y;
        int x1, y1;
    } cases[] = {
        {0, 0, 0, 0},   {127, 0, 123, 0},   {0, 127, 0, 124}, {127, 127, 123, 124},
        {0, 64, 0, 62}, {127, 64, 123, 62}, {64, 0, 62, 0},   {64, 127, 62, 124},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        start(0, GP_OFFICE);
        mark_out(0, 60, 60, 64, 63); // 5 x 4, grabbed at its inside (62, 62)
        press(0, 62, 62);
        press(0, c.x, c.y);
        expect_rect(0, c.x1, c.y1, c.x1 + 4, c.y1 + 3);
        // The grabbed point moved with the rectangle, so moving back brings
        // the rectangle back under the pointer.
        const Blueprint& b = blueprint(0);
        EXPECT_TRUE(b.anchor_x >= b.x1 && b.anchor_x <= b.x2 && b.anchor_y >= b.y1 && b.anchor_y <= b.y2);
        // One cell left of the anchor moves the rectangle one column left, unless it already sits
        // at column 0.
        press(0, b.anchor_x - 1, b.anchor_y);
        expect_rect(0, c.x1 == 0 ? 0 : c.x1 - 1, c.y1, (c.x1 == 0 ? 0 : c.x1 - 1) + 4, c.y1 + 3);
        release(0, c.x, c.y);

        // The map writes below are run against a rectangle the clamp has left against the map
        // edge, and areas_but_the_map() must come out the same afterwards.
        const std::vector<std::vector<uint8_t>> others = areas_but_the_map();
        const Blueprint now = b;
        write_blueprint_marks(now.x1, now.y1, now.x2, now.y2, 1);
        mark_blueprint_outline(0, 1);
        EXPECT_EQ(check_blueprint_access(0), 1);
        mark_blueprint_outline(0, 0);
        erase_blueprint_marks(0);
        EXPECT_TRUE(areas_but_the_map() == others);
    }
}

TEST_F(BlueprintsTest, ABlueprintNeedsRoomForItsSouthAndEastWallsOnTheMap)
{
    // The first two rectangles reach column 127 or row 127, so the east or south wall would fall
    // off the map and the cell check refuses them. 119..126 leaves room for both walls.
    own(0, 100, 100, 127, 127);
    for (const auto& r : {std::array<int, 4>{120, 120, 127, 124}, std::array<int, 4>{120, 123, 124, 127}}) {
        start(0, GP_OFFICE);
        mark_out(0, r[0], r[1], r[2], r[3]);
        EXPECT_EQ(confirm_blueprint(0), 0);
        EXPECT_NE(blueprint_state().problems & BP_BAD_CELL, 0);
    }
    mark_out(0, 119, 119, 126, 126);
    EXPECT_EQ(confirm_blueprint(0), 1);
}

TEST_F(BlueprintsTest, TheRoomKindsMinimumSizeDecides)
{
    const struct {
        int w, h;
        int accepted;
    } cases[] = {{4, 4, 1}, {3, 4, 0}, {4, 3, 0}, {9, 4, 1}};
    for (const auto& c : cases) {
        const uint16_t room = start(0, GP_OFFICE);
        mark_out(0, 30, 30, 30 + c.w - 1, 30 + c.h - 1);
        EXPECT_EQ(confirm_blueprint(0), c.accepted) << c.w << "x" << c.h;
        EXPECT_EQ((blueprint_state().problems & BP_TOO_SMALL) != 0, !c.accepted);
        EXPECT_EQ(blueprint_state().refusal, c.accepted ? 0 : ADVISOR_BLUEPRINT_REFUSED);
        EXPECT_EQ(blueprint(0).build_state, c.accepted ? STAGE_OUTLINED : STAGE_IDLE);
        // Erasing the marks and clearing the room's kind lets the next case mark out the same
        // cells with a new room record.
        erase_blueprint_marks(0);
        room_record(room)->kind = 0;
    }
}

TEST_F(BlueprintsTest, WhatMayStandUnderABlueprint)
{
    const struct {
        const char* what;
        void (*set_up)(BlueprintTest&);
        int accepted;
        uint8_t problems;
    } cases[] = {
        {"a staff member", [](BlueprintTest&) { put_thing(THING_STAFF, 32, 32); }, 1, 0},
        {"a patient", [](BlueprintTest&) { put_thing(THING_PATIENT, 31, 33); }, 1, 0},
        {"an object thing", [](BlueprintTest&) { put_thing(THING_OBJECT, 32, 32); }, 0, BP_BAD_CELL},
        {"a door thing behind a person",
         [](BlueprintTest&) {
             // The object thing is put in first, so the staff member stands in front of it on the
             // cell; the blueprint must still be refused for the object.
             put_thing(THING_ANIMATED_OBJECT, 32, 32);
             put_thing(THING_STAFF, 32, 32);
         },
         0, BP_BAD_CELL},
        {"an object's footprint", [](BlueprintTest&) { cell(33, 31).flags = CELL_OBJECT_FOOTPRINT; }, 0, 0},
        {"an object's use cell", [](BlueprintTest&) { cell(33, 31).flags = CELL_OBJECT_USE; }, 0, 0},
        {"land outside", [](BlueprintTest&) { cell(30, 30).owner_bits |= OWNER_OUTSIDE; }, 0, BP_BAD_CELL},
        {"another player's land", [](BlueprintTest&) { own(1, 33, 33, 33, 33); }, 0, BP_BAD_CELL},
        {"land shared with another player", [](BlueprintTest&) { cell(33, 33).owner_bits = 0x03; }, 1, 0},
        {"a room", [](BlueprintTest&) { make_room(5, GP_OFFICE, 0, 33, 33, 4, 4); }, 0, BP_BAD_CELL},
        {"a room under its last column", [](BlueprintTest&) { make_room(5, GP_OFFICE, 0, 34, 30, 4, 4); }, 0,
         BP_BAD_CELL},
        {"a room's plain wall shared",
         [](BlueprintTest&) {
             // The room's west wall at column 35 is also the blueprint's east wall; a plain wall
             // there is accepted, but a window wall in the same place is refused.
             make_room(5, GP_OFFICE, 0, 35, 30, 4, 4);
             west_wall(35, 30, 33);
         },
         1, 0},
        {"a window wall beside it", [](BlueprintTest&) { west_wall(35, 30, 33, WINDOW); }, 0, 0},
        {"a window wall along its south side", [](BlueprintTest&) { north_wall(34, 31, 31, WINDOW); }, 0, 0},
        {"a window wall across it", [](BlueprintTest&) { north_wall(32, 30, 30, WINDOW); }, 0, 0},
        {"a window wall beyond its corner", [](BlueprintTest&) { cell(35, 34).west_edge = WINDOW; }, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case, so no cell, thing or room from an earlier case stays
        // behind.
        TearDown();
        SetUp();
        c.set_up(*this);
        start(0, GP_OFFICE);
        mark_out(0, 30, 30, 34, 33);
        EXPECT_EQ(confirm_blueprint(0), c.accepted);
        EXPECT_EQ(blueprint_state().problems, c.problems);
    }
}

// The hospital split by a wall along row 40 with one gap at columns 30..33;
// a ready room's door lies beyond it.
struct AccessTest : BlueprintTest {
    void SetUp() override
    {
        BlueprintTest::SetUp();
        // North walls on row 40 with a gap at columns 30..33, plus a box round the hospital, so
        // the ready room's door at (51, 51) is reached only through that gap.
        north_wall(40, HOSPITAL_FIRST, 29);
        north_wall(40, 34, HOSPITAL_LAST);
        wall_box(HOSPITAL_FIRST, HOSPITAL_FIRST, HOSPITAL_LAST, HOSPITAL_LAST);
        Room& r = make_room(2, GP_OFFICE, 0, 50, 52, 4, 4);
        r.door_cell = static_cast<uint16_t>(cell_index(51, 51));
    }
};

TEST_F(AccessTest, ABlueprintOverTheOnlyPathToADoorIsRefused)
{
    start(0, GP_OFFICE);
    // Columns 28..35 cover the whole gap, so the room's door can no longer be reached and
    // confirming is refused with ADVISOR_BLUEPRINT_CUTS_OFF.
    mark_out(0, 28, 38, 35, 42);
    EXPECT_EQ(confirm_blueprint(0), 0);
    EXPECT_EQ(blueprint_state().refusal, ADVISOR_BLUEPRINT_CUTS_OFF);
    // The test marked the outline for its duration only.
    EXPECT_EQ(cell(30, 38).north_edge, 0);
    EXPECT_EQ(cell(28, 39).west_edge, 0);

    // Beside the gap the way stays open.
    mark_out(0, 36, 42, 40, 46);
    EXPECT_EQ(confirm_blueprint(0), 1);
}

TEST_F(AccessTest, RoomsAreReachedInTurnAndDesksByBothUseCells)
{
    EXPECT_EQ(blueprint_keeps_access(0), 1);
    // Another player's room, a room being built and a reception room are
    // not looked at.
    for (const auto& [index, kind, owner, state] :
         {std::array<int, 4>{3, GP_OFFICE, 1, ROOM_READY}, std::array<int, 4>{4, GP_OFFICE, 0, ROOM_BUILDING},
          std::array<int, 4>{5, ROOM_RECEPTION, 0, ROOM_READY}}) {
        Room& r = make_room(index, kind, owner, 100, 100, 1, 1, state);
        // Door cell (110, 110) lies outside the hospital's wall box, so a room that is checked
        // with this door fails access.
        r.door_cell = static_cast<uint16_t>(cell_index(110, 110)); // shut off by the hospital's walls
    }
    EXPECT_EQ(blueprint_keeps_access(0), 1);
    // Room 6 is player 0's own ready GP office with the unreachable door, so access now fails.
    make_room(6, GP_OFFICE, 0, 100, 100, 1, 1).door_cell = static_cast<uint16_t>(cell_index(110, 110));
    EXPECT_EQ(blueprint_keeps_access(0), 0);
    room_record(6)->kind = 0;

    const uint16_t desk = put_thing(THING_OBJECT, 25, 25);
    thing_record(desk)->sub_kind = 11;
    thing_record(desk)->object.use_cells[0] = static_cast<uint16_t>(cell_index(25, 26));
    // One use cell of the desk is reachable and one is not; access fails, so both must be
    // reachable. Once the desk belongs to player 1 it is no longer checked.
    thing_record(desk)->object.use_cells[1] = static_cast<uint16_t>(cell_index(110, 110));
    EXPECT_EQ(blueprint_keeps_access(0), 0);
    thing_record(desk)->owner = 1;
    EXPECT_EQ(blueprint_keeps_access(0), 1);
}

TEST_F(BlueprintsTest, ConfirmingLaysTheMarkersTheFloorAndTheRoom)
{
    // Tick 777 should come out as the room's built_tick, and floor 5 at the top-left as
    // saved_floor.
    game_clock().tick = 777;
    cell(30, 30).floor = 5;
    cell(31, 31).tile_bits = 0x7F;
    const uint16_t room = confirmed(0, WARD, 30, 30, 35, 35);
    const Blueprint& b = blueprint(0);
    EXPECT_EQ(b.build_state, STAGE_OUTLINED);
    EXPECT_EQ(b.door_stage, 0); // a ward has a double door
    EXPECT_EQ(b.show, SHOW_HIDDEN);
    EXPECT_EQ(b.saved_floor, 5);
    const Room& r = *room_record(room);
    EXPECT_EQ(+r.top_left_cell, cell_index(30, 30));
    EXPECT_EQ(r.width, 6);
    EXPECT_EQ(r.height, 6);
    EXPECT_EQ(+r.built_tick, 777);
    EXPECT_EQ(cell(31, 31).tile_bits, 0x20) << "the derived bits cleared, the litter swept";

    // The wall markers: the corner, the north walls of the first row and
    // of the row below, the west walls of the first column and of the
    // column beyond; none at the far corner.
    for (int y = 29; y <= 37; ++y)
        for (int x = 29; x <= 37; ++x) {
            // Markers lie on the rectangle's first row and column and on row 36 and column 36 just
            // past it, but not at (36, 36).
            int expected = 0;
            if (x == 30 && y == 30)
                expected = MARKER_CORNER_WALL;
            else if ((y == 30 || y == 36) && x >= 30 && x <= 35)
                expected = MARKER_NORTH_WALL;
            else if ((x == 30 || x == 36) && y >= 30 && y <= 35)
                expected = MARKER_WEST_WALL;
            EXPECT_EQ(marker(x, y), expected) << x << "," << y;
        }
    // The outline is marked on the boundary edges.
    EXPECT_EQ(cell(33, 30).north_edge, EDGE_MARK_NORTH);
    EXPECT_EQ(cell(33, 36).north_edge, EDGE_MARK_NORTH);
    EXPECT_EQ(cell(30, 33).west_edge, EDGE_MARK_WEST);
    EXPECT_EQ(cell(36, 33).west_edge, EDGE_MARK_WEST);
    EXPECT_EQ(cell(33, 33).north_edge, 0);
}

TEST_F(BlueprintsTest, EvenSidesShowFourCentreTiles)
{
    const struct {
        int w, h;
        bool centre;
    } cases[] = {{6, 6, true}, {5, 6, false}, {6, 5, false}, {4, 8, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        // Writes the marks directly, without a blueprint, to test the floor pattern alone.
        write_blueprint_marks(40, 40, 40 + c.w - 1, 40 + c.h - 1, 1);
        int centre_tiles = 0;
        for (int y = 40; y < 40 + c.h; ++y)
            for (int x = 40; x < 40 + c.w; ++x) {
                const uint8_t f = cell(x, y).floor;
                EXPECT_EQ(block_flags(f), BLOCK_BLUEPRINT);
                centre_tiles += f != FLOOR_BLUEPRINT;
            }
        EXPECT_EQ(centre_tiles, c.centre ? 4 : 0);
        if (c.centre) {
            // The centre is the 2 x 2 block round (w/2, h/2): for 6 x 6, cells 42..43 in each
            // direction.
            const int cx = 40 + c.w / 2, cy = 40 + c.h / 2;
            EXPECT_EQ(cell(cx - 1, cy - 1).floor, FLOOR_CENTRE_TOP_LEFT);
            EXPECT_EQ(cell(cx, cy - 1).floor, FLOOR_CENTRE_TOP_RIGHT);
            EXPECT_EQ(cell(cx - 1, cy).floor, FLOOR_CENTRE_BOTTOM_LEFT);
            EXPECT_EQ(cell(cx, cy).floor, FLOOR_CENTRE_BOTTOM_RIGHT);
        }
        // Clears the markers before the next case writes over the same cells.
        clear_cell_markers(40, 40, 50, 50);
    }
}

TEST_F(BlueprintsTest, ErasingPutsTheMapBack)
{
    for (int y = 29; y <= 36; ++y)
        for (int x = 29; x <= 36; ++x)
            cell(x, y).floor = 2;
    // A north-edge mark already there before the blueprint must still be there once the blueprint
    // is erased.
    cell(33, 30).north_edge = EDGE_MARK_NORTH; // an object's use mark stays
    std::vector<MapCell> before(map_cells(), map_cells() + MAP_CELLS);
    confirmed(0, GP_OFFICE, 30, 30, 35, 34);
    erase_blueprint_marks(0);
    // Every cell must be back byte for byte, floors and edge marks included.
    EXPECT_EQ(std::memcmp(before.data(), map_cells(), sizeof(MapCell) * MAP_CELLS), 0);
    EXPECT_EQ(blueprint(0).show, SHOW_MARKING_OUT);
    EXPECT_EQ(blueprint(0).build_state, STAGE_IDLE);
}

TEST_F(BlueprintsTest, ConfirmingWithoutARoomRecordIsRefused)
{
    // The room is never allocated, so this blueprint has no room record.
    start_blueprint(0, GP_OFFICE); // the room table was full
    mark_out(0, 30, 30, 34, 34);
    // An unchanged world hash shows that neither the refused confirm nor the build touched the
    // world.
    const uint32_t before = world_state_hash();
    EXPECT_EQ(confirm_blueprint(0), 0);
    EXPECT_EQ(world_state_hash(), before);
    build_room_from_blueprint(0);
    EXPECT_EQ(world_state_hash(), before);
}

TEST_F(BlueprintsTest, TheWallsWaitUntilNobodyStandsInside)
{
    const uint16_t room = confirmed(0, GP_OFFICE, 30, 30, 35, 35);
    // Both people stand inside 30..35 x 30..35, so the build waits in STAGE_PENDING with only the
    // outline marks laid.
    const uint16_t patient = put_thing(THING_PATIENT, 31, 31);
    const uint16_t staff = put_thing(THING_STAFF, 34, 33);
    thing_record(patient)->state = 20;
    thing_record(staff)->state = 40;
    build_room_from_blueprint(0);
    EXPECT_EQ(blueprint(0).build_state, STAGE_PENDING);
    EXPECT_EQ(cell(32, 30).north_edge, EDGE_MARK_NORTH);

    // Both are sent out: the patient, as near the top as the left, by the
    // left side in its own row; the staff member by the right side.
    EXPECT_EQ(evict_from_blueprint(patient), 1);
    EXPECT_EQ(evict_from_blueprint(staff), 1);
    const Thing& p = *thing_record(patient);
    const Thing& s = *thing_record(staff);
    EXPECT_EQ(p.state, 64);
    EXPECT_EQ(p.saved_state, 20);
    // The patient at (31, 31) is two cells from both the left and top sides; it leaves by the
    // left, one column outside, in its own row.
    EXPECT_EQ(p.saved_dest_x, 29);
    EXPECT_EQ(p.saved_dest_y, 31);
    EXPECT_EQ(s.state, 76);
    EXPECT_EQ(s.saved_state, 40);
    EXPECT_EQ(s.saved_dest_x, 36);
    EXPECT_EQ(s.saved_dest_y, 33);

    finish_pending_blueprints();
    EXPECT_EQ(blueprint(0).build_state, STAGE_PENDING);
    // Positions are in 256ths of a cell, and 128 places the person at the cell's centre. The build
    // finishes only after both people are outside.
    move_thing(patient, 29 * 256 + 128, 31 * 256 + 128);
    finish_pending_blueprints();
    EXPECT_EQ(blueprint(0).build_state, STAGE_PENDING);
    move_thing(staff, 36 * 256 + 128, 33 * 256 + 128);
    finish_pending_blueprints();
    EXPECT_EQ(blueprint(0).build_state, STAGE_IDLE);
    EXPECT_EQ(cell(32, 30).north_edge, 80); // built, and restyled in style 3
    EXPECT_EQ(cell(32, 36).north_edge, 88);
    EXPECT_EQ(cell(32, 32).floor, room_type(GP_OFFICE)->floor_tile);
    EXPECT_EQ(room_record(room)->owner, 0);
    // Standing outside now, nobody is sent anywhere.
    EXPECT_EQ(evict_from_blueprint(patient), 0);
}

TEST_F(BlueprintsTest, EvictionTriesTheNearestSidesAndOnlyReachableCells)
{
    confirmed(0, GP_OFFICE, 30, 30, 35, 35);
    // The left side is outside land, the top side another room: the person
    // at (31, 32) goes out by the bottom (distance 3) after both fail.
    for (int y = 30; y <= 35; ++y)
        cell(29, y).owner_bits |= OWNER_OUTSIDE;
    // This room spans rows 25..29, so it covers the cells along the blueprint's top side.
    make_room(5, GP_OFFICE, 0, 28, 25, 10, 5);
    const uint16_t person = put_thing(THING_PATIENT, 31, 32);
    const uint32_t seed = random_state().main_seed;
    EXPECT_EQ(evict_from_blueprint(person), 1);
    // The main seed moves, so drawing the later candidates uses up random numbers and the run
    // depends on the seed.
    EXPECT_NE(random_state().main_seed, seed); // later candidates are drawn
    const Thing& t = *thing_record(person);
    EXPECT_EQ(t.saved_dest_y, 36);
    EXPECT_GE(t.saved_dest_x, 30);
    EXPECT_LE(t.saved_dest_x, 35);
    EXPECT_EQ(t.saved_dest_x, 31); // its own column comes first and is free
}

TEST_F(BlueprintsTest, AnEvictionWithNoWayOutLeavesThePersonAlone)
{
    confirmed(0, GP_OFFICE, 30, 30, 35, 35);
    // Every cell around the rectangle is outside land, so no side offers a cell to go to.
    for (int i = 29; i <= 36; ++i) {
        cell(i, 29).owner_bits |= OWNER_OUTSIDE;
        cell(i, 36).owner_bits |= OWNER_OUTSIDE;
        cell(29, i).owner_bits |= OWNER_OUTSIDE;
        cell(36, i).owner_bits |= OWNER_OUTSIDE;
    }
    const uint16_t person = put_thing(THING_STAFF, 32, 32);
    thing_record(person)->state = 40;
    EXPECT_EQ(evict_from_blueprint(person), 0);
    // A failed eviction leaves the person's state as it was.
    EXPECT_EQ(thing_record(person)->state, 40);
    // Only the owner's blueprint counts.
    thing_record(person)->owner = 1;
    EXPECT_EQ(evict_from_blueprint(person), 0);
}

TEST_F(BlueprintsTest, NetworkGamesBuildEveryPlayersPendingBlueprint)
{
    player_state().player_count = 2;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        // Each player gets its own 8 x 8 plot at columns 20+10p, rows 70..77, and one confirmed,
        // built blueprint there.
        own(p, 20 + 10 * p, 70, 27 + 10 * p, 77);
        hospital(p).in_game = IN_GAME;
        confirmed(p, GP_OFFICE, 21 + 10 * p, 71, 25 + 10 * p, 75);
        build_room_from_blueprint(p);
        // Forced back to pending, with the corner's marker set again and its edge cleared, so a
        // non-zero edge afterwards shows that finish_pending_blueprints built that player's room
        // again.
        blueprint(p).build_state = STAGE_PENDING;
        set_cell_marker(cell_index(21 + 10 * p, 71), MARKER_CORNER_WALL, 0);
        cell(21 + 10 * p, 71).north_edge = 0;
    }
    // Player 2 is out of the game, so its pending blueprint is left alone.
    hospital(2).in_game = 0;
    finish_pending_blueprints();
    for (int p = 0; p < MAX_PLAYERS; ++p)
        EXPECT_EQ(cell(21 + 10 * p, 71).north_edge != 0, p != 2) << p;
    EXPECT_EQ(blueprint(2).build_state, STAGE_PENDING);

    // A single-player game builds player 0's only.
    player_state().player_count = 1;
    hospital(2).in_game = IN_GAME;
    blueprint(0).build_state = STAGE_PENDING;
    finish_pending_blueprints();
    EXPECT_EQ(blueprint(0).build_state, STAGE_IDLE);
    EXPECT_EQ(blueprint(2).build_state, STAGE_PENDING);
}

} // namespace
