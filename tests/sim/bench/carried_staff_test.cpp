// Where a carried staff member may be put down: the pointer's test of the
// cell under it (the put-down command itself checks only whose land the
// cell is), on a hospital the bench built with real rooms and furniture.
#include <string>
#include <vector>

#include "game/core/map_changes.h"
#include "game/sim/staff.h"
#include "game/view/view_mouse.h"
#include "game/view/world_view.h"
#include "sim_bench.h"

namespace {

// The room kind code that build_room is given for the psychiatry room.
constexpr int ROOM_PSYCHIATRY = 8;

struct CarriedStaffBench : SimBench {
    // The kind's first applicant hired and held by player 0.
    uint16_t carry(int kind)
    {
        // Hiring by command and running one frame lets the game process it; the test then expects
        // the hired applicant to be the thing player 0 holds.
        const uint16_t staff = applicant(kind);
        EXPECT_NE(staff, 0) << "no applicant of kind " << kind;
        post(0, CMD_HIRE_STAFF, static_cast<uint16_t>(kind), staff);
        frame();
        EXPECT_EQ(+rodadezi_record(0)->held_thing, staff);
        return staff;
    }
    static bool may_drop_on(uint16_t cell)
    {
        // The drop flag is worked out by drawing the held staff at the cursor's cell, so the
        // cursor is moved first and the flag read only after the draw.
        view_state().cursor_cell = cell;
        draw_held_staff();
        return view_mouse_state().may_drop != 0;
    }
    // The first cell of the room whose flags, masked, are `flags`.
    static uint16_t room_cell_with(uint16_t room, uint8_t mask, uint8_t flags)
    {
        const Room& r = *room_record(room);
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                // Map rows are 128 cells wide: a room whose top-left cell is 1000 has its cell at
                // x 2, y 1 at 1000 + 128 + 2 = 1130.
                const uint16_t cell = static_cast<uint16_t>(r.top_left_cell + y * 128 + x);
                if ((map_cell(cell)->flags & mask) == flags)
                    return cell;
            }
        // Zero means no cell of the room matched; the test asserts each cell it uses is nonzero.
        return 0;
    }
};

TEST_F(CarriedStaffBench, ThePointerRefusesFurnitureWallsForeignLandAndRoomsWithoutWork)
{
    start(BenchLevel::staffed(2, 2, 2, 2, {}, 2));
    post(0, CMD_RESET_COUNTDOWN);
    run(1);
    const uint16_t psychiatry = build_room(0, ROOM_PSYCHIATRY, 0, 0, 5, 5);
    const uint16_t office = build_room(0, ROOM_GP_OFFICE, 10, 0, 13, 3);
    const uint16_t edited = build_room(0, ROOM_GP_OFFICE, 15, 0, 18, 3);
    ASSERT_NE(psychiatry, 0);
    ASSERT_NE(office, 0);
    ASSERT_NE(edited, 0);
    // The player has this one open for changes.
    room_record(edited)->state = ROOM_FURNISHING;

    // Footprint set and use clear: a cell the furniture fills.
    const uint16_t furniture =
        room_cell_with(psychiatry, CELL_OBJECT_FOOTPRINT | CELL_OBJECT_USE, CELL_OBJECT_FOOTPRINT);
    // Any cell with the use flag, whatever its footprint flag.
    const uint16_t use_cell = room_cell_with(psychiatry, CELL_OBJECT_USE, CELL_OBJECT_USE);
    // Neither flag set: bare floor of the office.
    const uint16_t free_floor = room_cell_with(office, CELL_OBJECT_FOOTPRINT | CELL_OBJECT_USE, 0);
    ASSERT_NE(furniture, 0);
    ASSERT_NE(use_cell, 0);
    ASSERT_NE(free_floor, 0);
    const uint16_t corridor = cell_at(building_left(0) + 11, BUILDING_TOP + 18);
    // Two rows below the entrance, that is, 2 × 128 cells further on.
    const uint16_t lawn = static_cast<uint16_t>(entrance_cell(0) + 2 * 128);
    const uint16_t foreign = cell_at(building_left(1) + 11, BUILDING_TOP + 18);
    const uint16_t nobodys = cell_at(0, 0);
    // A corridor cell shut in by walls on its four edges.
    const uint16_t walled_in = cell_at(building_left(0) + 5, BUILDING_TOP + 20);
    // The north and west edges are this cell's own; the west edge of the next cell east and the
    // north edge of the cell below close its east and south sides.
    map_cell(walled_in)->north_edge = 1;
    map_cell(walled_in)->west_edge = 1;
    map_cell(walled_in + 1)->west_edge = 1;
    map_cell(walled_in + 128)->north_edge = 1;
    // Records that the map has changed after the edges were set directly.
    note_map_change();

    struct Case {
        const char* what;
        int kind;
        uint16_t cell;
        bool drops;
    };
    const std::vector<Case> cases = {
        {"a doctor on the corridor", STAFF_DOCTOR, corridor, true},
        {"a doctor on his own lawn, outside the building", STAFF_DOCTOR, lawn, false},
        {"a doctor on the floor of the GP's office", STAFF_DOCTOR, free_floor, true},
        {"a doctor on a use cell of the psychiatry's furniture", STAFF_DOCTOR, use_cell, true},
        {"a doctor on a cell the psychiatry's furniture fills", STAFF_DOCTOR, furniture, false},
        {"a doctor on a corridor cell walled in", STAFF_DOCTOR, walled_in, false},
        {"a doctor on another hospital's corridor", STAFF_DOCTOR, foreign, false},
        {"a doctor on land nobody owns", STAFF_DOCTOR, nobodys, false},
        {"a doctor in a room the player is changing", STAFF_DOCTOR, room_record(edited)->door_cell_2, false},
        {"a handyman in a room the player is changing", STAFF_HANDYMAN, room_record(edited)->door_cell_2, true},
        {"a handyman on a cell the furniture fills", STAFF_HANDYMAN, furniture, false},
        {"a nurse in the GP's office, where she has no work", STAFF_NURSE, free_floor, false},
        {"a nurse on the corridor", STAFF_NURSE, corridor, true},
        {"a receptionist in the psychiatry", STAFF_RECEPTIONIST, use_cell, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new staff member is hired only when the held one is of another kind; the cases come
        // grouped by kind, so each kind is hired once.
        if (rodadezi_record(0)->held_thing == 0 || thing_record(rodadezi_record(0)->held_thing)->sub_kind != c.kind) {
            if (rodadezi_record(0)->held_thing != 0) {
                // The held staff member is first put down on the corridor, a cell a doctor may
                // take, and a frame lets the drop happen before the next hire.
                post(0, CMD_DROP_PERSON, corridor, rodadezi_record(0)->held_thing);
                frame();
            }
            carry(c.kind);
        }
        EXPECT_EQ(may_drop_on(c.cell), c.drops);
    }
}

} // namespace
