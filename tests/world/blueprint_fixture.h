// A hospital to build in: player 0 owns columns and rows 20..59, the rest
// of the map is outside; its entrance room stands at (20, 20) with its door
// cell beside it. Helpers mark out blueprints the way the commands do.
#pragma once
#include "game/world/blueprints.h"
#include "game/world/cell_markers.h"
#include "game/world/doors.h"
#include "game/world/furnishing.h"
#include "game/world/interface_hooks.h"
#include "tests/world/world_fixture.h"

constexpr int HOSPITAL_FIRST = 20;
constexpr int HOSPITAL_LAST = 59;
constexpr int ENTRANCE_ROOM = 1;
constexpr int GP_OFFICE = 7; // single door, at least 4 x 4
constexpr int WARD = 9;      // double door, at least 6 x 6

struct BlueprintTest : WorldTest {
    void SetUp() override
    {
        WorldTest::SetUp();
        for (int i = 0; i < MAP_CELLS; ++i)
            map_cells()[i].owner_bits = OWNER_OUTSIDE;
        own(0, HOSPITAL_FIRST, HOSPITAL_FIRST, HOSPITAL_LAST, HOSPITAL_LAST);
        Room& entrance = make_room(ENTRANCE_ROOM, ROOM_ENTRANCE, 0, HOSPITAL_FIRST, HOSPITAL_FIRST, 1, 1);
        entrance.door_cell = static_cast<uint16_t>(cell_index(HOSPITAL_FIRST + 1, HOSPITAL_FIRST + 1));
        hospital(0).entrance_rooms[0] = ENTRANCE_ROOM;
    }

    static Rodadezi& hospital(int p) { return *rodadezi_record(p); }
    static Blueprint& blueprint(int p) { return *player_blueprint(p); }

    // Gives the cells of the rectangle to player p alone.
    static void own(int p, int x1, int y1, int x2, int y2)
    {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                cell(x, y).owner_bits = static_cast<uint8_t>(1u << p);
    }

    // A new blueprint of the kind with its room record, as CMD_NEW_BLUEPRINT
    // makes it.
    static uint16_t start(int p, int kind)
    {
        start_blueprint(p, kind);
        return allocate_room(p, kind);
    }
    static void press(int p, int x, int y) { drag_blueprint(p, 1, static_cast<uint16_t>(cell_index(x, y))); }
    static int release(int p, int x, int y) { return drag_blueprint(p, 0, static_cast<uint16_t>(cell_index(x, y))); }
    // Marks out the rectangle by pressing outside the old one at one corner
    // and dragging to the other.
    static void mark_out(int p, int x1, int y1, int x2, int y2)
    {
        press(p, x1, y1);
        press(p, x2, y2);
        release(p, x2, y2);
    }
    static void expect_rect(int p, int x1, int y1, int x2, int y2)
    {
        const Blueprint& b = blueprint(p);
        EXPECT_EQ(b.x1, x1);
        EXPECT_EQ(b.y1, y1);
        EXPECT_EQ(b.x2, x2);
        EXPECT_EQ(b.y2, y2);
    }
    // A blueprint of the kind marked out and confirmed; its room.
    static uint16_t confirmed(int p, int kind, int x1, int y1, int x2, int y2)
    {
        const uint16_t room = start(p, kind);
        mark_out(p, x1, y1, x2, y2);
        EXPECT_EQ(confirm_blueprint(p), 1);
        return room;
    }
    static int marker(int x, int y) { return get_cell_marker(cell_index(x, y)); }
};
