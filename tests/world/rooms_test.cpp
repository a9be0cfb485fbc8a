#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "game/world/blueprints.h"
#include "game/world/thing_pass.h"
#include "game/world/world_topics.h"
#include "tests/world/world_fixture.h"

namespace {

using RoomsTest = WorldTest;

// The same answers outside a thing pass (the rectangles searched) and in
// one (the table of the room of each cell, which the writers' notes keep
// up to date).
TEST_F(RoomsTest, RoomAtTileByRectangles)
{
    for (const bool in_pass : {false, true}) {
        std::optional<ThingPass> pass;
        if (in_pass)
            pass.emplace();
        for (int i = 1; i < MAX_ROOMS; ++i)
            room_record(i)->kind = 0;
        note_room_change();
        make_room(3, 7, 0, 10, 20, 4, 3);
        note_room_change();
        struct Case {
            int column, row, room;
        };
        const Case cases[] = {{10, 20, 3}, {13, 20, 3}, {14, 20, 0}, {9, 20, 0},
                              {13, 22, 3}, {13, 23, 0}, {10, 19, 0}, {0, 0, 0}};
        for (const Case& c : cases) {
            EXPECT_EQ(room_number_at_tile(cell_index(c.column, c.row)), c.room) << c.column << "," << c.row;
            EXPECT_EQ(room_at_tile(cell_index(c.column, c.row)), c.room ? room_record(c.room) : nullptr);
        }
        // Overlapping rooms: the lower index wins; free records do not count.
        make_room(2, 9, 0, 12, 21, 5, 5);
        note_room_change();
        EXPECT_EQ(room_number_at_tile(cell_index(13, 21)), 2);
        room_record(2)->kind = 0;
        note_room_change();
        EXPECT_EQ(room_number_at_tile(cell_index(13, 21)), 3);
        // A rectangle past the map's right and bottom edges holds the cells
        // on the map, and does not wrap round to the next row.
        make_room(5, 9, 0, 126, 126, 4, 4);
        note_room_change();
        EXPECT_EQ(room_number_at_tile(cell_index(127, 127)), 5);
        EXPECT_EQ(room_number_at_tile(cell_index(0, 127)), 0);
        EXPECT_EQ(room_number_at_tile(cell_index(1, 127)), 0);
        // Cells off the map are in no room.
        EXPECT_EQ(room_number_at_tile(-1), 0);
        EXPECT_EQ(room_number_at_tile(MAP_CELLS + cell_index(10, 0)), 0);
    }
}

// The table kept during a pass answers for rooms its writers take and free
// at once, and for records written whole between passes (as a load or a
// resynchronisation writes them, without a note) from the next pass on.
TEST_F(RoomsTest, TheRoomOfEachCellFollowsTheRecordsFromPassToPass)
{
    const int corner = MAP_CELLS - 1;
    {
        const ThingPass pass;
        make_room(3, 7, 0, 10, 20, 4, 3);
        note_room_change();
        EXPECT_EQ(room_number_at_tile(cell_index(11, 21)), 3);
        const uint16_t special = allocate_special_room(0);
        ASSERT_NE(special, 0);
        EXPECT_EQ(room_number_at_tile(corner), special) << "taken during the pass";
    }
    std::vector<uint8_t> loaded(sizeof(Room) * MAX_ROOMS, 0);
    Room moved{};
    moved.kind = 9;
    moved.top_left_cell = static_cast<uint16_t>(cell_index(40, 50));
    moved.width = 2;
    moved.height = 2;
    std::memcpy(&loaded[sizeof(Room) * 7], &moved, sizeof moved);
    std::memcpy(room_table(), loaded.data(), loaded.size());
    const ThingPass pass;
    EXPECT_EQ(room_number_at_tile(cell_index(11, 21)), 0) << "room 3 is gone";
    EXPECT_EQ(room_number_at_tile(corner), 0);
    EXPECT_EQ(room_number_at_tile(cell_index(41, 51)), 7);
}

TEST_F(RoomsTest, RoomByDoorCell)
{
    make_room(4, 7, 0, 10, 20, 4, 3).door_cell = 1000;
    room_record(4)->door_cell_2 = 1128;
    room_record(6)->door_cell = 2000; // a free record still counts
    EXPECT_EQ(room_by_door_cell(1000), room_record(4));
    EXPECT_EQ(room_by_door_cell(1128), room_record(4));
    EXPECT_EQ(room_by_door_cell(2000), room_record(6));
    EXPECT_EQ(room_by_door_cell(3000), nullptr);
    EXPECT_EQ(room_by_door_cell(0), room_record(1)); // any record whose door fields are 0
}

TEST_F(RoomsTest, AllocateRoomForTheBlueprint)
{
    game_clock().tick = 4321;
    make_room(1, 3, 0, 0, 0, 1, 1);
    room_record(2)->top_left_cell = 555; // left over in a free record
    room_record(2)->patient_count = 9;
    const uint16_t room = allocate_room(2, 12);
    ASSERT_EQ(room, 2);
    EXPECT_EQ(blueprint_room(2), 2);
    const Room& r = *room_record(2);
    EXPECT_EQ(r.kind, 12);
    EXPECT_EQ(r.owner, 2);
    EXPECT_EQ(r.state, ROOM_BUILDING);
    EXPECT_EQ(int(r.built_tick), 4321);
    EXPECT_EQ(r.queue_limit, 6);
    EXPECT_EQ(int(r.top_left_cell), 0);
    EXPECT_EQ(int(r.patient_count), 0);
    // The room index lies in the blueprint bytes of the record.
    uint16_t stored;
    std::memcpy(&stored, rodadezi_record(2)->blueprint + 8, 2);
    EXPECT_EQ(stored, 2);
}

TEST_F(RoomsTest, AFullTableLeavesTheBlueprintAlone)
{
    for (int i = 1; i < MAX_ROOMS; ++i)
        make_room(i, 7, 0, 0, 0, 1, 1);
    set_blueprint_room(1, 17);
    const uint32_t before = world_state_hash();
    EXPECT_EQ(allocate_room(1, 12), 0);
    EXPECT_EQ(allocate_special_room(1), 0);
    EXPECT_EQ(blueprint_room(1), 17);
    EXPECT_EQ(world_state_hash(), before);
}

TEST_F(RoomsTest, SpecialRoomIsAReceptionPseudoRoom)
{
    make_room(1, 3, 0, 0, 0, 1, 1);
    room_record(2)->patient_count = 3; // kept: only the named fields are written
    const uint16_t room = allocate_special_room(3);
    ASSERT_EQ(room, 2);
    const Room& r = *room_record(2);
    EXPECT_EQ(r.kind, ROOM_RECEPTION);
    EXPECT_EQ(int(r.top_left_cell), 16383);
    EXPECT_EQ(r.width, 1);
    EXPECT_EQ(r.height, 1);
    EXPECT_EQ(r.state, ROOM_READY);
    EXPECT_EQ(r.owner, 3);
    EXPECT_EQ(r.queue_limit, 20);
    EXPECT_EQ(int(r.patient_count), 3);
    EXPECT_EQ(room_number_at_tile(16383), 2);
}

TEST_F(RoomsTest, BuildMenuOffersKindsWhoseObjectsAreAvailable)
{
    player_state().local_player = 1;
    Rodadezi* h = rodadezi_record(1);
    // Every object kind available but 13 (needed by kind 12) and 22 (kind 14).
    for (int k = 0; k < OBJECT_KIND_COUNT; ++k)
        h->object_kinds[k].available = 1;
    h->object_kinds[13].available = 0;
    h->object_kinds[22].available = 0;
    EXPECT_EQ(room_kind_available(7), 1);
    EXPECT_EQ(room_kind_available(12), 0);
    EXPECT_EQ(room_kind_available(3), 1); // no required objects
    EXPECT_EQ(room_kind_available(ROOM_KINDS), 0);

    list_available_room_kinds(3);
    const std::vector<int> offered(room_menu_state().offer_list, room_menu_state().offer_list + OFFER_LIST_SIZE);
    EXPECT_EQ(offered, (std::vector<int>{7, 27, 13, 15, 16, 8, 9, 0, 0, 0}));

    list_available_room_kinds(1); // an empty category
    EXPECT_EQ(room_menu_state().offer_list[0], 0);
    list_available_room_kinds(4);
    clear_room_kind_list();
    for (uint8_t k : room_menu_state().offer_list)
        EXPECT_EQ(k, 0);
}

TEST_F(RoomsTest, LevelSettingsOverrideCostsByRowStride)
{
    // The settings reader writes rooms.Cost at the first row's field plus
    // index x 42.
    uint8_t* first = reinterpret_cast<uint8_t*>(&room_types()[0].Cost);
    const int32_t cost = 12345;
    std::memcpy(first + 9 * sizeof(RoomType), &cost, 4);
    EXPECT_EQ(int(room_type(9)->Cost), 12345);
    room_types_reset();
    EXPECT_EQ(int(room_type(9)->Cost), 3000);
    EXPECT_EQ(room_type(-1), nullptr);
    EXPECT_EQ(room_type(ROOM_KINDS), nullptr);
}

} // namespace
